/*
 * Checks how a unit chooses which stance to run. Probe stances with fixed priorities are added to
 * a unit before it wakes; a test then switches their wish to run on or off, steps frames, and
 * reads which stance is current and which ids were passed to it. Execution ids count up from 0,
 * and a stop forced from outside arrives as -1.
 */
#include <gmock/gmock.h>

#include "engine/core/Fields.h"
#include "game/Battle.h"

// A stance whose wish to run is set by the test.
class ProbeStance : public Stance {
public:
    // Stays as set, so a stance that finishes can start again on a later frame.
    bool can = false;
    std::vector<int> executed;
    std::vector<int> finished;
    bool CanBeExecuted() override { return can; }
    void OnExecute(int id) override { executed.push_back(id); }
    void OnFinish(int id) override {
        finished.push_back(id);
        // Records whether the unit was already free when the finish callback ran.
        sawIdleUnit = !unit->IsBusy();
    }
    bool sawIdleUnit = false;
};
ENGINE_COMPONENT(ProbeStance);

namespace {

class StanceArbitration : public Battle {
protected:
    void SetUp() override {
        Battle::SetUp();
        // Built with no stances of its own, so the probes are the whole list.
        unit = Unit(blue, {0, 0, 0}, Structure(MakeProfile("Probe", 100, 1), kNone));
        high = Add(30);
        mid = Add(20);
        low = Add(10);
        off = Add(0);
    }
    // Called before Wake, after which unit->stances holds the probes in order.
    ProbeStance* Add(int priority) {
        auto* s = unit->commandsKeeper->AddComponent<ProbeStance>();
        s->basePriority = priority;
        return s;
    }
    UnitController* unit = nullptr;
    ProbeStance *high = nullptr, *mid = nullptr, *low = nullptr, *off = nullptr;
};

TEST_F(StanceArbitration, StancesAreSortedByDescendingPriority) {
    Wake();
    ASSERT_EQ(unit->stances.size(), 4u);
    EXPECT_EQ(unit->stances[0].get(), high);
    EXPECT_EQ(unit->stances[3].get(), off);
}

TEST_F(StanceArbitration, NothingStartsOutsidePlay) {
    low->can = true;
    Wake();
    Frames(3);
    EXPECT_THAT(low->executed, ::testing::IsEmpty());
    Play();
    Frames(1);
    EXPECT_THAT(low->executed, ::testing::ElementsAre(0));
}

TEST_F(StanceArbitration, TheBestRunnableStanceStartsAndOnlyAStrictlyHigherOneReplacesIt) {
    Wake();
    Play();
    low->can = true;
    mid->can = false;
    off->can = true;
    Frames(1);
    EXPECT_EQ(unit->currentStance.get(), low);
    auto* twin = low;  // an equal priority never replaces
    (void)twin;
    mid->can = true;
    Frames(1);
    EXPECT_EQ(unit->currentStance.get(), mid);
    // The replaced stance is finished with -1, not with the id it was started with.
    EXPECT_THAT(low->finished, ::testing::ElementsAre(-1));
    EXPECT_TRUE(low->sawIdleUnit);
    low->can = true;
    Frames(2);
    EXPECT_EQ(unit->currentStance.get(), mid) << "a lower stance waits";
    EXPECT_THAT(off->executed, ::testing::IsEmpty()) << "priority 0 never starts";
    EXPECT_THAT(mid->executed, ::testing::ElementsAre(1));
}

TEST_F(StanceArbitration, EqualPrioritiesNeverReplaceEachOther) {
    ProbeStance* other = Add(20);
    Wake();
    Play();
    mid->can = true;
    Frames(1);
    ProbeStance* running = static_cast<ProbeStance*>(unit->currentStance.get());
    // Either of the two equals may start first, so the test asks which one did and wakes the
    // other.
    ProbeStance* waiting = running == mid ? other : mid;
    waiting->can = true;
    Frames(3);
    EXPECT_EQ(unit->currentStance.get(), running);
    EXPECT_THAT(waiting->executed, ::testing::IsEmpty());
}

TEST_F(StanceArbitration, DoNotDisturbHoldsOffAHigherStanceUntilCleared) {
    Wake();
    Play();
    low->can = true;
    Frames(1);
    low->doNotDisturb = true;
    high->can = true;
    Frames(3);
    EXPECT_EQ(unit->currentStance.get(), low);
    low->doNotDisturb = false;
    Frames(1);
    EXPECT_EQ(unit->currentStance.get(), high);
}

TEST_F(StanceArbitration, AStaleExecutionIdCannotEndANewerExecution) {
    Wake();
    Play();
    low->can = true;
    Frames(1);
    int first = low->currentExecutionID;
    low->Finish(first);
    // The wish to run is still on, so the same stance starts again under a larger id.
    Frames(1);
    ASSERT_EQ(unit->currentStance.get(), low);
    int second = low->currentExecutionID;
    EXPECT_GT(second, first);
    // A late finish from the first run carries the old id and has to be ignored, or it would cut
    // the second run short.
    low->Finish(first);
    EXPECT_TRUE(low->isRunning) << "the old id leaves the new execution running";
    low->Finish(second);
    EXPECT_FALSE(low->isRunning);
}

TEST_F(StanceArbitration, ADeadUnitRefusesExecution) {
    Wake();
    unit->TakeDamage(nullptr, 1000);
    low->Execute(7);
    EXPECT_FALSE(low->isRunning);
    // The id is stored even though the execution is refused.
    EXPECT_EQ(low->currentExecutionID, 7);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Unit is busy or not functional"));
}

TEST_F(StanceArbitration, ReplacingWithLoggingOnWritesStopBeforeExecute) {
    Wake();
    unit->commander->log = true;
    Play();
    low->can = true;
    Frames(1);
    high->can = true;
    // Drops the lines of the first start, leaving those of the replacement.
    log.Clear();
    Frames(1);
    std::vector<std::string> lines;
    for (auto& l : log.Lines())
        if (l.text.find("ProbeStance") != std::string::npos) lines.push_back(l.text);
    // The double hyphen is the separator followed by the id -1. The new stance gets id 1 because
    // the first one used 0.
    EXPECT_THAT(lines, ::testing::ElementsAre("<color=#FF0000>Stopping ProbeStance--1</color>",
                                              "<color=#0000FF>Executing ProbeStance-1</color>"));
}

TEST_F(StanceArbitration, DeathFinishesTheRunningStance) {
    Wake();
    Play();
    low->can = true;
    Frames(1);
    // Death ends the stance at once, without waiting for a frame.
    unit->TakeDamage(nullptr, 1000);
    EXPECT_FALSE(low->isRunning);
    EXPECT_THAT(low->finished, ::testing::ElementsAre(-1));
}

}  // namespace
