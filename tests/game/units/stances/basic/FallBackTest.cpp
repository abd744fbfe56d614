#include <gtest/gtest.h>

#include <cmath>

#include "game/Battle.h"

namespace {

using engine::Vector3;

class FallingBack : public Battle {
protected:
    void SetUp() override {
        Battle::SetUp();
        AddGround();
        walker = MakeProfile("Walker", 100, 1);
        walker->baseMoveSpeed = 4.0f;
    }
    CombatProfile* walker = nullptr;
};

TEST_F(FallingBack, TheRetreatPointLiesBehindTheClosestLivingStructure) {
    UnitController* tower = Unit(blue, {0, 0, -8}, Structure(MakeProfile("Tower", 100, 1)));
    UnitController* u = Unit(blue, {0, 0, 4}, Mobile(walker, kFall | kMarch));
    Wake();
    FallBack* fall = u->GetStanceOfType<FallBack>();
    fall->SetTargetTowardsSafety();
    EXPECT_NEAR(fall->targetPosition.z, -10.0f, 0.05f);
    tower->TakeDamage(nullptr, 1000);
    fall->SetTargetTowardsSafety();
    EXPECT_NEAR(fall->targetPosition.z, -32.0f, 0.6f) << "behind the castle, on the mesh";
}

TEST_F(FallingBack, WithNoLivingStructureTheRetreatPointStaysWhereItWas) {
    UnitController* u = Unit(blue, {0, 0, 4}, Mobile(walker, kFall | kMarch));
    Wake();
    blue->nexus->TakeDamage(nullptr, 5000);
    FallBack* fall = u->GetStanceOfType<FallBack>();
    fall->SetTargetTowardsSafety();
    EXPECT_EQ(fall->targetPosition, Vector3::zero());
}

TEST_F(FallingBack, SafetyComparesOnlyTheLaneCoordinate) {
    Unit(blue, {0, 0, -8}, Structure(MakeProfile("Tower", 100, 1)));
    UnitController* u = Unit(blue, {10, 0, -9}, Mobile(walker, kFall | kMarch));
    Wake();
    FallBack* fall = u->GetStanceOfType<FallBack>();
    fall->SetTargetTowardsSafety();
    EXPECT_TRUE(fall->IsInSafety()) << "far to the side but level with the retreat point";
    u->threatDetector->threatLevel = ThreatLevel::Critical;
    EXPECT_FALSE(fall->CanBeExecuted());
}

TEST_F(FallingBack, ACriticallyWoundedMinionFallsBackBehindItsTowerAndStopsThere) {
    Unit(blue, {0, 0, -8}, Structure(MakeProfile("Tower", 100, 1)));
    UnitController* u = Unit(blue, {1, 0, 2}, Mobile(walker, kFall | kMarch));
    Wake();
    u->healthCon->SetHealth(10);
    Play();
    Advance(1.1f);
    FallBack* fall = u->GetStanceOfType<FallBack>();
    EXPECT_EQ(u->threatDetector->threatLevel, ThreatLevel::Critical);
    EXPECT_TRUE(fall->isRunning);
    Advance(6.0f);
    EXPECT_LT(std::fabs(u->transform().position().z + 10.0f), FallBack::safetyRadius);
}

}  // namespace
