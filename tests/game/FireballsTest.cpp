/*
 * Tests the ring of fireballs that a hero gains through upgrades: its layout, the damage it deals
 * and its behaviour over death and respawn. The hero is an immobile unit at the origin with the
 * ring template assigned. Each test wakes the level, calls PreLoad on the hero and then applies
 * FireBall upgrades, after which the ring can be reached through the hero controller.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/SphereCollider.h"
#include "game/Battle.h"
#include "game/Fireballs.h"
#include "game/UpgradeProfile.h"
#include "zelk/extensions/ComponentExtender.h"

namespace {

class FireRing : public Battle {
protected:
    void SetUp() override {
        Battle::SetUp();
        // A limit of 4 leaves room for the three upgrades in a row that the first test applies.
        UseCatalogue(0.1f, 4);
        UnitSpec spec = Structure(MakeProfile("Hero", 300, 25));
        spec.hero = true;
        hero = Unit(blue, {0, 0, 0}, spec);
        hero->heroCon->FireballTemplate = engine::PrefabRef::Load("templates/abilities/fireball_ring.json");
    }
    Fireballs* Ring() { return hero->heroCon->fireballcontroller.get(); }
    // Inactive children are passed over, so only balls in use are counted and not anything the
    // ring keeps switched off.
    std::vector<engine::Transform*> Balls() {
        std::vector<engine::Transform*> out;
        for (engine::Transform* t : Ring()->transform().children())
            if (t->gameObject().activeSelf()) out.push_back(t);
        return out;
    }
    UnitController* hero = nullptr;
};

TEST_F(FireRing, EachUpgradeRebuildsTheRingWithOneBallPerLevelEvenlySpaced) {
    Wake();
    hero->heroCon->PreLoad(*hero, HeroID::Robin);
    hero->heroCon->GetUpgraded(UpgradeType::FireBall);
    hero->heroCon->GetUpgraded(UpgradeType::FireBall);
    ASSERT_NE(Ring(), nullptr);
    EXPECT_EQ(Balls().size(), 2u);
    hero->heroCon->GetUpgraded(UpgradeType::FireBall);
    std::vector<engine::Transform*> balls = Balls();
    ASSERT_EQ(balls.size(), 3u);
    engine::Vector3 centre = Ring()->transform().position();
    for (size_t i = 0; i < balls.size(); ++i) {
        // The modulo pairs the last ball with the first, closing the circle: three balls give
        // three gaps of 360 / 3 = 120 degrees.
        engine::Vector3 a = balls[i]->position() - centre, b = balls[(i + 1) % 3]->position() - centre;
        EXPECT_NEAR(a.magnitude(), Ring()->radius, 1e-3f);
        EXPECT_NEAR(engine::Vector3::Angle(a, b), 120.0f, 0.05f);
        // The hero is blue, so its balls sit on the layer that interacts with red.
        EXPECT_EQ(balls[i]->gameObject().layer, engine::Layers::NameToLayer("RedInteracting"));
        EXPECT_TRUE(balls[i]->gameObject().GetComponent<engine::SphereCollider>()->isTrigger);
    }
    EXPECT_NEAR(centre.y, Ring()->height, 1e-4f);
}

TEST_F(FireRing, ABallHurtsTheEnemyItTouchesWithTheHerosFullDamage) {
    UnitController* victim = Unit(red, {0, 0, 2}, Structure(MakeProfile("Minion", 500, 0)));
    Wake();
    hero->heroCon->PreLoad(*hero, HeroID::Robin);
    hero->heroCon->GetUpgraded(UpgradeType::FireBall);
    float before = victim->Health();
    // 3.7 seconds at 100 degrees a second is 370 degrees, slightly more than a full turn, so the
    // ball reaches the victim wherever it starts.
    Advance(3.7f);  // the ring turns at 100 degrees a second, one ball passes the victim once
    float dealt = before - victim->Health();
    EXPECT_GT(dealt, 0.0f);
    // A remainder of zero means that the loss is a whole number of full hits. The check does not
    // fix how many, so an extra contact near the end of the turn does not fail it.
    EXPECT_FLOAT_EQ(std::fmod(dealt, hero->GetTotalDamage(false)), 0.0f);
}

TEST_F(FireRing, TheRingHidesWhileTheHeroIsDeadAndComesBackAtRespawn) {
    Wake();
    hero->heroCon->PreLoad(*hero, HeroID::Robin);
    hero->heroCon->GetUpgraded(UpgradeType::FireBall);
    Frames(1);
    // Raises the event directly instead of dealing damage, so the test depends only on what
    // listens to the hero's death.
    hero->onDeath.Invoke(hero);
    EXPECT_FALSE(Ring()->gameObject().activeSelf());
    // Moved while the ring is hidden, so x = 5 afterwards shows that the ring is placed anew and
    // does not return to its old spot.
    hero->transform().SetPosition({5, 0, 0});
    hero->heroCon->ReloadHero();
    EXPECT_TRUE(Ring()->gameObject().activeSelf());
    EXPECT_NEAR(Ring()->transform().position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(Ring()->transform().position().y, 1.0f, 1e-4f);
}

}  // namespace
