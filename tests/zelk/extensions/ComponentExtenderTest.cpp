#include "zelk/extensions/ComponentExtender.h"

#include <gmock/gmock.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "support/EngineTest.h"

using namespace engine;
using ZELK::ComponentExtender;

namespace {
struct Owner : Component {};
struct Marker : Component {};

class ComponentSearch : public EngineTest {};
}  // namespace

TEST_F(ComponentSearch, GetHigherComponentPrefersTheNodeItselfAndEndsAtTheRoot) {
    auto* top = GameObject::Create("top");
    top->AddComponent<Marker>();
    auto* mid = GameObject::Create("mid", &top->transform());
    auto* own = mid->AddComponent<Marker>();
    auto* leaf = GameObject::Create("leaf", &mid->transform());
    EXPECT_EQ(ComponentExtender::GetHigherComponent<Marker>(leaf), own);
    EXPECT_EQ(ComponentExtender::GetHigherComponent<Marker>(mid), own);
    EXPECT_EQ(ComponentExtender::GetHigherComponent<Owner>(leaf), nullptr);
}

TEST_F(ComponentSearch, GetAllCollectsPreOrderIncludingInactive) {
    auto* root = GameObject::Create("root");
    auto* r = root->AddComponent<Marker>();
    auto* a = GameObject::Create("a", &root->transform());
    auto* a1 = GameObject::Create("a1", &a->transform())->AddComponent<Marker>();
    auto* b = GameObject::Create("b", &root->transform());
    b->SetActive(false);
    auto* bm = b->AddComponent<Marker>();
    std::vector<Marker*> found = ComponentExtender::GetAll<Marker>(root->transform());
    EXPECT_THAT(found, ::testing::ElementsAre(r, a1, bm));
    int visited = 0;
    ComponentExtender::OnEvery<Marker>(found, [&](Marker*) { ++visited; });
    ComponentExtender::OnEvery<Marker>(found, nullptr);
    EXPECT_EQ(visited, 3);
}
