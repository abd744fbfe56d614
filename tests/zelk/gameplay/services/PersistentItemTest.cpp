/*
 * Checks objects that register under an identifier, survive scene loads and allow just one holder
 * per identifier. A later item with the same identifier switches itself off and is destroyed,
 * while Find and ActivateChildren reach the registered one by its identifier.
 */
#include "zelk/gameplay/services/PersistentItem.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "support/EngineTest.h"

using namespace engine;
using ZELK::PersistentItem;

class PersistentItems : public EngineTest {
protected:
    GameObject* Item(const char* id, const char* name) {
        GameObject* go = GameObject::Create(name);
        // Kept inactive until the identifier and children are set, because the component registers
        // when it wakes and would otherwise do so under its default identifier.
        go->SetActive(false);
        go->AddComponent<PersistentItem>()->persistenceID = id;
        GameObject::Create("Child A", &go->transform());
        GameObject::Create("Child B", &go->transform());
        go->SetActive(true);
        return go;
    }
};

TEST_F(PersistentItems, TheFirstItemOfAnIdentifierSurvivesAndALaterOneRemovesItself) {
    // A Ref turns false once its object is destroyed, which lets the test ask about objects that
    // may be gone.
    Ref<GameObject> first(Item("music", "First"));
    Ref<GameObject> second(Item("music", "Second"));
    // Still there at this point: the duplicate is deactivated immediately but destroyed only as
    // the next frame runs.
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->activeSelf()) << "out of play at once";
    Frames(1);
    EXPECT_FALSE(second);
    ASSERT_TRUE(SceneManager::LoadSceneFileNow("scenes/main_1.json"));
    EXPECT_TRUE(first) << "kept across the scene load";
    // Finding the first item also shows that the duplicate did not take over or clear the entry.
    EXPECT_EQ(PersistentItem::Find("music"), first->GetComponent<PersistentItem>());
}

TEST_F(PersistentItems, ActivateChildrenSwitchesDirectChildrenOrReportsAMissingItem) {
    GameObject* go = Item("hud", "Hud");
    PersistentItem::ActivateChildren("hud", false, true);
    for (Transform* c : go->transform().children()) EXPECT_FALSE(c->gameObject().activeSelf());
    PersistentItem::ActivateChildren("hud", true, true);
    for (Transform* c : go->transform().children()) EXPECT_TRUE(c->gameObject().activeSelf());
    // The last argument decides whether a missing item is reported: false stays silent, true logs
    // an error.
    PersistentItem::ActivateChildren("nothing", true, false);
    EXPECT_TRUE(log.Lines().empty());
    PersistentItem::ActivateChildren("nothing", true, true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Item NotFound"));
}

TEST_F(PersistentItems, IdentifierDefaultsToTheLocalTimeInTicks) {
    GameObject* go = GameObject::Create("Stamp");
    auto* item = go->AddComponent<PersistentItem>();
    // 2020-01-01 in ticks; any run of this game is later.
    EXPECT_GT(std::stoll(item->persistenceID), 637133760000000000LL);
}
