/*
 * Checks what a unit does when it is hit, dies, is slowed or has its stats read, in small battles
 * built in code. Hits go in through TakeDamage, and the results are read from health, events, hero
 * payouts, the team's roster and the nav mesh. Profiles are filled in first, units are made from
 * them and Wake starts them; only then do tests change health, levels or listeners. Rules with
 * several outcomes run from tables with one row per case.
 */
#include <gmock/gmock.h>

#include <memory>

#include "engine/core/Log.h"
#include "game/Battle.h"
#include "game/UpgradeProfile.h"
#include "zelk/gameplay/services/Pool.h"

namespace {

class UnitDamage : public Battle {};

// One hit and its expected result. The starting and final health also tell whether a damage event
// is due: equal values mean the hit was dropped.
struct HitCase {
    const char* name;
    float health;
    float damage;
    bool registered;
    bool onlyPlayerCanKill;
    float healthAfter;
    bool dead;
};

class UnitDamageTable : public Battle, public ::testing::WithParamInterface<HitCase> {};

TEST_P(UnitDamageTable, AHitLandsOrIsDroppedAsTheRulesSay) {
    const HitCase& c = GetParam();
    tut->onlyPlayerCanKill = c.onlyPlayerCanKill;
    auto* minion = MakeProfile("Minion", 100, 10);
    UnitController* victim = Unit(red, {0, 0, 0}, Structure(minion));
    UnitController* attacker = Unit(blue, {0, 0, -2}, Structure(minion));
    Wake();
    victim->healthCon->SetHealth(c.health);
    // A hit from a named attacker counts only if that attacker was registered with the victim
    // beforehand.
    if (c.registered) victim->RegisterAttacker(attacker);
    int damageEvents = 0;
    victim->onDamageTaken.Add([&] { ++damageEvents; });
    victim->TakeDamage(attacker, c.damage);
    EXPECT_FLOAT_EQ(victim->Health(), c.healthAfter);
    EXPECT_EQ(!victim->isAlive, c.dead);
    // A dropped hit must raise no event either, so listeners never react to damage that was not
    // applied.
    EXPECT_EQ(damageEvents, c.healthAfter != c.health ? 1 : 0);
}

// Health is not clamped, so 45 damage on 30 leaves -15. With the tutorial rule on, a minion's hit
// of 30 on 30 health is dropped whole, while one of 29 lands and leaves 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitDamageTable,
    ::testing::Values(HitCase{"SmallHitLands", 100, 30, true, false, 70, false},
                      HitCase{"ExactRemainingHealthKills", 30, 30, true, false, 0, true},
                      HitCase{"OverkillGoesBelowZero", 30, 45, true, false, -15, true},
                      HitCase{"UnregisteredAttackerIsIgnored", 100, 30, false, false, 100, false},
                      HitCase{"TutorialDropsAMinionsKillingBlow", 30, 30, true, true, 30, false},
                      HitCase{"TutorialLetsSmallerMinionHitsLand", 30, 29, true, true, 1, false}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

TEST_F(UnitDamage, ADeadUnitTakesNoFurtherDamageAndRaisesDeathOnce) {
    auto* minion = MakeProfile("Minion", 50, 10);
    UnitController* victim = Unit(red, {0, 0, 0}, Structure(minion));
    UnitController* attacker = Unit(blue, {0, 0, -2}, Structure(minion));
    Wake();
    int deaths = 0;
    victim->onDeath.Add([&](UnitController*) { ++deaths; });
    victim->RegisterAttacker(attacker);
    victim->TakeDamage(attacker, 50);
    // The first hit already took health from 50 to 0. If this one landed too, health would be -50
    // and death would be raised twice.
    victim->TakeDamage(attacker, 50);
    EXPECT_EQ(deaths, 1);
    EXPECT_FLOAT_EQ(victim->Health(), 0.0f);
}

TEST_F(UnitDamage, AHitWithoutAttackerAlwaysLands) {
    UnitController* victim = Unit(red, {0, 0, 0}, Structure(MakeProfile("Minion", 50, 10)));
    Wake();
    // A null attacker skips the registration rule that drops hits from unregistered units, so 50
    // goes down to 30.
    victim->TakeDamage(nullptr, 20);
    EXPECT_FLOAT_EQ(victim->Health(), 30.0f);
}

// Bounty: heroes within 15 of a dead minion share its bounty; minions get nothing.
TEST_F(UnitDamage, TheBountyGoesToEveryEnemyHeroStrictlyInsideTheRadius) {
    auto* minion = MakeProfile("Minion", 10, 10);
    auto* heroProfile = MakeProfile("Hero", 100, 10);
    UnitController* victim = Unit(red, {0, 0, 0}, Structure(minion));
    UnitSpec heroSpec = Structure(heroProfile, kNone, 0.5f);
    heroSpec.hero = true;
    // The three heroes each test one limit: 14.9 away is inside, exactly 15 is already outside,
    // and the third is close enough but on the victim's own team.
    UnitController* near = Unit(blue, {0, 0, -14.9f}, heroSpec);
    UnitController* edge = Unit(blue, {15, 0, 0}, heroSpec);
    UnitController* ally = Unit(red, {0, 0, 3}, heroSpec);
    Wake();
    std::vector<std::string> paid;
    for (UnitController* h : {near, edge, ally}) {
        // Heroes not marked as players receive a reduced share of experience, so all three are
        // marked to make the expected amount the plain bounty.
        h->isPlayer = true;
        // Read after Wake, because starting a unit gives it a new name. The listener keeps its own
        // copy, since this variable ends with the loop pass.
        std::string name = h->gameObject().name;
        h->heroCon->onXPgained.Add(
            [&paid, name](int amount) { paid.push_back(name + ":" + std::to_string(amount)); });
    }
    victim->baseBounty = 10;
    victim->TakeDamage(nullptr, 10);
    EXPECT_THAT(paid, ::testing::ElementsAre(near->gameObject().name + ":10"));
}

TEST_F(UnitDamage, AHeroPaysItsDeathBountyAcrossTheWholeMap) {
    auto* heroProfile = MakeProfile("Hero", 100, 10);
    UnitSpec heroSpec = Structure(heroProfile, kNone, 0.5f);
    heroSpec.hero = true;
    // The heroes stand 45 apart, three times the radius that limits a minion's bounty.
    UnitController* victim = Unit(red, {0, 0, 20}, heroSpec);
    UnitController* far = Unit(blue, {0, 0, -25}, heroSpec);
    Wake();
    far->isPlayer = true;
    victim->baseBounty = 30;
    // Level 4 adds 5 per level to the base of 30, which makes the 50 expected below.
    victim->heroCon->_level = 4;
    int got = 0;
    far->heroCon->onXPgained.Add([&](int amount) { got = amount; });
    victim->TakeDamage(nullptr, 100);
    EXPECT_EQ(got, 50);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "hero death bounty50"));
}

