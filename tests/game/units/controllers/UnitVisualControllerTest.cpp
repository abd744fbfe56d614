#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/LoadError.h"
#include "engine/render/MeshRenderer.h"
#include "game/BattleFixture.h"
#include "game/core/Platform.h"
#include "game/units/controllers/ArcherVisualManagement.h"

using namespace engine;

namespace {

// How one node of a model looks: where it sits, whether it shows, what it is drawn with.
struct NodeLook {
    std::string path;
    bool active;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    const Material* material;
    bool drawn;
};

void CollectLook(const Transform& node, const std::string& path, std::vector<NodeLook>& out) {
    auto* r = node.gameObject().GetComponent<MeshRenderer>();
    out.push_back({path, node.gameObject().activeSelf(), node.localPosition(), node.localRotation(),
                   node.localScale(), r ? r->sharedMaterial.get() : nullptr, r && r->enabled()});
    for (const Transform* child : node.children())
        CollectLook(*child, path + "/" + child->gameObject().name, out);
}

std::vector<NodeLook> LookOf(const UnitController& unit) {
    std::vector<NodeLook> out;
    if (const Transform* visual = unit.transform().Find("Visual")) CollectLook(*visual, "Visual", out);
    if (const Transform* bar = unit.transform().Find("HealthBar"))
        out.push_back({"HealthBar", bar->gameObject().activeSelf(), {}, {}, {}, nullptr, false});
    return out;
}

void ExpectSameLook(const UnitController& reused, const UnitController& fresh, const std::string& when) {
    SCOPED_TRACE(when);
    std::vector<NodeLook> a = LookOf(reused), b = LookOf(fresh);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 3u) << "the model was found";
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(a[i].path);
        ASSERT_EQ(a[i].path, b[i].path);
        EXPECT_EQ(a[i].active, b[i].active);
        EXPECT_LT(Vector3::Distance(a[i].position, b[i].position), 1e-4f);
        EXPECT_LT(Quaternion::Angle(a[i].rotation, b[i].rotation), 0.01f);
        EXPECT_LT(Vector3::Distance(a[i].scale, b[i].scale), 1e-4f);
        EXPECT_EQ(a[i].material, b[i].material);
        EXPECT_EQ(a[i].drawn, b[i].drawn);
    }
    auto* animA = reused.GetComponentInChildren<Animator>(true);
    auto* animB = fresh.GetComponentInChildren<Animator>(true);
    ASSERT_TRUE(animA && animB);
    EXPECT_TRUE(animA->state() == animB->state()) << "animator state";
}

class PooledUnitLooks : public Battle, public ::testing::WithParamInterface<const char*> {
protected:
    UnitController* Take(const PrefabRef& templ, Vector3 at) {
        GameObject* go = ::internal::PoolInstantiate(templ, at, Quaternion::Euler(0, 180, 0));
        auto* unit = go ? go->GetComponent<UnitController>() : nullptr;
        if (unit) unit->Init(TeamID::RED);
        return unit;
    }
};

TEST_P(PooledUnitLooks, AUnitTakenAgainAfterDyingMidSwingLooksLikeAFreshOne) {
    AddGround();
    Wake();
    PrefabRef templ;
    try {
        templ = PrefabRef::Load(GetParam());
    } catch (const LoadError& e) {
        FAIL() << e.what();
    }
    UnitController* first = Take(templ, {-3, 0, 0});
    ASSERT_NE(first, nullptr);
    Frames(3);  // still popping in
    first->visualCon->ShowAttackVisuals();
    if (auto* archer = first->GetComponentInChildren<ArcherVisualManagement>()) archer->EnableArrow();
    Advance(0.15f);  // the arrow is in the hand, the swing half done
    first->TakeDamage(nullptr, 1e6f);
    ASSERT_FALSE(first->gameObject().activeSelf()) << "back in the pool";

    UnitController* reused = Take(templ, {-3, 0, 0});
    UnitController* fresh = Take(templ, {3, 0, 0});
    ASSERT_EQ(reused, first) << "the pool hands the released copy back";
    ASSERT_NE(fresh, first);
    Frames(1);
    ExpectSameLook(*reused, *fresh, "on the first frame");
    Advance(1.0f);
    ExpectSameLook(*reused, *fresh, "after the spawn pop");
}

INSTANTIATE_TEST_SUITE_P(Minions, PooledUnitLooks,
                         ::testing::Values("templates/units/melee_minion.json",
                                           "templates/units/ranged_minion.json"));

class StructureFacing : public Battle {};

TEST_F(StructureFacing, ATowerStrikesATargetBesideItWithoutTurning) {
    CombatProfile* p = MakeProfile("Tower", 900, 10);
    p->baseAttackRange = 3;
    p->baseAttackActiveTime = 1.0f;
    p->baseAttackPadTime = 0.5f;
    p->baseAttackActionProcTimeRatio = 0.5f;
    p->baseTurnSpeed = 45;  // a turn would take two seconds
    UnitController* tower = Unit(blue, {0, 0, 0}, Structure(p));
    UnitController* dummy = Unit(red, {2, 0, 0}, Structure(MakeProfile("Dummy", 1000, 0), kNone, 0.5f));
    Wake();
    Play();
    const Quaternion facing = tower->transform().rotation();
    float until = Time::time() + 3;
    while (Time::time() < until) {
        app->Step();
        ASSERT_LT(Quaternion::Angle(tower->transform().rotation(), facing), 1e-3f) << "at " << Time::time();
        if (dummy->Health() < 1000) break;
    }
    EXPECT_LT(dummy->Health(), 1000) << "struck";
    EXPECT_LT(Time::time(), 1.0f) << "at once, not after a turn";
    EXPECT_TRUE(tower->visualCon->IsFacingTarget(&dummy->gameObject()));
}

class StructureRubble : public Battle {};

TEST_F(StructureRubble, ADestroyedTowerLeavesRubbleWhereItStood) {
    PrefabRef templ;
    try {
        templ = PrefabRef::Load("templates/units/tower.json");
    } catch (const LoadError& e) {
        FAIL() << e.what();
    }
    const Vector3 at(0, 0, 12);
    Ref<GameObject> tower = Instantiate(*templ.get(), at, Quaternion::Euler(0, 180, 0), &red->transform());
    Wake();
    const std::string name = tower->name;
    tower->GetComponent<UnitController>()->TakeDamage(nullptr, 1e6f);
    Advance(1.5f);
    EXPECT_FALSE(tower) << "the tower itself is removed";
    GameObject* rubble = FindGameObject(name + " Rubble");
    ASSERT_NE(rubble, nullptr);
    EXPECT_LT(Vector3::Distance(rubble->transform().position(), at), 1e-4f);
    EXPECT_EQ(rubble->transform().parent(), &red->transform()) << "part of the level, not of the tower";
    EXPECT_GE(rubble->GetComponentsInChildren<MeshRenderer>().size(), 5u);
}

}  // namespace
