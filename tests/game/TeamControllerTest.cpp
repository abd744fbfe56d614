/*
 * Exercises a team through a whole match: minion waves, searches for nearby units, the fall of a
 * castle, and the spawning and revival of heroes. The fixtures build on Battle, which supplies the
 * blue and red teams with their castles; a test adds units or settings first, then wakes the level
 * and advances time. The searches are asked from one team about the other, so red's enemy queries
 * find blue units. Hero tests follow a unit from its spawn through death and the countdown to its
 * return, with the label or portrait checked along the way.
 */
#include <gmock/gmock.h>

#include <map>

#include "engine/core/Asset.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Battle.h"
#include "game/MugshotController.h"
#include "game/UIMan.h"

namespace {

using engine::Vector3;

class Waves : public Battle {
protected:
    void SetUp() override {
        Battle::SetUp();
        for (TeamController* t : {blue, red}) {
            // The templates are set before a test wakes the level, and both teams get the same
            // pair, so their waves differ only by the overrides a test adds.
            t->basicCreepTemplate = engine::PrefabRef::Load("templates/units/melee_minion.json");
            t->superCreepTemplate = engine::PrefabRef::Load("templates/units/ranged_minion.json");
        }
        AddGround();
    }
    // Spawns `count` waves of `team` and returns them as (melee, ranged) pairs.
    std::vector<std::pair<int, int>> SpawnWaves(TeamController* team, int count) {
        std::vector<std::pair<int, int>> waves;
        for (int i = 0; i < count; ++i) {
            // A wave is measured as the difference between two counts, so earlier minions do not
            // matter as long as they stay in the team's list.
            std::map<std::string, int> before = Count(team);
            team->SpawnCreeps();
            // Gives the minions of this wave time to appear before the second count.
            Advance(1.05f);
            std::map<std::string, int> after = Count(team);
            waves.emplace_back(after["MeleeMinion"] - before["MeleeMinion"],
                               after["RangedMinion"] - before["RangedMinion"]);
        }
        return waves;
    }
    // Skips entries whose unit is gone or has no profile, and groups the rest by profile title,
    // which must match the names used in SpawnWaves.
    static std::map<std::string, int> Count(TeamController* team) {
        std::map<std::string, int> n;
        for (auto& u : team->units)
            if (u && u->combatProfile) ++n[u->combatProfile->unitTitle];
        return n;
    }
    using W = std::pair<int, int>;
};

TEST_F(Waves, TheDefaultSequenceGrowsTheMeleeCountAfterAsManyWaves) {
    Wake();
    // Three waves bring 3 melee minions, the next four bring 4, the next five bring 5, and the
    // thirteenth starts the count of 6.
    EXPECT_THAT(SpawnWaves(blue, 13),
                ::testing::ElementsAre(W{3, 1}, W{3, 2}, W{3, 1}, W{4, 1}, W{4, 2}, W{4, 1}, W{4, 1}, W{5, 2},
                                       W{5, 1}, W{5, 1}, W{5, 2}, W{5, 1}, W{6, 2}));
    EXPECT_EQ(blue->waveID, 13);
}

TEST_F(Waves, AnOverrideListRepeatsItsLastEntryAndTheMeleeCountStillCycles) {
    tut->redWaves = {{2, 0}, {1, 3}};
    Wake();
    // The list has two entries, so waves three and four repeat the second one.
    EXPECT_THAT(SpawnWaves(red, 4), ::testing::ElementsAre(W{2, 0}, W{1, 3}, W{1, 3}, W{1, 3}));
    EXPECT_EQ(red->currentmeleecount, 4) << "three waves at 3, the fourth starts the count of 4";
    EXPECT_THAT(SpawnWaves(blue, 1), ::testing::ElementsAre(W{3, 1})) << "blue has no overrides";
}

TEST_F(Waves, SpawnOnlyMeleeDropsRangedMinionsEvenFromOverrides) {
    tut->spawnOnlyMelee = true;
    tut->bluWaves = {{2, 3}};
    Wake();
    // The override {2, 3} keeps its 2 melee minions and loses its 3 ranged ones; red has no
    // override and falls back on the default of 3 melee.
    EXPECT_THAT(SpawnWaves(blue, 2), ::testing::ElementsAre(W{2, 0}, W{2, 0}));
    EXPECT_THAT(SpawnWaves(red, 2), ::testing::ElementsAre(W{3, 0}, W{3, 0}));
}

TEST_F(Waves, MinionsSpawnBesideTheirCastleAndFaceTheWayItFaces) {
    gc->basicCreepPosVec = {8, 0, 1};
    Wake();
    red->SpawnCreeps();
    // No frame has passed since SpawnCreeps, so the first minion must be registered during the
    // call itself.
    UnitController* m = red->units.back().get();
    // The offset is relative to the castle. Red faces down the z axis, so 8 to its right is x =
    // -8, and 1 forward from z = 30 is z = 29.
    EXPECT_NEAR(m->transform().position().x, -8.0f, 0.05f) << "the red castle's right is world left";
    EXPECT_NEAR(m->transform().position().z, 29.0f, 0.05f) << "one unit towards the enemy";
    EXPECT_NEAR(engine::Vector3::Dot(m->transform().forward(), {0, 0, -1}), 1.0f, 1e-4f);
    EXPECT_TRUE(m->isAlive);
}

class SpatialQueries : public Battle {};

TEST_F(SpatialQueries, TiesGoToTheUnitMetFirstAndTheRangeBoundaryIsExcluded) {
    auto* p = MakeProfile("Post", 100, 1);
    UnitController* first = Unit(blue, {4, 0, 0}, Structure(p, kNone, 1.0f));
    UnitController* second = Unit(blue, {-4, 0, 0}, Structure(p, kNone, 1.0f));
    Wake();
    // Both stand 4 - 1 = 3 from the origin, measured to their surface.
    EXPECT_EQ(red->GetClosestAliveEnemyInRadius({0, 0, 0}, 3.001f), first);
    EXPECT_EQ(red->GetClosestAliveEnemyInRadius({0, 0, 0}, 3.0f), nullptr);
    // The shift puts the surface of the second unit 2.99 away and that of the first 3.01, both
    // within 3.5, so distance decides and not order.
    EXPECT_EQ(red->GetClosestAliveEnemyInRadius({-0.01f, 0, 0}, 3.5f), second) << "strictly closer wins";
    // This search measures to the centre: both units stand exactly 4 away, though their surfaces
    // are at 3.
    EXPECT_THAT(red->GetAllEnemiesInRadius({0, 0, 0}, 4.0f), ::testing::IsEmpty())
        << "plain distance, exclusive";
    EXPECT_THAT(red->GetAllEnemiesInRadius({0, 0, 0}, 4.001f), ::testing::ElementsAre(first, second));
}

// A search that found no enemy lets the asker skip the next ones while nobody can have come into range.
// Whatever the moves, the kept answer must be the fresh one: the asker walks up to a standing enemy, the
// enemy walks up to a standing asker (straight and aslant), both close in, and then the enemy leaps away
// and back in one step.
TEST_F(SpatialQueries, ASearchSkippedAfterOneThatFoundNoneAnswersAsAFreshOne) {
    // As wide as the castles, so that the widest unit allows no slack for the walker.
    UnitController* walker = Unit(blue, {12, 0, 0}, Structure(MakeProfile("Post", 100, 1), kNone, 2.5f));
    Wake();
    struct Walk {
        const char* name;
        float askerStep;
        Vector3 enemyFrom, enemyStep;
    };
    const Walk walks[] = {{"asker walks", 0.1f, {12, 0, 0}, {}},
                          {"enemy walks", 0, {12, 0, 0}, {-0.1f, 0, 0}},
                          {"enemy walks aslant", 0, {9, 0, 9}, {-0.1f, 0, -0.1f}},
                          {"both", 0.1f, {12, 0, 0}, {-0.1f, 0, 0}}};
    for (const Walk& walk : walks) {
        // Each walk starts with an empty clearance, so nothing learnt about earlier positions
        // leaks into it.
        TeamController::EnemyClearance known;
        Vector3 asker{0, 0, 0};
        walker->transform().SetPosition(walk.enemyFrom);
        auto expectSame = [&](const std::string& when) {
            // The overload without the clearance searches from scratch and serves as the reference
            // for the one that may skip.
            UnitController* fresh = red->GetClosestAliveEnemyInRadius(asker, 5);
            EXPECT_EQ(red->GetClosestAliveEnemyInRadius(asker, 5, known), fresh) << walk.name << ", " << when;
            return fresh;
        };
        bool reached = false;
        // 80 steps are ample: in the first walk the gap is 12 - 2.5 = 9.5 and must drop below 5,
        // which takes about 46 steps of 0.1. Stopping on contact keeps the walkers from passing
        // through each other.
        for (int step = 0; step < 80 && !reached; ++step) {
            asker.x += walk.askerStep;
            walker->transform().SetPosition(walker->transform().position() + walk.enemyStep);
            reached = expectSame("step " + std::to_string(step)) == walker;
        }
        EXPECT_TRUE(reached) << walk.name << ": the walk must end in range";
        // Asking while the enemy is far off renews the clearance with a large gap. The leap then
        // brings it to 3 - 2.5 = 0.5 in one move, which an allowance for ordinary walking speed
        // would miss.
        walker->transform().SetPosition({40, 0, 0});
        expectSame("away");
        walker->transform().SetPosition(asker + Vector3(3, 0, 0));
        EXPECT_EQ(expectSame("back in one leap"), walker) << walk.name;
    }
}

TEST_F(SpatialQueries, DeadUnitsAndTheAskerAreLeftOut) {
    auto* p = MakeProfile("Post", 100, 1);
    UnitController* a = Unit(blue, {1, 0, 0}, Structure(p, kNone, 0.5f));
    UnitController* b = Unit(blue, {2, 0, 0}, Structure(p, kNone, 0.5f));
    Wake();
    EXPECT_THAT(blue->GetAllFriendsInRadius(*a, 5), ::testing::ElementsAre(b));
    // The damage equals the full health of 100 and kills the unit; a null attacker stands for
    // damage from no one.
    b->TakeDamage(nullptr, 100);
    EXPECT_THAT(blue->GetAllFriendsInRadius(*a, 5), ::testing::IsEmpty());
    // The dead unit lies right on the search point, yet the living one beside it is returned.
    EXPECT_EQ(red->GetClosestAliveEnemyInRadius({2, 0, 0}, 5), a);
}

TEST_F(SpatialQueries, TheClosestFriendlyStructureHasNoRangeLimit) {
    auto* p = MakeProfile("Tower", 100, 1);
    UnitController* tower = Unit(blue, {0, 0, -8}, Structure(p));
    Wake();
    // From z = 100 the tower is 108 away and the castle 130; from z = -40 the castle is 10 away
    // and the tower 32.
    EXPECT_EQ(blue->GetClosestFriendlyStructure({0, 0, 100}), tower);
    EXPECT_EQ(blue->GetClosestFriendlyStructure({0, 0, -40}), blue->nexus.get());
}

TEST_F(SpatialQueries, TheWeakestEnemyHeroInRangeIsChosen) {
    auto* p = MakeProfile("Hero", 100, 1);
    UnitSpec hero = Structure(p, kNone, 0.5f);
    hero.hero = true;
    UnitController* healthy = Unit(blue, {0, 0, 3}, hero);
    UnitController* weak = Unit(blue, {0, 0, 6}, hero);
    UnitController* farWeaker = Unit(blue, {0, 0, 20}, hero);
    // This minion is nearer and has just 1 health, so it would win if the search did not leave out
    // units that are not heroes.
    Unit(blue, {0, 0, 1}, Structure(MakeProfile("Minion", 1, 1)));
    Wake();
    weak->healthCon->SetHealth(40);
    // Weakest of the three heroes but 20 away, which shows that the radius of 10 is applied before
    // health is compared.
    farWeaker->healthCon->SetHealth(10);
    EXPECT_EQ(red->GetLowestHealthEnemyHeroUnitInRadius({0, 0, 0}, 10), weak);
    weak->healthCon->SetHealth(100);
    EXPECT_EQ(red->GetLowestHealthEnemyHeroUnitInRadius({0, 0, 0}, 10), healthy) << "equal health: first met";
}

TEST_F(SpatialQueries, AnInactivePlacedUnitIsNotRegistered) {
    UnitController* sleeping = Unit(blue, {0, 0, 0}, Structure(MakeProfile("Post", 100, 1)));
    // Switched off before the level wakes, so the unit does not join its team when the others do.
    sleeping->gameObject().SetActive(false);
    Wake();
    EXPECT_FALSE(sleeping->isAlive);
    EXPECT_EQ(blue->units.size(), 1u) << "only the castle";
}

// ---- match end

struct EndCase {
    const char* name;
    bool blueFalls;
    ZELK::GameState expected;
};
// Takes the losing side as a parameter; the expected state is seen from blue, so red's fall is a
// Success and blue's a Fail.
class NexusDeath : public Battle, public ::testing::WithParamInterface<EndCase> {};

TEST_P(NexusDeath, DecidesTheMatch) {
    Wake();
    // The match has to be in play before the castle falls, as the test looks for the change from
    // play to an end state.
    Play();
    TeamController* loser = GetParam().blueFalls ? blue : red;
    loser->nexus->TakeDamage(nullptr, 5000);
    EXPECT_EQ(ZELK::GameStateManager::State(), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, NexusDeath,
                         ::testing::Values(EndCase{"RedCastleWins", false, ZELK::GameState::Success},
                                           EndCase{"BlueCastleLoses", true, ZELK::GameState::Fail}),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold letters, digits or underscores alone.
                             return std::string(info.param.name);
                         });

// Shares the fixture but runs outside the parameter cases, so it must not call GetParam.
TEST_F(NexusDeath, TheTeamsRayRunsFromTheOwnNexusToTheEnemyNexus) {
    Wake();
    EXPECT_EQ(blue->nexusToNexusRay.origin, Vector3(0, 0, -30));
    EXPECT_NEAR(blue->nexusToNexusRay.direction.z, 1.0f, 1e-6f);
    EXPECT_NEAR(red->nexusToNexusRay.direction.z, -1.0f, 1e-6f);
}

// ---- heroes

class HeroSpawn : public Battle {
protected:
    // Prepares the profile, the hero template and the countdown label while the level is still
    // asleep; the tests then wake it through WakeWith.
    void SetUp() override {
        Battle::SetUp();
        AddGround();
        robin = MakeProfile("Robin", 300, 26);
        robin->heroID = HeroID::Robin;
        gc->allHeroProfiles = {robin};
        gc->baseHeroTemplate = engine::PrefabRef::Load("templates/units/hero.json");
        auto* panel = engine::GameObject::Create("Respawn Panel", &level->transform());
        label = engine::GameObject::Create("Respawn Text", &panel->transform())->AddComponent<engine::Text>();
        gc->respawntext = label;
    }
    // Wakes the level with the given line-up, then runs the first frame, where heroes spawn.
    void WakeWith(std::vector<HeroID> blues) {
        level->SetActive(true);
        // Set after activation and before the first frame, so it replaces whatever line-up the
        // activation left and is in place when the heroes spawn.
        gc->MatchSpawnData.blues = std::move(blues);
        Frames(1);
    }
    // Returns the first hero on blue, or null before one has spawned. These tests field a single
    // hero, so the order of the list does not matter.
    UnitController* Hero() {
        for (auto& u : blue->units)
            if (u && u->isHero()) return u.get();
        return nullptr;
    }
    CombatProfile* robin = nullptr;
    engine::Text* label = nullptr;
};

TEST_F(HeroSpawn, ThePlayersHeroSpawnsNearItsCastleWithItsProfile) {
    WakeWith({HeroID::Robin});
    UnitController* hero = Hero();
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->isPlayer);
    EXPECT_EQ(hero->combatProfile.get(), robin);
    EXPECT_EQ(hero->gameObject().name, "Robin_0");
    // The castle stands at z = -30, so the spot is 4 to its right and 4 ahead; the tolerance
    // leaves room for the spawn to vary.
    EXPECT_LT(engine::Vector3::Distance(hero->transform().position(), {4, 0, -26}), 1.5f);
    EXPECT_EQ(hero->GetStanceOfType<MarchOnwards>()->basePriority, 0);
    EXPECT_EQ(hero->GetStanceOfType<FallBack>()->basePriority, 0);
    EXPECT_EQ(hero->GetStanceOfType<AutoAttack>()->basePriority, 30);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "spawning hero Robin from team BLUE"));
}

