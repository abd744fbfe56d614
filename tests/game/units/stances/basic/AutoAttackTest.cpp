/*
 * Checks the automatic attack from choosing a target to dealing damage, both in melee and with
 * projectiles. Some tests play the battle and measure when the hit lands; others call
 * CanBeExecuted directly, since that call is what picks or keeps the active target, and then read
 * the choice. Distances count the target's radius on top of the attacker's range. The projectile
 * group adds a tower whose damage arrives with a pooled bolt.
 */
#include <gmock/gmock.h>

#include "engine/core/Asset.h"
#include "game/Battle.h"
#include "game/units/Projectile.h"
#include "zelk/gameplay/services/Pool.h"

namespace {

using engine::Vector3;

class AutoAttacking : public Battle {
protected:
    // The timing gives round numbers: the hit falls at 0.5 of the active second, and a whole cycle
    // is 1.0 + 0.5 = 1.5 s.
    CombatProfile* Attacker(float damage = 10, float range = 2, float aggro = 10) {
        CombatProfile* p = MakeProfile("Attacker", 100, damage);
        p->baseAttackRange = range;
        p->baseAgroRange = aggro;
        p->baseHeroAgroRange = 15;
        p->baseAttackActiveTime = 1.0f;
        p->baseAttackPadTime = 0.5f;
        p->baseAttackActionProcTimeRatio = 0.5f;
        return p;
    }
    // Stands still, has no stances and deals no damage, so it does not disturb the attacker. Its
    // radius is 0.5, which the range tests rely on.
    UnitController* Target(Vector3 pos, float hp = 1000, bool hero = false) {
        UnitSpec s = Structure(MakeProfile(hero ? "Hero" : "Dummy", hp, 0), kNone, 0.5f);
        s.hero = hero;
        return Unit(red, pos, s);
    }
    AutoAttack* AttackOf(UnitController* u) { return u->GetStanceOfType<AutoAttack>(); }
    // Steps until `pred` holds (at most `seconds`); returns the game time then.
    float Until(const std::function<bool()>& pred, float seconds = 5) {
        // Running out of time is not reported as a failure, so the caller has to check the state
        // or the returned time.
        float end = engine::Time::time() + seconds;
        while (!pred() && engine::Time::time() < end) app->Step();
        return engine::Time::time();
    }
};

TEST_F(AutoAttacking, AMeleeHitLandsAtTheSwingPointAndTheStanceLastsTheCycle) {
    UnitController* me = Unit(blue, {0, 0, 0}, Structure(Attacker(10)));
    UnitController* dummy = Target({0, 0, 2});
    Wake();
    Play();
    AutoAttack* attack = AttackOf(me);
    float start = Until([&] { return attack->isRunning; });
    EXPECT_TRUE(attack->doNotDisturb);
    EXPECT_TRUE(dummy->IsAttackerRegistered(me));
    float hit = Until([&] { return dummy->Health() < 1000; });
    // The swing point at 0.5 s plus 0.1 s, with one and a half frames of slack. Until this moment
    // the stance may not be disturbed; afterwards a higher one could replace it.
    EXPECT_NEAR(hit - start, 0.5f * 1.0f + 0.1f, 1.5f / 60);
    EXPECT_FALSE(attack->doNotDisturb);
    EXPECT_NEAR(1000 - dummy->Health(), 10.0f, 1.5f) << "within the 15 % spread";
    float end = Until([&] { return !attack->isRunning; });
    EXPECT_NEAR(end - start, 1.5f, 1.5f / 60);
}

TEST_F(AutoAttacking, ATargetExactlyAtRangePlusItsRadiusIsNotInRange) {
    UnitController* me = Unit(blue, {0, 0, 0}, Structure(Attacker(10, 2)));
    // Range 2 plus radius 0.5 is exactly 2.5, and the comparison is strict.
    UnitController* dummy = Target({0, 0, 2.5f});
    Wake();
    AutoAttack* attack = AttackOf(me);
    ASSERT_TRUE(attack->CanBeExecuted());
    EXPECT_EQ(attack->activeTarget(), dummy);
    EXPECT_FALSE(attack->IsTargetInRange());
    dummy->transform().SetPosition({0, 0, 2.49f});
    EXPECT_TRUE(attack->IsTargetInRange());
}

TEST_F(AutoAttacking, AMobileUnitChasesATargetOutOfRange) {
    AddGround();
    UnitController* me = Unit(blue, {0, 0, 0}, Mobile(Attacker(10, 2)));
    Target({0, 0, 6});
    Wake();
    Play();
    Frames(1);
    // The chase heads for the target's own position and does not stop short at attack range.
    EXPECT_EQ(me->destinationLocallySaved, Vector3(0, 0, 6));
    EXPECT_FALSE(AttackOf(me)->isRunning) << "each chase step finishes at once";
}

TEST_F(AutoAttacking, ATargetIsKeptUntilBeyondTheMiddleOfAttackAndAggroRange) {
    UnitController* me = Unit(blue, {0, 0, 0}, Structure(Attacker(10, 2, 10)));
    UnitController* first = Target({0, 0, 5});
    UnitController* second = Target({0, 0, 8});
    Wake();
    AutoAttack* attack = AttackOf(me);
    ASSERT_TRUE(attack->CanBeExecuted());
    ASSERT_EQ(attack->activeTarget(), first);
    // Now the closer of the two, yet the first target is kept while it is inside the break range.
    // This keeps a unit from switching back and forth between targets at similar distances.
    second->transform().SetPosition({0, 0, 3});
    first->transform().SetPosition({0, 0, 6.49f});  // break range: 2.5 + (10.5 - 2.5) / 2 = 6.5
    EXPECT_TRUE(attack->CanBeExecuted());
    EXPECT_EQ(attack->activeTarget(), first);
    first->transform().SetPosition({0, 0, 6.51f});
    EXPECT_TRUE(attack->CanBeExecuted());
    EXPECT_EQ(attack->activeTarget(), second);
}

TEST_F(AutoAttacking, ADeadTargetIsDroppedAndTheNextClosestTaken) {
    UnitController* me = Unit(blue, {0, 0, 0}, Structure(Attacker()));
    UnitController* first = Target({0, 0, 3});
    UnitController* second = Target({0, 0, 4});
    Wake();
    AutoAttack* attack = AttackOf(me);
    ASSERT_TRUE(attack->CanBeExecuted());
    first->TakeDamage(nullptr, 5000);
    // Read before CanBeExecuted is called again, so the clearing comes from the death itself.
    EXPECT_EQ(attack->activeTarget(), nullptr) << "cleared by the target's death";
    EXPECT_TRUE(attack->CanBeExecuted());
    EXPECT_EQ(attack->activeTarget(), second);
}

TEST_F(AutoAttacking, APlayerSetTargetWinsEvenOutOfAggroRange) {
    UnitController* me = Unit(blue, {0, 0, 0}, Structure(Attacker()));
    Target({0, 0, 3});
    // Far outside the aggro range of 10, with a closer enemy that would otherwise be taken.
    UnitController* chosen = Target({0, 0, 25});
    Wake();
    AutoAttack* attack = AttackOf(me);
    attack->preferredTarget = chosen;
    EXPECT_TRUE(attack->CanBeExecuted());
    EXPECT_EQ(attack->activeTarget(), chosen);
}

TEST_F(AutoAttacking, AComputerHeroPrefersTheWeakestEnemyHeroInHeroAggroRange) {
    UnitSpec heroSpec = Structure(Attacker(), kAttack, 0.5f);
    heroSpec.hero = true;
    UnitController* me = Unit(blue, {0, 0, 0}, heroSpec);
    UnitController* minion = Target({0, 0, 2});
    UnitController* strong = Target({0, 0, 12}, 300, true);
    UnitController* weak = Target({0, 0, 14}, 300, true);
    UnitController* outside = Target({0, 0, 16}, 300, true);
    Wake();
    // Set so that distance and health disagree: the strong hero is nearer, and the one with the
    // least health stands at 16, outside the reach of 15 plus its radius.
    weak->healthCon->SetHealth(100);
    outside->healthCon->SetHealth(10);
    AutoAttack* attack = AttackOf(me);
    // Both heroes are moved away first, so that the minion becomes a valid target and the switch
    // away from it can be seen.
    strong->transform().SetPosition({0, 0, 30});
    weak->transform().SetPosition({0, 0, 30});
    ASSERT_TRUE(attack->CanBeExecuted());
    EXPECT_EQ(attack->activeTarget(), minion) << "no hero in reach yet";
    strong->transform().SetPosition({0, 0, 12});
    weak->transform().SetPosition({0, 0, 14});
    EXPECT_TRUE(attack->CanBeExecuted());
    EXPECT_EQ(attack->activeTarget(), weak) << "switched the moment heroes came in reach, to the weakest";
}

TEST_F(AutoAttacking, SplashHitsOtherEnemiesNearTheTargetWithItsShareOfTheDamage) {
    CombatProfile* p = Attacker(100);
    p->SplashDamage_rad_ratio = {3, 0.5f};
    UnitController* me = Unit(blue, {0, 0, 0}, Structure(p));
    UnitController* main = Target({0, 0, 2});
    // At 2.9 and 3.1 from the target these two stand either side of the splash radius of 3. The
    // second is missed although its body reaches inside, so the target's own radius is not added
    // here.
    UnitController* beside = Target({2.9f, 0, 2});
    UnitController* beyond = Target({3.1f, 0, 2});
    UnitController* ally = Unit(blue, {0.5f, 0, 2}, Structure(MakeProfile("Ally", 1000, 0), kNone, 0.5f));
    Wake();
    // Done by hand because the damage is dealt directly, without a running attack that would
    // register itself.
    main->RegisterAttacker(me);
    AttackOf(me)->DealDamageToTarget(main);
    float dealt = 1000 - main->Health();
    EXPECT_GE(dealt, 85.0f);
    EXPECT_LE(dealt, 115.0f);
    // The share is taken from the damage actually dealt and not from the nominal 100: a hit of 90
    // gives 45.
    EXPECT_NEAR(1000 - beside->Health(), 0.5f * dealt, 1e-3f);
    EXPECT_FLOAT_EQ(beyond->Health(), 1000.0f);
    EXPECT_FLOAT_EQ(ally->Health(), 1000.0f);
}

class Projectiles : public AutoAttacking {
protected:
    // Its range of 8 covers the targets placed at 7, so it can fire without moving.
    UnitController* Tower() {
        CombatProfile* p = Attacker(40, 8, 9);
        p->attackProjectile = engine::PrefabRef::Load("templates/projectiles/tower_bolt.json");
        return Unit(blue, {0, 0, 0}, Structure(p));
    }
    // Returns the first projectile found, or null. A bolt that has gone back to the pool is not
    // found.
    static Projectile* Flying() {
        for (Projectile* p : engine::FindObjectsOfType<Projectile>()) return p;
        return nullptr;
    }
};

TEST_F(Projectiles, AStructureReleasesAtOnceAndTheBoltLandsOnArrival) {
    UnitController* tower = Tower();
    UnitController* dummy = Target({0, 0, 7});
    Wake();
    Play();
    Until([&] { return Flying() != nullptr; });
    float released = engine::Time::time();
    EXPECT_FALSE(AttackOf(tower)->doNotDisturb);
    float landed = Until([&] { return dummy->Health() < 1000; });
    // Seven units at 22 a second take about 0.32 s, with two frames of slack.
    EXPECT_NEAR(landed - released, 7.0f / 22.0f, 2.0f / 60);
    EXPECT_EQ(Flying(), nullptr) << "back in the pool";
}

TEST_F(Projectiles, ABoltWhoseTargetDiesInFlightFliesOnAndDealsNoDamage) {
    Tower();
    UnitController* dummy = Target({0, 0, 7});
    UnitController* bystander = Target({0.5f, 0, 7});
    Wake();
    Play();
    Until([&] { return Flying() != nullptr; });
    Projectile* bolt = Flying();
    ASSERT_NE(bolt, nullptr);
    Frames(2);
    dummy->TakeDamage(nullptr, 5000);
    // Read after the target has died, so this is the point the bolt has to keep flying to.
    Vector3 aim = bolt->_targetPos;
    // Keeps hold of the bolt's object, since Flying no longer finds it once it is inactive.
    engine::Ref<engine::GameObject> boltObj(&bolt->gameObject());
    Until([&] { return !boltObj->activeSelf(); }, 2);
    EXPECT_LT(engine::Vector3::Distance(boltObj->transform().position(), aim), 0.11f);
    // Stands half a unit from the landing point, so a bolt that chose a new target or hit whatever
    // was near would show here.
    EXPECT_FLOAT_EQ(bystander->Health(), 1000.0f);
    EXPECT_TRUE(ZELK::Pool::IsPooled(boltObj));
}

}  // namespace
