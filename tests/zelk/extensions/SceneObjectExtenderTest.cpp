/*
 * Checks that setting a layer by name changes either one object or its whole subtree, and that
 * switching a list of objects off and on reaches the objects in it. The three objects of the first
 * test form a chain, so a recursive call must pass through the child to get to the grandchild. The
 * fixture's log shows what an unknown layer name reports.
 */
#include "zelk/extensions/SceneObjectExtender.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace ZELK;

namespace {
class SceneObjects : public EngineTest {};
}  // namespace

TEST_F(SceneObjects, SetLayerByNameReachesTheWholeSubtreeOnlyWhenAsked) {
    GameObject* root = GameObject::Create("unit");
    GameObject* child = GameObject::Create("body", &root->transform());
    GameObject* grandchild = GameObject::Create("hidden", &child->transform());
    // A walk that visited only active children would miss this one.
    grandchild->SetActive(false);
    int red = Layers::NameToLayer("Red");
    ASSERT_GE(red, 0);
    SceneObjectExtender::SetLayer(*root, "Red", false);
    EXPECT_EQ(root->layer, red);
    EXPECT_EQ(child->layer, 0);
    SceneObjectExtender::SetLayer(*root, "Red", true);
    EXPECT_EQ(child->layer, red);
    EXPECT_EQ(grandchild->layer, red) << "inactive objects too";
    // An unknown name logs an error and changes nothing, so root keeps the layer set just before.
    SceneObjectExtender::SetLayer(*root, "Purple", true);
    EXPECT_EQ(root->layer, red);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "SetLayer: there is no layer named \"Purple\" (object 'unit')"));
}

TEST_F(SceneObjects, ActivateAllAndDeactivateAllWalkTheList) {
    std::vector<GameObject*> list = {GameObject::Create("a"), GameObject::Create("b")};
    SceneObjectExtender::DeactivateAll(list);
    for (GameObject* g : list) EXPECT_FALSE(g->activeSelf());
    SceneObjectExtender::ActivateAll(list);
    for (GameObject* g : list) EXPECT_TRUE(g->activeSelf());
}