TEST_F(HeroSpawn, ADeadHeroCountsDownAndRespawnsAfterTheRespawnTime) {
    WakeWith({HeroID::Robin});
    Play();
    Frames(2);
    UnitController* hero = Hero();
    ASSERT_NE(hero, nullptr);
    int respawns = 0;
    hero->heroCon->onRespawn.Add([&](HeroController*) { ++respawns; });
    // Moved away from its castle before dying, so that the position check after the respawn proves
    // it was brought back.
    hero->transform().SetPosition({0, 0, 0});
    hero->TakeDamage(nullptr, 1000);
    float diedAt = engine::Time::time();
    std::vector<std::string> texts;
    // The limit of 6 s, one more than the respawn time, keeps the loop from running on if the hero
    // stays dead.
    while (!hero->isAlive && engine::Time::time() - diedAt < 6.0f) {
        Frames(1);
        // Stores a text only when it changes, so the list shows the order of the countdown and not
        // how many frames each number lasted.
        if (texts.empty() || texts.back() != label->text) texts.push_back(label->text);
    }
    EXPECT_TRUE(hero->isAlive);
    EXPECT_NEAR(engine::Time::time() - diedAt, 5.0f, 0.05f);
    EXPECT_EQ(respawns, 1);
    EXPECT_THAT(texts, ::testing::ElementsAre("Reviving Your Hero in 5", "Reviving Your Hero in 4",
                                              "Reviving Your Hero in 3", "Reviving Your Hero in 2",
                                              "Reviving Your Hero in 1", "Reviving Your Hero in 0", ""));
    EXPECT_LT(engine::Vector3::Distance(hero->transform().position(), {4, 0, -26}), 1.5f)
        << "back beside the castle";
    EXPECT_EQ(hero->gameObject().name, "Robin_1") << "a new name on every respawn";
    EXPECT_FLOAT_EQ(hero->Health(), 300.0f);
}