TEST_F(UnitDamage, AMobileUnitGoesBackToThePoolAtOnceAndLeavesItsRoster) {
    AddGround();
    auto* minion = MakeProfile("Minion", 10, 10);
    UnitController* victim = Unit(red, {0, 0, 0}, Mobile(minion));
    Wake();
    ASSERT_TRUE(victim->agent);
    std::vector<std::string> order;
    // Records the state that death listeners see: the unit is already marked dead and its collider
    // is off by the time they run.
    victim->onDeath.Add([&](UnitController* u) {
        order.push_back(std::string("death alive=") + (u->isAlive ? "1" : "0") +
                        " collider=" + (u->sizeCollider->enabled() ? "1" : "0"));
    });
    size_t before = red->units.size();
    // This handle turns false once the unit is destroyed, which a raw pointer cannot show.
    engine::Ref<UnitController> ref(victim);
    victim->TakeDamage(nullptr, 10);
    EXPECT_THAT(order, ::testing::ElementsAre("death alive=0 collider=0"));
    EXPECT_EQ(red->units.size(), before - 1);
    // The raw pointer may still be used here, because the unit is destroyed only in the frame that
    // follows. After that frame only the handle may be tested.
    EXPECT_TRUE(victim->agent->isStopped());
    Frames(1);
    EXPECT_FALSE(ref) << "a placed unit the pool never made is destroyed";
}

