#include "engine/core/Component.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "support/EngineTest.h"

using engine::Component;
using engine::GameObject;

namespace {
// A family of types as components come: a base, two kinds of it, a final one, and an interface that
// is not a component at all.
class Wearer {
public:
    virtual ~Wearer() = default;
    virtual int Size() const = 0;
};
class Part : public Component {};
class Wheel : public Part, public Wearer {
public:
    int Size() const override { return 3; }
};
class Spoke final : public Part {};
class Lamp : public Component {};

class ComponentLookup : public EngineTest {};
}  // namespace

TEST_F(ComponentLookup, FindsComponentsByTheirOwnTypeABaseOrAnInterfaceAndNothingElse) {
    GameObject* bike = GameObject::Create("Bike");
    auto* lamp = bike->AddComponent<Lamp>();
    auto* wheel = bike->AddComponent<Wheel>();
    auto* spoke = bike->AddComponent<Spoke>();
    // Asked twice each: the second answer comes from what the first one learnt.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(bike->GetComponent<Lamp>(), lamp);
        EXPECT_EQ(bike->GetComponent<Wheel>(), wheel);
        EXPECT_EQ(bike->GetComponent<Spoke>(), spoke);
        EXPECT_EQ(bike->GetComponent<Part>(), wheel) << "the first that is a Part";
        EXPECT_EQ(bike->GetComponents<Part>().size(), 2u);
        Wearer* worn = bike->GetComponent<Wearer>();
        ASSERT_NE(worn, nullptr);
        EXPECT_EQ(worn->Size(), 3);
        EXPECT_EQ(dynamic_cast<Wheel*>(worn), wheel) << "the interface points into the right object";
    }
    GameObject* bare = GameObject::Create("Bare");
    bare->AddComponent<Spoke>();
    EXPECT_EQ(bare->GetComponent<Wheel>(), nullptr);
    EXPECT_EQ(bare->GetComponent<Wearer>(), nullptr);
    EXPECT_EQ(bare->GetComponent<Lamp>(), nullptr);
}