TEST_F(HeroSpawn, AHigherLevelHeroStaysDeadLongerByThePerLevelTime) {
    gc->HeroRespawnTimePerLevel = 1.5f;
    EXPECT_FLOAT_EQ(gc->HeroRespawnTimeAt(1), 5.0f) << "the first level adds nothing";
    WakeWith({HeroID::Robin});
    Play();
    Frames(2);
    UnitController* hero = Hero();
    ASSERT_NE(hero, nullptr);
    hero->heroCon->_level = 3;
    hero->TakeDamage(nullptr, 1000);
    Frames(1);
    EXPECT_EQ(label->text, "Reviving Your Hero in 8");
    // With the frame above this is just under the 5 + 2 * 1.5 = 8 s wait, and the next 0.4 s goes
    // past it.
    Advance(7.8f);
    EXPECT_FALSE(hero->isAlive) << "5 s plus 1.5 s for each of two levels";
    Advance(0.4f);
    EXPECT_TRUE(hero->isAlive);
}

TEST_F(HeroSpawn, AHerosPortraitJoinsItsTeamsRowAndDimsWithACountdownWhileTheHeroIsDead) {
    // The portrait path is set before the hero spawns, because the mugshot takes its picture from
    // the profile.
    robin->Blue = "portraits/robin_blue";
    engine::GameObject* hud = engine::GameObject::Create("HUD", &level->transform());
    auto* ui = hud->AddComponent<UIMan>();
    ui->MugTemplate = engine::PrefabRef::Load("templates/ui/mugshot.json");
    ui->BlueHeroPanel = engine::GameObject::Create("Blue Heroes", &hud->transform());
    ui->RedHeroPanel = engine::GameObject::Create("Red Heroes", &hud->transform());
    WakeWith({HeroID::Robin});
    Play();
    Frames(2);
    ASSERT_EQ(ui->BlueHeroPanel->transform().childCount(), 1);
    auto* mug = ui->BlueHeroPanel->transform().GetChild(0)->gameObject().GetComponent<MugshotController>();
    ASSERT_TRUE(mug);
    EXPECT_EQ(mug->mugphoto->picture.path(), "portraits/robin_blue");
    EXPECT_EQ(mug->mugBG->color.b, mug->BlueTeamBG.b);
    EXPECT_FALSE(mug->darkener->activeSelf());
    UnitController* hero = Hero();
    hero->TakeDamage(nullptr, 1000);
    Frames(2);
    EXPECT_TRUE(mug->darkener->activeSelf());
    EXPECT_EQ(mug->timer->text, "5");
    // About 2.4 s of the 5 remain, which the timer shows as 2.
    Advance(2.6f);
    EXPECT_EQ(mug->timer->text, "2");
    Advance(2.5f);
    EXPECT_TRUE(hero->isAlive);
    EXPECT_FALSE(mug->darkener->activeSelf());
    EXPECT_EQ(mug->timer->text, "");
}

TEST_F(HeroSpawn, TheRespawnLoopEndsWhenTheMatchIsOverAtRespawn) {
    WakeWith({HeroID::Robin});
    Play();
    Frames(2);
    UnitController* hero = Hero();
    hero->TakeDamage(nullptr, 1000);
    Advance(1.0f);
    red->nexus->TakeDamage(nullptr, 5000);
    // Together with the second before the castle fell this makes 5.5 s, enough for the respawn
    // that was already counting down.
    Advance(4.5f);
    EXPECT_TRUE(hero->isAlive) << "the countdown runs on after the match ends";
    int joinsBefore = blue->joined;
    hero->TakeDamage(nullptr, 1000);
    // Longer than the 5 s respawn time, so a routine that still ran would have revived the hero by
    // now.
    Advance(6.0f);
    EXPECT_FALSE(hero->isAlive) << "no respawn after the routine ended";
    EXPECT_EQ(blue->joined, joinsBefore);
}

}  // namespace