TEST_F(UnitDamage, AStructureIsRemovedAfterOneSecondAndTheNavMeshRebakesAfterTwo) {
    AddGround();
    auto* tower = MakeProfile("Tower", 10, 10);
    UnitController* victim = Unit(red, {0, 0, 10}, Structure(tower));
    // The obstacle is a child of the tower and disappears with it, so a later bake finds open
    // ground. Its box reaches 1.5 from the centre, hence the check for more than 1.4.
    auto* obstacle = engine::GameObject::Create("Obstacle", &victim->transform());
    obstacle->layer = engine::Layers::NameToLayer("BakeOnly");
    obstacle->AddComponent<engine::BoxCollider>()->size = {3, 3, 3};
    Wake();
    engine::Ref<UnitController> ref(victim);
    engine::NavMeshHit hit;
    // A search radius of 4 reaches past the hole, so the sample succeeds and its distance shows
    // how far the nearest walkable point is.
    ASSERT_TRUE(engine::NavMesh::SamplePosition({0, 0, 10}, hit, 4, engine::NavMesh::AllAreas));
    EXPECT_GT(engine::Vector3::Distance(hit.position, {0, 0, 10}), 1.4f) << "the obstacle holes the mesh";
    victim->TakeDamage(nullptr, 10);
    Advance(0.9f);
    EXPECT_TRUE(ref) << "still standing before 1 s";
    Advance(0.2f);
    EXPECT_FALSE(ref) << "removed after 1 s";
    // This brings the total to 2.1 seconds, just past the rebake. The tower was gone at 1.1, but
    // the mesh keeps its hole until then.
    Advance(1.0f);
    ASSERT_TRUE(engine::NavMesh::SamplePosition({0, 0, 10}, hit, 4, engine::NavMesh::AllAreas));
    EXPECT_LT(engine::Vector3::Distance(hit.position, {0, 0, 10}), 0.5f) << "the rebake opened the ground";
}

class UnitStats : public Battle {};

TEST_F(UnitStats, TwoHalvingSlowsStopAtTheSpeedFloor) {
    AddGround();
    auto* p = MakeProfile("Runner", 100, 10);
    p->baseMoveSpeed = 4.0f;
    p->baseTurnSpeed = 200.0f;
    UnitController* u = Unit(blue, {0, 0, 0}, Mobile(p));
    auto* frost = engine::GameObject::Create("Frost", &u->transform());
    u->frostIndicator = frost;
    Wake();
    // Two separate objects with equal values, so that each slow is applied and later removed
    // through its own pointer.
    auto a = std::make_shared<SpeedModifier>(SpeedModifier{-0.5f});
    auto b = std::make_shared<SpeedModifier>(SpeedModifier{-0.5f});
    u->ApplySpeedModifier(a);
    EXPECT_FLOAT_EQ(u->agent->speed, 2.0f);
    EXPECT_TRUE(frost->activeSelf());
    u->ApplySpeedModifier(b);
    // Two halvings would give 0.25 if multiplied or 0 if added, and the floor of 0.35 stops both.
    // Speed 4 then becomes 1.4, and turning speed 200 becomes 70.
    EXPECT_FLOAT_EQ(u->SpeedMultiplier(), 0.35f);
    EXPECT_FLOAT_EQ(u->agent->speed, 1.4f);
    EXPECT_FLOAT_EQ(u->agent->angularSpeed, 70.0f);
    u->RemoveSpeedModifier(a);
    u->RemoveSpeedModifier(b);
    // With both slows gone the speed is back at the profile's 4, so the floor has left nothing
    // behind.
    EXPECT_FLOAT_EQ(u->agent->speed, 4.0f);
    EXPECT_FALSE(frost->activeSelf());
}

// A row holds the profile's active time A and pad time P, the attack speed bonus, and the two
// times and multiplier expected from them.
struct StatCase {
    const char* name;
    float A, P, attackSpeedBonus;
    float expectA, expectP, expectMultiplier;
};
class EffectiveAttackTimes : public Battle, public ::testing::WithParamInterface<StatCase> {};

