#include "game/UpgradePanelManager.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/GameController.h"
#include "game/UpgradeProfile.h"
#include "game/UpgradeUIItem.h"
#include "game/units/controllers/HeroController.h"

ENGINE_COMPONENT(UpgradePanelManager);

namespace {
engine::Ref<UpgradePanelManager> g_instance;
}

UpgradePanelManager* UpgradePanelManager::Instance() { return g_instance.get(); }

void UpgradePanelManager::Awake() {
    if (engine::GameObject* r = root.get()) r->SetActive(false);
    g_instance = this;
}

bool UpgradePanelManager::IsOpen() const {
    engine::GameObject* r = root.get();
    return r && r->activeSelf();
}

void UpgradePanelManager::Load(HeroController& hero) {
    if (engine::GameObject* r = root.get()) r->SetActive(true);
    GameController* gc = GameController::Instance();
    if (gc && gc->upgradeProfile && engine::Log::RoutineHeard())
        engine::Log::Routine(engine::internal::WriteValue(*gc->upgradeProfile.get()).dump());
    ZELK::ChancedList<UpgradeData> offers = hero.GetUpgradeList();
    int cards = gc ? gc->numberofcardsperlevel : 3;
    engine::GameObject* parent = spawnPoint.get();
    for (int i = 0; i < cards && uiItemTemplate && parent; ++i) {
        if (offers.IsEmpty()) break;
        UpgradeData entry = offers.RollOneShot();
        engine::GameObject* card = engine::Instantiate(*uiItemTemplate.get(), &parent->transform(), false);
        UpgradeUIItem* item = card->GetComponent<UpgradeUIItem>();
        if (!item) continue;
        item->Load(hero, entry);
        upgradeUIItems.emplace_back(item);
    }
}

void UpgradePanelManager::Unload() {
    if (engine::GameObject* parent = spawnPoint.get()) {
        std::vector<engine::Transform*> cards = parent->transform().children();
        for (auto it = cards.rbegin(); it != cards.rend(); ++it) engine::Destroy(&(*it)->gameObject());
    }
    if (engine::GameObject* r = root.get()) r->SetActive(false);
}
