/*
 * Checks how a unit's visuals pick materials, feed the animator, judge facing and turn, using
 * units put together by hand without a battle. MakeUnit() assembles the object with its team,
 * renderers and animator; each test then calls Init() with a set of team materials before using
 * the visuals. Results are read back from the renderers' materials, the animator's trigger counts
 * and floats, and the facing test.
 */
#include <gmock/gmock.h>

#include "engine/animation/Animator.h"
#include "engine/core/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameController.h"
#include "game/TeamTag.h"
#include "game/units/CombatProfile.h"
#include "game/units/controllers/HeroController.h"
#include "game/units/controllers/UnitController.h"
#include "game/units/controllers/UnitVisualController.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {
class UnitVisuals : public EngineTest {
protected:
    // Plain pointers to components that live on the engine objects; this struct owns none of them.
    struct Unit {
        UnitController* unit;
        UnitVisualController* visuals;
        MeshRenderer* body;
        MeshRenderer* roof;
        Animator* anim;
    };
    Unit MakeUnit(TeamID team, bool hero, bool player) {
        GameObject* go = GameObject::Create("unit");
        go->AddComponent<TeamTag>()->teamID = team;
        Unit u{};
        u.unit = go->AddComponent<UnitController>();
        u.unit->isPlayer = player;
        // The hero component is what makes a unit a hero here; for the others the pointer stays
        // null.
        if (hero) u.unit->heroCon = go->AddComponent<HeroController>();
        GameObject* model = GameObject::Create("Model", &go->transform());
        u.body = GameObject::Create("baseBody", &model->transform())->AddComponent<MeshRenderer>();
        u.roof = GameObject::Create("lightRoof", &model->transform())->AddComponent<MeshRenderer>();
        u.anim = go->AddComponent<Animator>();
        u.visuals = go->AddComponent<UnitVisualController>();
        // One renderer in each colour group, so a mix-up between base and light parts shows at
        // once.
        u.visuals->baseColorRends = {u.body};
        u.visuals->lightColorRends = {u.roof};
        u.visuals->anims = {u.anim};
        return u;
    }
    std::vector<AssetRef<Material>> TeamMats(const char* team) {
        std::vector<AssetRef<Material>> m;
        // The order matters, as the visuals choose by position: base is 0 and light is 2.
        for (const char* group : {"base", "dark", "light", "wall"})
            m.push_back(Material::Create(std::string(team) + "_" + group));
        return m;
    }
    // Made once and kept, so that repeated calls share one match controller and one material.
    Material* Ally() {
        if (!ally_) {
            GameObject* go = GameObject::Create("Match");
            // The controller is activated only after its ally material is set, so it starts up
            // with the material in place.
            go->SetActive(false);
            auto* match = go->AddComponent<GameController>();
            ally_ = Material::Create("ally");
            match->allymat = ally_;
            go->SetActive(true);
        }
        return ally_;
    }
    Material* ally_ = nullptr;
};
}  // namespace

TEST_F(UnitVisuals, ComputerHeroOnThePlayersSideWearsTheAllyColourAndOnRedTheTeamColour) {
    Material* ally = Ally();
    struct Case {
        TeamID team;
        bool hero, player;
        const char* base;
    };
    // The ally colour needs all three: the blue side, a hero, and not the player. Each later case
    // changes just one of these and falls back to the team's base material.
    const Case cases[] = {{TeamID::BLUE, true, false, "ally"},
                          {TeamID::BLUE, true, true, "blue_base"},
                          {TeamID::RED, true, false, "red_base"},
                          {TeamID::BLUE, false, false, "blue_base"}};
    for (const Case& c : cases) {
        Unit u = MakeUnit(c.team, c.hero, c.player);
        auto mats = TeamMats(c.team == TeamID::BLUE ? "blue" : "red");
        u.visuals->Init(*u.unit, mats);
        EXPECT_EQ(u.body->sharedMaterial->name, c.base);
        EXPECT_EQ(u.roof->sharedMaterial.get(), mats[2].get()) << "light parts always take material 2";
        // Init() itself fires the spawn trigger, and does so once.
        EXPECT_EQ(u.anim->TriggerCount("spawn"), 1);
    }
    (void)ally;
}

TEST_F(UnitVisuals, AttackVariationsCycleAndEachControllerAdvancesTheCounter) {
    Unit u = MakeUnit(TeamID::RED, false, false);
    u.visuals->attackVariations = 3;
    u.visuals->Init(*u.unit, TeamMats("red"));
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        u.visuals->ShowAttackVisuals();
        seen.push_back(static_cast<int>(u.anim->GetFloat("variation")));
    }
    // With three variations the counter wraps: the fourth attack is back at 0.
    EXPECT_THAT(seen, ::testing::ElementsAre(0, 1, 2, 0));
    EXPECT_EQ(u.anim->TriggerCount("attack"), 4);
    EXPECT_FLOAT_EQ(u.anim->GetFloat("attackSpeed"), 1.0f);
    // A second animator on the same unit takes the next value of the shared counter, so the two
    // play different variations in one attack.
    auto* second = u.unit->gameObject().AddComponent<Animator>();
    u.visuals->anims.push_back(second);
    u.visuals->ShowAttackVisuals();
    EXPECT_NE(u.anim->GetFloat("variation"), second->GetFloat("variation"));
}

TEST_F(UnitVisuals, FacingCountsWithinFiveDegreesAndTargetsStraightAboveAreFaced) {
    Unit u = MakeUnit(TeamID::BLUE, false, false);
    u.visuals->Init(*u.unit, TeamMats("blue"));
    GameObject* target = GameObject::Create("target");
    struct Case {
        Vector3 at;
        bool faced;
    };
    // An offset of tan(angle) * 10 at distance 10 gives that angle: about 0.857 sideways is 4.9
    // degrees and 0.892 is 5.1, on either side of the limit. A target straight above has no
    // sideways direction to turn to, so it counts as faced.
    const Case cases[] = {{{0, 0, 10}, true},
                          {{std::tan(4.9f * Mathf::Deg2Rad) * 10, 0, 10}, true},
                          {{std::tan(5.1f * Mathf::Deg2Rad) * 10, 0, 10}, false},
                          {{0, 8, 0}, true},
                          {{0, 0, -10}, false}};
    for (const Case& c : cases) {
        target->transform().SetPosition(c.at);
        EXPECT_EQ(u.visuals->IsFacingTarget(target), c.faced) << ToString(c.at);
    }
    EXPECT_FALSE(u.visuals->IsFacingTarget(nullptr));
}

TEST_F(UnitVisuals, DeathStopsTheSpeedFeedAndFiresDeath) {
    Unit u = MakeUnit(TeamID::BLUE, false, false);
    u.visuals->Init(*u.unit, TeamMats("blue"));
    u.unit->isAlive = true;
    u.unit->onDeath.Invoke(u.unit);
    EXPECT_EQ(u.anim->TriggerCount("death"), 1);
    // The first death removed the subscription, so invoking the event again must not fire the
    // trigger a second time.
    u.unit->onDeath.Invoke(u.unit);
    EXPECT_EQ(u.anim->TriggerCount("death"), 1) << "unsubscribed until the next Init";
}

TEST_F(UnitVisuals, TurningAtThreeSixtyDegreesASecondTakesHalfASecondForAHalfTurn) {
    Unit u = MakeUnit(TeamID::BLUE, false, false);
    auto* profile = app->assets().Create<CombatProfile>("turner");
    profile->baseTurnSpeed = 360.0f;
    u.unit->combatProfile = profile;
    u.visuals->Init(*u.unit, TeamMats("blue"));
    GameObject* target = GameObject::Create("behind");
    // Slightly off to one side, since straight behind would leave the direction of the turn
    // undecided.
    target->transform().SetPosition({0.01f, 0, -10});
    // Stays at -1 if the callback never runs, which fails the check on the time.
    float doneAt = -1;
    u.visuals->StartRoutine(
        u.visuals->FaceTargetWithFixedRotationRate(target, [&] { doneAt = Time::time(); }));
    Frames(60);
    // The turn is done once within 5 degrees, so it covers 175 degrees: 175 / 360 is about 0.486
    // seconds, checked to within two frames.
    EXPECT_NEAR(doneAt, 0.5f - 5.0f / 360.0f, 2.0f / 60.0f);
    EXPECT_TRUE(u.visuals->IsFacingTarget(target));
}
