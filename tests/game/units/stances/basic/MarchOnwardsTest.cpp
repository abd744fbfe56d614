#include <gmock/gmock.h>

#include "game/Battle.h"

namespace {

using engine::Vector3;

class LaneMovement : public Battle {
protected:
    void SetUp() override {
        Battle::SetUp();
        AddGround();
        walker = MakeProfile("Walker", 100, 1);
        walker->baseMoveSpeed = 4.0f;
    }
    CombatProfile* walker = nullptr;
};

TEST_F(LaneMovement, AStrayMinionFirstStepsBackTowardsTheLaneThenMarchesOn) {
    UnitController* u = Unit(blue, {6, 0, -20}, Mobile(walker, kMarch));
    Wake();
    Play();
    Frames(1);
    MarchOnwards* march = u->GetStanceOfType<MarchOnwards>();
    ASSERT_TRUE(march->isRunning);
    EXPECT_NEAR(march->targetPosition.x, 4.5f, 2e-3f) << "1.5 straight towards the line";
    EXPECT_NEAR(march->targetPosition.z, -20.0f, 2e-3f);
    int firstRun = march->currentExecutionID;
    Advance(1.0f);
    EXPECT_GT(march->currentExecutionID, firstRun) << "the short step finished and the march began again";
    EXPECT_GT(march->targetPosition.z, 20.0f) << "now towards the enemy castle";
    EXPECT_LT(u->transform().position().x, 5.6f);
}

TEST_F(LaneMovement, AMinionWithinTheDeviationLimitMarchesStraightOn) {
    UnitController* u = Unit(blue, {4.99f, 0, -20}, Mobile(walker, kMarch));
    Wake();
    MarchOnwards* march = u->GetStanceOfType<MarchOnwards>();
    EXPECT_LE(march->GetOffPathDistance(blue->nexusToNexusRay), 5.0f)
        << "the agent stands a little above the ground";
    Play();
    Frames(1);
    EXPECT_GT(march->targetPosition.z, 20.0f);
    engine::NavMeshHit hit;
    ASSERT_TRUE(engine::NavMesh::SamplePosition({0, 0, 30}, hit, 100, engine::NavMesh::AllAreas));
    EXPECT_LT(engine::Vector3::Distance(march->targetPosition, hit.position), 1e-3f)
        << "the nearest mesh point";
}

TEST_F(LaneMovement, AMarchLogsItsTargetInCyanWhenAsked) {
    UnitController* u = Unit(blue, {0, 0, -20}, Mobile(walker, kMarch));
    Wake();
    u->commander->log = true;
    Play();
    Frames(1);
    bool found = false;
    for (auto& l : log.Lines())
        found |= l.text.rfind("<color=#00FFFF>target pos for marching set to ", 0) == 0 &&
                 l.text.find(" __ fromNV</color>") != std::string::npos;
    EXPECT_TRUE(found);
}

TEST_F(LaneMovement, HeroesUnderHighThreatDoNotMarch) {
    UnitSpec spec = Mobile(walker, kMarch);
    spec.hero = true;
    UnitController* u = Unit(blue, {0, 0, 0}, spec);
    Wake();
    MarchOnwards* march = u->GetStanceOfType<MarchOnwards>();
    u->threatDetector->threatLevel = ThreatLevel::Medium;
    EXPECT_TRUE(march->CanBeExecuted());
    u->threatDetector->threatLevel = ThreatLevel::High;
    EXPECT_FALSE(march->CanBeExecuted());
}

}  // namespace
