/*
 * Checks that a child's world position, rotation and scale stay right after a change anywhere
 * above it in the hierarchy. Each case builds a fresh chain of three objects, reads the leaf once,
 * applies one change and then compares the leaf's world values with values worked out again by
 * walking up the parents. That second calculation reads just parent links and local values, so it
 * shares no world-space result with the code under test.
 */
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "support/EngineTest.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {
struct Placement {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// The world placement worked out afresh from the local values, root first.
Placement FromLocals(const Transform& t) {
    // A root's local values are its world values, which ends the recursion.
    if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
    Placement p = FromLocals(*t.parent());
    // Scale comes before rotation and rotation before translation. With the middle scaled by 2,
    // the leaf's offset (0.5, 0, -1) becomes (1, 0, -2) before it is turned and added.
    return {p.position + p.rotation * Vector3::Scale(p.scale, t.localPosition()),
            p.rotation * t.localRotation(), Vector3::Scale(p.scale, t.localScale())};
}

// A chain root -> middle -> leaf, plus a spare object to move the leaf under.
struct Chain {
    // Members are initialised in the order they are declared, so each parent must stay above the
    // child that takes its transform.
    GameObject* root = GameObject::Create("root");
    GameObject* middle = GameObject::Create("middle", &root->transform());
    GameObject* leaf = GameObject::Create("leaf", &middle->transform());
    GameObject* spare = GameObject::Create("spare");
    Chain() {
        root->transform().SetLocalPosition({1, 2, 3});
        root->transform().SetLocalRotation(Quaternion::Euler(0, 30, 0));
        middle->transform().SetLocalPosition({0, 1, 4});
        middle->transform().SetLocalScale({2, 2, 2});
        leaf->transform().SetLocalPosition({0.5f, 0, -1});
        spare->transform().SetLocalPosition({-7, 0, 9});
    }
};

struct Change {
    std::string what;
    std::function<void(Chain&)> apply;
};

class WorldPlacement : public EngineTest, public ::testing::WithParamInterface<Change> {};
}  // namespace

// Each change is made after the leaf's placement was asked for once, so a kept answer would show.
TEST_P(WorldPlacement, OfAChildFollowsEveryChangeUpItsChain) {
    Chain chain;
    Transform& leaf = chain.leaf->transform();
    (void)leaf.position();
    GetParam().apply(chain);
    const Placement want = FromLocals(leaf);
    EXPECT_TRUE(leaf.position() == want.position) << GetParam().what;
    EXPECT_TRUE(leaf.rotation() == want.rotation) << GetParam().what;
    EXPECT_TRUE(leaf.lossyScale() == want.scale) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, WorldPlacement,
    ::testing::Values(
        Change{"nothing", [](Chain&) {}},
        Change{"the root moves",
               [](Chain& c) {
                   c.root->transform().SetLocalPosition({4, 0, -2});
               }},
        Change{"the root turns",
               [](Chain& c) { c.root->transform().SetLocalRotation(Quaternion::Euler(10, 80, 0)); }},
        Change{"the middle scales",
               [](Chain& c) {
                   // The factors differ per axis, so a mix-up of axes shows: the leaf's offset
                   // (0.5, 0, -1) becomes (0.5, 0, -0.5).
                   c.middle->transform().SetLocalScale({1, 3, 0.5f});
               }},
        Change{"the middle is placed in world space",
               [](Chain& c) {
                   c.middle->transform().SetPosition({9, 9, 9});
               }},
        Change{"the leaf moves to the spare",
               [](Chain& c) { c.leaf->transform().SetParent(&c.spare->transform()); }},
        Change{"the leaf keeps its locals under the spare",
               [](Chain& c) { c.leaf->transform().SetParent(&c.spare->transform(), false); }},
        Change{"the middle leaves the root",
               [](Chain& c) { c.middle->transform().SetParent(nullptr, false); }},
        Change{"the leaf becomes a root", [](Chain& c) { c.leaf->transform().SetParent(nullptr, false); }}),
    [](const ::testing::TestParamInfo<Change>& info) {
        std::string name;
        // Test names may hold letters, digits and underscores, so "the root moves" becomes
        // the_root_moves. The cast matters because isalnum is undefined for a negative char.
        for (char ch : info.param.what) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });
