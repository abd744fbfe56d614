/*
 * Fixture that assembles a playable match in code, without loading a level file. SetUp builds
 * everything beneath an inactive level object, so a test can add units and change fields before
 * Wake activates it and runs the first frame. Play then requests the game state and Advance steps
 * the application until enough game time has passed. Units come from a UnitSpec, usually made by
 * Structure or Mobile, and are parented to their team.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/GameController.h"
#include "game/MatchUp.h"
#include "game/TeamController.h"
#include "game/TeamTag.h"
#include "game/TutorialController.h"
#include "game/UpgradeProfile.h"
#include "game/units/CombatProfile.h"
#include "game/units/controllers/BaseCommander.h"
#include "game/units/controllers/HealthController.h"
#include "game/units/controllers/HeroController.h"
#include "game/units/controllers/UnitController.h"
#include "game/units/controllers/UnitVisualController.h"
#include "game/units/controllers/ai/ThreatDetector.h"
#include "game/units/stances/basic/AutoAttack.h"
#include "game/units/stances/basic/FallBack.h"
#include "game/units/stances/basic/MarchOnwards.h"
#include "support/EngineTest.h"
#include "zelk/gameplay/state_management/GameStateManager.h"

// A small level built in code: game state, tutorial switches, match controller, two teams with a
// castle each at z = -30 (blue) and z = +30 (red), and optionally a ground to walk on.
class Battle : public EngineTest {
protected:
    // Bit flags that can be combined: kAttack | kMarch is 3 and gives a unit both of those stances
    // and no FallBack.
    enum Stances { kNone = 0, kAttack = 1, kMarch = 2, kFall = 4 };
    // What Unit needs to know to build one. The defaults describe a mobile attacker that is not a
    // hero, but the profile has to be supplied for a unit that is to fight.
    struct UnitSpec {
        CombatProfile* profile = nullptr;
        bool mobile = true;
        float radius = 0.5f;
        int stances = kAttack;
        bool hero = false;
    };

    void SetUp() override {
        EngineTest::SetUp();
        level = engine::GameObject::Create("Level");
        // Switched off before any child is added, so that components do not start while their
        // references are still being filled in.
        level->SetActive(false);
        auto* state = engine::GameObject::Create("Game State", &level->transform());
        state->AddComponent<ZELK::GameStateManager>();
        tut = engine::GameObject::Create("Tutorial", &level->transform())->AddComponent<TutorialController>();
        gc = engine::GameObject::Create("Match", &level->transform())->AddComponent<GameController>();
        blue = engine::GameObject::Create("Blue Team", &level->transform())->AddComponent<TeamController>();
        red = engine::GameObject::Create("Red Team", &level->transform())->AddComponent<TeamController>();
        // Team identity must be set before the castles are made, because Unit copies teamID into
        // each unit's tag. It also compares its team with the red member, so that must be assigned
        // by then.
        blue->teamID = TeamID::BLUE;
        red->teamID = TeamID::RED;
        gc->blueTeam = blue;
        gc->redTeam = red;
        castleProfile = MakeProfile("Castle", 1000, 0);
        // Both castles share one profile of 1000 health and no damage. They have no stances, so
        // they neither attack nor move.
        blue->nexus = Unit(blue, {0, 0, -30}, Structure(castleProfile, kNone, 2.5f));
        red->nexus = Unit(red, {0, 0, 30}, Structure(castleProfile, kNone, 2.5f));
        red->nexus->transform().SetRotation(engine::Quaternion::Euler(0, 180, 0));
    }

    // Regeneration is set to zero so that a drop in health during a test is not partly healed
    // again. Fields not set here keep the profile's defaults.
    CombatProfile* MakeProfile(const std::string& title, float hp, float damage) {
        auto* p = app->assets().Create<CombatProfile>(title);
        p->unitTitle = title;
        p->baseHP = hp;
        p->baseDamage = damage;
        p->baseHPRegenRatio = 0.0f;
        return p;
    }
    // Every upgrade type, each with the same gain and limit, as the match's catalogue.
    UpgradeProfile* UseCatalogue(float gain = 0.1f, int limit = 3) {
        auto* catalogue = app->assets().Create<UpgradeProfile>("catalogue");
        // Runs over the enum values from 0 to LifeSteal, so it relies on them being contiguous and
        // on LifeSteal being last; a type added after it would be left out of the catalogue.
        for (int t = 0; t <= static_cast<int>(UpgradeType::LifeSteal); ++t)
            catalogue->allUpgrades.push_back(
                UpgradeData{static_cast<UpgradeType>(t), "Upgrade " + std::to_string(t), limit, gain, ""});
        gc->upgradeProfile = catalogue;
        return catalogue;
    }

    // A unit without a NavMeshAgent, so it stays where it is placed. This suits castles and also
    // heroes or victims whose position a test depends on.
    static UnitSpec Structure(CombatProfile* p, int stances = kAttack, float radius = 1.0f) {
        UnitSpec s;
        s.profile = p;
        s.mobile = false;
        s.radius = radius;
        s.stances = stances;
        return s;
    }
    static UnitSpec Mobile(CombatProfile* p, int stances = kAttack, float radius = 0.5f) {
        UnitSpec s;
        s.profile = p;
        s.radius = radius;
        s.stances = stances;
        return s;
    }

    // A unit under the team's object: placed units join the roster when the level wakes.
    UnitController* Unit(TeamController* team, engine::Vector3 pos, const UnitSpec& spec) {
        auto* go =
            engine::GameObject::Create(spec.profile ? spec.profile->unitTitle : "Unit", &team->transform());
        go->transform().SetPosition(pos);
        // Turned half round so that the two teams face each other along z.
        if (team == red) go->transform().SetRotation(engine::Quaternion::Euler(0, 180, 0));
        go->AddComponent<TeamTag>()->teamID = team->teamID;
        auto* body = engine::GameObject::Create("Body", &go->transform());
        auto* capsule = body->AddComponent<engine::CapsuleCollider>();
        capsule->radius = spec.radius;
        // The agent gets the same radius as the collider, so the space used for path finding
        // matches the body.
        if (spec.mobile) {
            auto* agent = go->AddComponent<engine::NavMeshAgent>();
            agent->radius = spec.radius;
            // High enough that a unit reaches its speed almost at once, which keeps travel times
            // in tests close to distance divided by speed.
            agent->acceleration = 100.0f;
        }
        auto* u = go->AddComponent<UnitController>();
        u->combatProfile = spec.profile;
        u->sizeCollider = capsule;
        auto* keeper = engine::GameObject::Create("Commands", &go->transform());
        // The stances live on a child object of their own, and the unit must be given that object
        // to find them. Their base priorities keep a fixed order: 30 for attack, 20 for falling
        // back, 10 for marching.
        u->commandsKeeper = keeper;
        if (spec.stances & kAttack) keeper->AddComponent<AutoAttack>()->basePriority = 30;
        if (spec.stances & kFall) keeper->AddComponent<FallBack>()->basePriority = 20;
        if (spec.stances & kMarch) keeper->AddComponent<MarchOnwards>()->basePriority = 10;
        u->visualCon = go->AddComponent<UnitVisualController>();
        go->AddComponent<HealthController>();
        go->AddComponent<ThreatDetector>();
        go->AddComponent<BaseCommander>();
        if (spec.hero) {
            // Hero and unit refer to each other, so both pointers are set here before the level
            // wakes.
            u->heroCon = go->AddComponent<HeroController>();
            u->heroCon->unit = u;
        }
        return u;
    }

    // Ground 26 x 76 on "Environment", baked on the first frame.
    void AddGround() {
        auto* g = engine::GameObject::Create("Ground", &level->transform());
        g->layer = engine::Layers::NameToLayer("Environment");
        // The box is 1 high and centred at y = -0.5, which puts its top at y = 0, where units are
        // placed. Its length of 76 reaches z = -38 and +38, past the castles at -30 and +30.
        g->transform().SetPosition({0, -0.5f, 0});
        g->AddComponent<engine::BoxCollider>()->size = {26, 1, 76};
    }

    // Wakes the level and runs its first frame.
    void Wake() {
        // Call this after placing units and setting controller fields; the first frame already
        // runs with them.
        level->SetActive(true);
        Frames(1);
    }
    // Only asks for the switch to the game state. Tests step frames or time afterwards to see its
    // effects.
    void Play() { ZELK::GameStateManager::RequestSwitch(ZELK::GameState::Game); }
    // Game time passes; a paused game (time scale 0) gives up after as many frames as the time would take.
    void Advance(float seconds) {
        float until = engine::Time::time() + seconds;
        // The margin of 0.0001 absorbs float rounding, so one step too many is not taken. The cap
        // for 2 seconds is 490 steps, enough as long as a step adds at least 1/240 of a second;
        // with time stopped it is what ends the loop.
        for (int cap = static_cast<int>(seconds * 240) + 10; engine::Time::time() < until - 1e-4f && cap > 0;
             --cap)
            app->Step();
    }
    static void Register(UnitController* target, UnitController* attacker) {
        target->RegisterAttacker(attacker);
    }

    engine::GameObject* level = nullptr;
    TutorialController* tut = nullptr;
    GameController* gc = nullptr;
    TeamController* blue = nullptr;
    TeamController* red = nullptr;
    CombatProfile* castleProfile = nullptr;
};
