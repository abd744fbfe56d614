/*
 * Casts lightning bolts in a small battle and checks whom they strike, in what order and for how
 * much. A test places units and lists them in targets, then calls Start, which wakes the battle,
 * prepares the hero and hooks the damage events. Cast launches a bolt directly, while the last
 * test goes through the controller and its upgrade. Advancing time lets the bolts fly, after which
 * struck holds the victims in the order they were hit.
 */
#include <gmock/gmock.h>

#include <vector>

#include "game/Battle.h"
#include "game/LightningController.h"
#include "game/LightningJumper.h"
#include "game/UpgradeProfile.h"

namespace {

// A caster on blue at the origin and red targets ahead of it; bolts are made in code.
class ChainLightning : public Battle {
protected:
    void SetUp() override {
        Battle::SetUp();
        UnitSpec spec = Structure(MakeProfile("Hero", 300, 20), kNone);
        spec.hero = true;
        caster = Unit(blue, {0, 0, 0}, spec);
        chaser = MakeProfile("Tough", 10000, 0);
    }
    UnitController* Target(engine::Vector3 at, CombatProfile* p = nullptr) {
        return Unit(red, at, Structure(p ? p : chaser, kNone));
    }
    // Call this after targets is filled: units added later get neither a base health nor a
    // listener. Waking comes before PreLoad, and base is read before a bolt can do damage.
    void Start() {
        Wake();
        caster->heroCon->PreLoad(*caster, HeroID::Robin);
        for (UnitController* t : targets) {
            base.push_back(t->Health());
            t->onDamageTaken.Add([this, t] { struck.push_back(t); });
        }
    }
    // The bolt starts one unit above the caster and destroys itself when done, so a caller that
    // looks at it later must hold it in an engine::Ref.
    LightningJumper* Cast(int jumps) {
        auto* bolt = engine::GameObject::Create("Bolt");
        bolt->transform().SetPosition({0, 1, 0});
        auto* j = bolt->AddComponent<LightningJumper>();
        j->startjump(*caster->heroCon, jumps);
        return j;
    }
    UnitController* caster = nullptr;
    CombatProfile* chaser = nullptr;
    std::vector<UnitController*> targets;
    std::vector<float> base;
    std::vector<UnitController*> struck;
};

TEST_F(ChainLightning, ABoltAlternatesBetweenTwoEnemiesUntilItsStrikesAreSpent) {
    targets = {Target({0, 0, 3}), Target({2, 0, 3})};
    Start();
    engine::Ref<LightningJumper> bolt(Cast(3));
    Advance(2.0f);
    EXPECT_THAT(struck, ::testing::ElementsAre(targets[0], targets[1], targets[0]));
    EXPECT_FALSE(bolt) << "the bolt is gone after its last strike";
    // With strikes on 0, 1 and 0 again, the first target takes two of the three.
    EXPECT_FLOAT_EQ(targets[0]->Health(), base[0] - 2 * LightningJumper::kStructureDamage);
}

TEST_F(ChainLightning, ABoltWithOneEnemyInReachStrikesItOnceAndEnds) {
    targets = {Target({0, 0, 3})};
    Start();
    Cast(4);
    Advance(2.0f);
    // Four strikes were allowed, but there is no second enemy to jump to and the bolt does not hit
    // the same one twice running.
    EXPECT_EQ(struck.size(), 1u);
}

TEST_F(ChainLightning, AStrikeDealsAFixedAmountByWhatItHits) {
    AddGround();
    UnitSpec heroSpec = Mobile(chaser, kNone);
    heroSpec.hero = true;
    UnitController* minionUnit = Unit(red, {0, 0, 3}, Mobile(chaser, kNone));
    UnitController* structure = Unit(red, {20, 0, 20}, Structure(chaser, kNone));
    UnitController* enemyHero = Unit(red, {-20, 0, 20}, heroSpec);
    // targets is empty here, so this wakes and prepares the hero without recording strikes.
    Start();
    for (auto [target, damage] : {std::pair{minionUnit, LightningJumper::kUnitDamage},
                                  std::pair{structure, LightningJumper::kStructureDamage},
                                  std::pair{enemyHero, LightningJumper::kHeroDamage}}) {
        // One victim stands 3 units ahead while the other two wait at 40, so the single strike can
        // land on just one kind of unit. The 10000 health keeps them alive across the rounds.
        for (UnitController* u : {minionUnit, structure, enemyHero})
            u->transform().SetPosition(u == target ? engine::Vector3(0, 0, 3) : engine::Vector3(0, 0, 40));
        float before = target->Health();
        Cast(1);
        Advance(1.0f);
        EXPECT_FLOAT_EQ(before - target->Health(), damage) << target->gameObject().name;
    }
}

TEST_F(ChainLightning, ABoltWhoseTargetDiesInFlightStrikesNobody) {
    targets = {Target({0, 0, 20})};
    // The target stands 20 away, so the range is raised to 25 to let the bolt set out; the
    // distance also leaves time to change the target in flight.
    caster->combatProfile->baseAttackRange = 25.0f;
    Start();
    engine::Ref<LightningJumper> bolt(Cast(3));
    Frames(2);
    // Clearing the flag directly marks the target dead without a damage event, so struck stays
    // empty unless the bolt hits.
    targets[0]->isAlive = false;
    Advance(1.0f);
    EXPECT_TRUE(struck.empty());
    EXPECT_FALSE(bolt);
}

TEST_F(ChainLightning, TheControllerCastsOnlyWithTheUpgrade) {
    targets = {Target({0, 0, 3})};
    auto* controller = caster->gameObject().AddComponent<LightningController>();
    controller->lightning = engine::PrefabRef::Load("templates/abilities/lightning_bolt.json");
    Start();
    for (int i = 0; i < 40; ++i) controller->ShootLightning(*caster->heroCon);
    Advance(1.0f);
    EXPECT_TRUE(struck.empty());
    controller->startjumping(*caster->heroCon);
    EXPECT_FLOAT_EQ(controller->elapsedTime, controller->cooldowntime);
    caster->heroCon->GetTrackOfUpgrade(UpgradeType::ChainLightning)->level = 1;
    // With one enemy each bolt strikes once, so 40 calls at 45 in 100 give about 18 strikes. The
    // wide bounds below tolerate an unlucky draw yet still show that some calls cast and some do
    // not.
    for (int i = 0; i < 40; ++i) controller->ShootLightning(*caster->heroCon);
    Advance(1.0f);
    EXPECT_GT(struck.size(), 5u) << "about 45 in 100 hits cast a bolt";
    EXPECT_LT(struck.size(), 40u);
}

}  // namespace