TEST_P(EffectiveAttackTimes, TheAttackCycleShrinksPadFirst) {
    const StatCase& c = GetParam();
    auto* catalogue = app->assets().Create<UpgradeProfile>("catalogue");
    for (UpgradeType t :
         {UpgradeType::Damage, UpgradeType::AttackSpeed, UpgradeType::Health, UpgradeType::MovementSpeed})
        catalogue->allUpgrades.push_back(UpgradeData{t, "", 0, 0.25f, ""});
    gc->upgradeProfile = catalogue;
    auto* p = MakeProfile("Hero", 200, 40);
    p->baseAttackActiveTime = c.A;
    p->baseAttackPadTime = c.P;
    p->baseMoveSpeed = 4.0f;
    p->baseTurnSpeed = 100.0f;
    UnitSpec spec = Structure(p, kNone, 0.5f);
    spec.hero = true;
    UnitController* u = Unit(blue, {0, 0, 0}, spec);
    Wake();
    u->heroCon->upgradeTracks = {{UpgradeType::Damage, 2},
                                 {UpgradeType::AttackSpeed, 0},
                                 {UpgradeType::Health, 1},
                                 {UpgradeType::MovementSpeed, 1}};
    // Turns the bonus into levels, for example 0.5 into 2. The cast drops fractions, so the
    // bonuses in the table must be multiples of 0.25.
    u->heroCon->GetTrackOfUpgrade(UpgradeType::AttackSpeed)->level =
        static_cast<int>(c.attackSpeedBonus / 0.25f);
    auto times = u->GetReducedAttackTimes(false);
    EXPECT_NEAR(times.first, c.expectA, 1e-5f);
    EXPECT_NEAR(times.second, c.expectP, 1e-5f);
    EXPECT_NEAR(u->GetAttackSpeedMultiplier(), c.expectMultiplier, 1e-5f);
    EXPECT_FLOAT_EQ(u->GetTotalDamage(false), 40.0f * 1.5f);
    // Passing true asks for the value one level ahead: Damage at level 2 gives 40 times 1.5, and
    // the next level gives 40 times 1.75.
    EXPECT_FLOAT_EQ(u->GetTotalDamage(true), 40.0f * 1.75f);
    EXPECT_FLOAT_EQ(u->GetTotalHealth(false), 250.0f);
    // Movement speed and turning speed come as a pair and take the same bonus: 4 becomes 5 and 100
    // becomes 125.
    EXPECT_FLOAT_EQ(u->GetTotalMS(false).first, 5.0f);
    EXPECT_FLOAT_EQ(u->GetTotalMS(false).second, 125.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EffectiveAttackTimes,
    ::testing::Values(StatCase{"NoBonusKeepsTheProfile", 1.0f, 0.5f, 0.0f, 1.0f, 0.5f, 1.0f},
                      StatCase{"PadAbsorbsTheSaving", 1.0f, 0.5f, 0.25f, 1.0f, 0.2f, 1.0f},
                      StatCase{"NoPadShrinksTheSwing", 1.0f, 0.0f, 0.25f, 0.8f, 0.0f, 1.25f},
                      StatCase{"PadUsedUpThenSwing", 1.0f, 0.1f, 0.5f, 0.7333333f, 0.0f, 1.0f / 0.7333333f}),
    [](const ::testing::TestParamInfo<StatCase>& info) { return std::string(info.param.name); });

TEST_F(UnitStats, NonHeroesUseTheirProfileValues) {
    auto* p = MakeProfile("Minion", 120, 12);
    p->baseAttackActiveTime = 0.9f;
    p->baseAttackPadTime = 0.3f;
    UnitController* u = Unit(blue, {0, 0, 0}, Structure(p));
    Wake();
    // A unit that is no hero has no next level, so asking one level ahead still gives the plain
    // profile value.
    EXPECT_FLOAT_EQ(u->GetTotalDamage(true), 12.0f);
    EXPECT_FLOAT_EQ(u->GetTotalHealth(true), 120.0f);
    EXPECT_FLOAT_EQ(u->GetReducedAttackTimes(true).second, 0.3f);
}

TEST_F(UnitStats, DestinationsCloserThanHalfAUnitToTheLastAreIgnored) {
    AddGround();
    UnitController* u = Unit(blue, {0, 0, 0}, Mobile(MakeProfile("Minion", 100, 1)));
    Wake();
    // This point is about 0.42 from the saved destination, which starts at zero, so it is dropped.
    u->SetDestination({0.3f, 0, 0.3f});
    EXPECT_EQ(u->destinationLocallySaved, engine::Vector3::zero()) << "within 0.5 of the origin";
    u->SetDestination({0, 0, 5});
    EXPECT_EQ(u->destinationLocallySaved, engine::Vector3(0, 0, 5));
    // The distance is measured from the last accepted destination, not from the unit. This point
    // is 5.4 from the unit's start but only 0.4 from the saved one, so the saved one stays.
    u->SetDestination({0, 0, 5.4f});
    EXPECT_EQ(u->destinationLocallySaved, engine::Vector3(0, 0, 5));
}

TEST_F(UnitStats, InitNamesUnitsPerTitleAndPutsTheirBodiesOnTheTeamLayer) {
    auto* p = MakeProfile("Grunt", 100, 1);
    UnitController* a = Unit(blue, {0, 0, 0}, Structure(p));
    UnitController* b = Unit(red, {0, 0, 5}, Structure(p));
    Wake();
    EXPECT_EQ(a->gameObject().name, "Grunt_0");
    // The counter runs per title across both teams, so the red unit continues after the blue one
    // instead of starting at zero.
    EXPECT_EQ(b->gameObject().name, "Grunt_1");
    EXPECT_EQ(a->sizeCollider->gameObject().layer, engine::Layers::NameToLayer("Blue"));
    EXPECT_EQ(b->sizeCollider->gameObject().layer, engine::Layers::NameToLayer("Red"));
    EXPECT_TRUE(a->isStructure);
}

}  // namespace
