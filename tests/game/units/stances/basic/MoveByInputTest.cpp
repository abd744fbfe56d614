#include <gtest/gtest.h>

#include "engine/core/Fields.h"
#include "game/Battle.h"
#include "game/core/Platform.h"
#include "game/units/controllers/IPositionInput.h"
#include "game/units/stances/basic/MoveByInput.h"

namespace {

// An input source that a test steers by hand.
class ScriptedInput : public engine::Component, public IPositionInput {
public:
    bool inputting = false;
    engine::Vector3 point;
    UnitController* target = nullptr;
    AutoAttack* attack = nullptr;
    template <class V>
    void Fields(V&) {}
    bool IsInputting() const override { return inputting; }
    engine::Vector3 Position() const override { return point; }
    void SetPosition(engine::Vector3 p) override { point = p; }
    AutoAttack* attackControl() const override { return attack; }
    UnitController* TargetUnit() const override { return target; }
};

class InputMovement : public Battle {
protected:
    void SetUp() override {
        Battle::SetUp();
        AddGround();
        profile = MakeProfile("Hero", 300, 0);
        profile->baseMoveSpeed = 4.0f;
        profile->baseAttackRange = 5.0f;
        hero = Unit(blue, {0, 0, -10}, Mobile(profile));
        input = hero->gameObject().AddComponent<ScriptedInput>();
        move = hero->commandsKeeper->AddComponent<MoveByInput>();
        move->basePriority = 40;
        Wake();
        input->attack = hero->GetStanceOfType<AutoAttack>();
        input->point = hero->transform().position();
        Play();
        Frames(2);
    }
    engine::Vector3 At() const { return hero->transform().position(); }
    CombatProfile* profile = nullptr;
    UnitController* hero = nullptr;
    ScriptedInput* input = nullptr;
    MoveByInput* move = nullptr;
};

TEST_F(InputMovement, ATouchCloserThanTheThresholdStartsNoMove) {
    struct Case {
        float offset;
        bool moves;
    };
    for (Case c : {Case{0.1f, false}, Case{0.2f, true}}) {
        input->inputting = true;
        input->point = At() + engine::Vector3(c.offset, 0, 0);
        EXPECT_EQ(move->CanBeExecuted(), c.moves) << c.offset;
    }
    input->inputting = false;
    EXPECT_FALSE(move->CanBeExecuted()) << "nothing moves while the player is not steering";
}

TEST_F(InputMovement, TheHeroWalksToThePointAndThePointIsResetToWhereItStops) {
    engine::Vector3 goal = At() + engine::Vector3(0, 0, 6);
    input->inputting = true;
    input->point = goal;
    Advance(0.5f);
    EXPECT_TRUE(move->isRunning);
    input->inputting = false;
    Advance(3.0f);
    EXPECT_FALSE(move->isRunning);
    EXPECT_LT(engine::Vector3::Distance(At(), goal), 0.6f);
    EXPECT_LT(engine::Vector3::Distance(input->point, At()), 0.6f)
        << "the point was reset to where the move ended";
    EXPECT_FALSE(move->CanBeExecuted());
}

TEST_F(InputMovement, WithATargetPickedTheMoveEndsWithinAttackRangeOfThePoint) {
    UnitController* enemy = Unit(red, {0, 0, 10}, Structure(MakeProfile("Dummy", 100, 0)));
    input->target = enemy;
    input->inputting = true;
    input->point = At() + engine::Vector3(0, 0, 4.5f);
    EXPECT_FALSE(move->CanBeExecuted()) << "the point is within attack range already";
    input->point = At() + engine::Vector3(0, 0, 12);
    engine::Vector3 start = At();
    Advance(3.0f);
    EXPECT_FALSE(move->isRunning);
    EXPECT_NEAR(engine::Vector3::Distance(At(), start + engine::Vector3(0, 0, 12)), 5.0f, 0.6f);
}

TEST_F(InputMovement, AHeroThatCannotMoveStopsTryingAfterTheGracePeriod) {
    input->inputting = true;
    input->point = At() + engine::Vector3(0, 0, 8);
    Frames(2);
    ASSERT_TRUE(move->isRunning);
    input->inputting = false;
    platform::AgentSetStopped(*hero->agent, true);  // held in place, as against a wall
    Advance(0.3f);
    EXPECT_TRUE(move->isRunning) << "no stall test within the grace period";
    Advance(0.2f);
    EXPECT_FALSE(move->isRunning);
    EXPECT_LT(engine::Vector3::Distance(input->point, At()), 0.01f);
}

}  // namespace

ENGINE_COMPONENT(ScriptedInput);
