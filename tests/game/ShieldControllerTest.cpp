/*
 * Follows a hero's shield from upgrade through breaking to recovery. SetUp wires a
 * ShieldController and its visual to the hero before the battle wakes, then preloads the hero and
 * registers an attacker. The tests raise the upgrade, let frames pass so that the controller can
 * act, and hit the hero by hand to see what the shield absorbs.
 */
#include <gtest/gtest.h>

#include "game/Battle.h"
#include "game/ShieldController.h"
#include "game/UpgradeProfile.h"

namespace {

class Shielding : public Battle {
protected:
    void SetUp() override {
        Battle::SetUp();
        UseCatalogue(0.1f, 4);
        UnitSpec spec = Structure(MakeProfile("Hero", 300, 20));
        spec.hero = true;
        hero = Unit(blue, {0, 0, 0}, spec);
        shield = hero->gameObject().AddComponent<ShieldController>();
        viz = engine::GameObject::Create("ShieldViz", &hero->transform());
        viz->SetActive(false);
        shield->ShieldViz = viz;
        hero->heroCon->shieldController = shield;
        attacker = Unit(red, {0, 0, 2}, Structure(MakeProfile("Minion", 100, 10)));
        Wake();
        hero->heroCon->PreLoad(*hero, HeroID::Robin);
        hero->RegisterAttacker(attacker);
    }
    UnitController* hero = nullptr;
    UnitController* attacker = nullptr;
    ShieldController* shield = nullptr;
    engine::GameObject* viz = nullptr;
};

TEST_F(Shielding, TheShieldIsUpTheFrameAfterTheUpgradeAndSwallowsOneWholeHit) {
    hero->heroCon->GetUpgraded(UpgradeType::Shield);
    // The upgrade alone does not raise the shield; the controller does so in its next frame.
    EXPECT_FALSE(shield->Shielded);
    Frames(1);
    EXPECT_TRUE(shield->Shielded);
    EXPECT_TRUE(viz->activeSelf());
    float full = hero->Health();
    hero->TakeDamage(attacker, 50);
    EXPECT_FLOAT_EQ(hero->Health(), full) << "the hit that breaks the shield does no damage";
    EXPECT_FALSE(shield->Shielded);
    EXPECT_FALSE(viz->activeSelf());
    hero->TakeDamage(attacker, 50);
    EXPECT_FLOAT_EQ(hero->Health(), full - 50);
}

TEST_F(Shielding, ABrokenShieldComesBackAfterSixSecondsLessItsLevel) {
    hero->heroCon->GetUpgraded(UpgradeType::Shield);
    Frames(1);
    hero->TakeDamage(attacker, 10);
    // At level 1 the cooldown is 6 - 1 = 5 s, so 4.9 s falls short and 0.2 s more passes it.
    Advance(4.9f);
    EXPECT_FALSE(shield->Shielded);
    Advance(0.2f);
    EXPECT_TRUE(shield->Shielded);
    hero->heroCon->GetUpgraded(UpgradeType::Shield);
    // The second upgrade makes it level 2, hence 6 - 2 = 4 s.
    EXPECT_FLOAT_EQ(shield->cooldowntime(), 4.0f);
}

TEST_F(Shielding, ADeadHeroRaisesNoShield) {
    hero->heroCon->GetUpgraded(UpgradeType::Shield);
    hero->isAlive = false;
    Frames(3);
    EXPECT_FALSE(shield->Shielded);
    // The upgrade is kept through death, so the shield rises in the first frame after the hero
    // lives again.
    hero->isAlive = true;
    Frames(1);
    EXPECT_TRUE(shield->Shielded);
}

}  // namespace
