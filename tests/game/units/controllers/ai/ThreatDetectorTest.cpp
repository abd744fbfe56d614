/*
 * Checks how a unit rates the danger around it. Each case places a unit among enemies and friends,
 * sets their health as fractions after waking the battle, lets one assessment pass and compares
 * the team threat, the personal threat and the resulting level.
 */
#include "game/Battle.h"

namespace {

enum Kind { kMinion, kTower, kHero };

struct ThreatCase {
    const char* name;
    Kind self;
    float selfHealth;  // fraction of maximum
    // Each pair is a kind and its fraction of maximum health.
    std::vector<std::pair<Kind, float>> enemies;
    std::vector<std::pair<Kind, float>> friends;
    float teamThreat;
    ThreatLevel level;
};

class ThreatAssessment : public Battle, public ::testing::WithParamInterface<ThreatCase> {
protected:
    UnitController* Make(TeamController* team, Kind kind, engine::Vector3 pos) {
        auto* p = MakeProfile(kind == kTower ? "Tower" : (kind == kHero ? "Hero" : "Minion"), 100, 1);
        UnitSpec spec = Structure(p, kNone, 0.5f);
        spec.hero = kind == kHero;
        UnitController* u = Unit(team, pos, spec);
        // Minions and heroes move; without ground their agents stay off the mesh, which the test does not
        // need.
        if (kind != kTower) u->gameObject().AddComponent<engine::NavMeshAgent>();
        return u;
    }
};

TEST_P(ThreatAssessment, RatesTheSurroundings) {
    const ThreatCase& c = GetParam();
    UnitController* self = Make(blue, c.self, {0, 0, 0});
    std::vector<std::pair<UnitController*, float>> others;
    // Counts up across both lists, so no two units share a place.
    float x = 1;
    for (auto& [kind, hp] : c.enemies) others.emplace_back(Make(red, kind, {x++, 0, 5}), hp);
    for (auto& [kind, hp] : c.friends) others.emplace_back(Make(blue, kind, {x++, 0, -5}), hp);
    // Stands in every case, and would raise the expected threat if distance were ignored.
    Make(red, kMinion, {0, 0, 21})->gameObject().name = "beyond the radius";
    Wake();
    self->healthCon->SetHealth(self->healthCon->maxHealth * c.selfHealth);
    for (auto& [u, hp] : others) u->healthCon->SetHealth(u->healthCon->maxHealth * hp);
    EXPECT_EQ(static_cast<int>(self->threatDetector->threatLevel), 0)
        << "no level before the first assessment";
    // Long enough for the first assessment to have run.
    Advance(1.02f);
    EXPECT_NEAR(self->threatDetector->teamThreat, c.teamThreat, 1e-3f);
    EXPECT_EQ(self->threatDetector->threatLevel, c.level);
    EXPECT_NEAR(self->threatDetector->personalThreat, 1.0f - c.selfHealth, 1e-5f);
}

// The expected threat is enemy weight over friendly weight, scaled by health: hero 1.5, tower 1,
// minion 0.25, and the unit itself 1.5 whatever its kind. In FriendsWeighIn the enemies give 1.5 +
// 0.5 = 2 and the friendly side 1.5 + 0.25 + 1 = 2.75. Negative health counts as zero, and low
// health of its own makes a unit critical even with no enemy near.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThreatAssessment,
    ::testing::Values(
        ThreatCase{
            "MinionAgainstOneMinion", kMinion, 1.0f, {{kMinion, 1.0f}}, {}, 0.25f / 1.5f, ThreatLevel::Low},
        ThreatCase{"HeroNextToATower", kHero, 1.0f, {{kTower, 1.0f}}, {}, 1.0f / 1.5f, ThreatLevel::Low},
        ThreatCase{"HeroAtSixtyPercent", kHero, 0.6f, {{kTower, 1.0f}}, {}, 1.0f / 0.9f, ThreatLevel::Medium},
        ThreatCase{"HeroAtFortyPercent", kHero, 0.4f, {{kTower, 1.0f}}, {}, 1.0f / 0.6f, ThreatLevel::High},
        ThreatCase{
            "HeroAtFifteenPercentIsCritical", kHero, 0.15f, {}, {{kHero, 1.0f}}, 0.0f, ThreatLevel::Critical},
        ThreatCase{"FriendsWeighIn",
                   kMinion,
                   1.0f,
                   {{kHero, 1.0f}, {kTower, 0.5f}},
                   {{kMinion, 1.0f}, {kTower, 1.0f}},
                   2.0f / 2.75f,
                   ThreatLevel::Low},
        ThreatCase{
            "NegativeHealthCountsNothing", kMinion, 0.6f, {{kHero, -0.5f}}, {}, 0.0f, ThreatLevel::Low}),
    [](const ::testing::TestParamInfo<ThreatCase>& info) { return std::string(info.param.name); });

}  // namespace
