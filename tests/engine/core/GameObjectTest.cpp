#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/EngineTest.h"

using engine::Component;
using engine::GameObject;

namespace {
class Tag : public Component {};

class ComponentsBelow : public EngineTest {};
}  // namespace

// root (tag a) -> hidden (inactive, tag b) -> deep (tag c); root -> shown (tag d)
TEST_F(ComponentsBelow, FirstAndAllFollowTheTreeInOrderAndSkipInactiveBranchesUnlessAsked) {
    GameObject* root = GameObject::Create("root");
    GameObject* hidden = GameObject::Create("hidden", &root->transform());
    GameObject* deep = GameObject::Create("deep", &hidden->transform());
    GameObject* shown = GameObject::Create("shown", &root->transform());
    Tag* b = hidden->AddComponent<Tag>();
    Tag* c = deep->AddComponent<Tag>();
    Tag* d = shown->AddComponent<Tag>();
    hidden->SetActive(false);

    EXPECT_EQ(root->GetComponentInChildren<Tag>(), d);
    EXPECT_EQ(root->GetComponentInChildren<Tag>(true), b);
    Tag* a = root->AddComponent<Tag>();
    EXPECT_EQ(root->GetComponentInChildren<Tag>(), a) << "the object's own come first";
    EXPECT_EQ(hidden->GetComponentInChildren<Tag>(), nullptr) << "an inactive object has none to give";
    EXPECT_EQ(hidden->GetComponentInChildren<Tag>(true), b);

    std::vector<Tag*> list = {d, d, d};
    root->GetComponentsInChildren(list, true);
    EXPECT_EQ(list, (std::vector<Tag*>{a, b, c, d})) << "the list is emptied first";
    root->GetComponentsInChildren(list);
    EXPECT_EQ(list, (std::vector<Tag*>{a, d}));
    EXPECT_EQ(list, root->GetComponentsInChildren<Tag>());
}
