/*
 * Tests items that become claimable one period after their last claim, with time measured in
 * 64-bit ticks. The fixture supplies the clock: TimeManager reads now through a callback, so a
 * test moves time by changing that one number. Items keep their last claim in PlayerPrefs under
 * their own name, which lets a new item resume after a restart. The later tests turn the clock
 * back or push periods and claims to the ends of the tick range.
 */
#include <gmock/gmock.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/storage/PlayerPrefs.h"
#include "support/EngineTest.h"
#include "zelk/gameplay/economy/TimeManager.h"
#include "zelk/gameplay/economy/TimedItem.h"

using namespace engine;
using ZELK::TimedItem;
using ZELK::TimeManager;

namespace {
constexpr std::int64_t kSecond = TimeManager::TicksPerSecond;
// 2025-01-01 in ticks, far from the limits.
constexpr std::int64_t kStart = 638712864000000000LL;

class TimedItems : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseTestClock();
    }
    void UseTestClock() {
        // The callback captures the fixture and reads now at each call, so a change to now takes
        // effect at once with no need to set the clock again.
        TimeManager::SetClock([this] { return now; });
    }
    // Hides the base method in order to install the test clock again afterwards, so that items
    // made after the restart still read now.
    void Restart() {
        EngineTest::Restart();
        UseTestClock();
    }
    // The product is formed as a double and cut to whole ticks, so fractions of a second work too.
    void Pass(double seconds) { now += static_cast<std::int64_t>(seconds * kSecond); }
    std::int64_t now = kStart;
};
}  // namespace

TEST_F(TimedItems, TheClockCanBeSetAndIsTheDevicesOtherwise) {
    EXPECT_EQ(TimeManager::ticks(), kStart);
    TimeManager::SetClock(nullptr);
    std::int64_t device = TimeManager::ticks();
    // 3650 * 86400 is 315,360,000, which still fits an int before kSecond widens the product to 64
    // bits.
    EXPECT_GT(device, kStart - 3650 * 86400 * kSecond) << "the device's local date-time";
    EXPECT_TRUE(TimeManager::IsItTimeYet(device - 10 * kSecond, 5 * kSecond));
}

TEST_F(TimedItems, ProgressRunsFromTheLastClaimThroughOnePeriod) {
    TimedItem item("chest", 60, now);
    EXPECT_FALSE(item.IsReadyToClaim());
    EXPECT_FLOAT_EQ(item.ProgressMade(), 0);
    EXPECT_FLOAT_EQ(item.TimeRemaining_Seconds(), 60);
    EXPECT_EQ(item.TimeRemaining_String(), "1:00");
    Pass(15);
    EXPECT_FLOAT_EQ(item.ProgressMade(), 0.25f);
    EXPECT_EQ(item.TimeRemaining_String(), "0:45");
    Pass(45);
    EXPECT_TRUE(item.IsReadyToClaim());
    EXPECT_FLOAT_EQ(item.ProgressMade(), 1);
    Pass(30);
    EXPECT_FLOAT_EQ(item.ProgressMade(), 1.5f) << "not clamped when overdue";
    EXPECT_FLOAT_EQ(item.TimeRemaining_Seconds(), -30);
    EXPECT_EQ(item.TimeRemaining_String(), "0:00");
    // Progress stands at 90 / 60 = 1.5, but a claim pays at most 1. The new period starts at now,
    // so the 30 seconds overdue are not carried over.
    EXPECT_FLOAT_EQ(item.ClaimAndReset(), 1);
    EXPECT_FALSE(item.IsReadyToClaim());
    EXPECT_EQ(item.lastClaimed->value(), now);
    EXPECT_EQ(PlayerPrefs::GetString("chest"), std::to_string(now));
}

TEST_F(TimedItems, AStoredLastClaimWinsOverTheInitialValueAndSurvivesARestart) {
    {
        TimedItem item("chest", 100, now);
        Pass(40);
    }
    Restart();
    // The initial value offered here is 40 seconds later than the stored claim. If it were taken,
    // progress would be 0 instead of 40 / 100.
    TimedItem again("chest", 100, now);
    EXPECT_EQ(again.lastClaimed->value(), kStart);
    EXPECT_FLOAT_EQ(again.ProgressMade(), 0.4f);
}

TEST_F(TimedItems, AnEarlyClaimReturnsThePartMadeAndAClaimInTheFutureReturnsNothing) {
    TimedItem item("chest", 100, now);
    Pass(25);
    EXPECT_FLOAT_EQ(item.ClaimAndReset(), 0.25f);
    TimedItem pushed("later", 100, now + 50 * kSecond);
    EXPECT_FLOAT_EQ(pushed.ProgressMade(), -0.5f);
    // Progress is -50 / 100 here, and a claim raises it to 0 so that nobody is charged for
    // claiming.
    EXPECT_FLOAT_EQ(pushed.ClaimAndReset(), 0);
}

TEST_F(TimedItems, SendingBackTheStartSpeedsUpOrDelaysTheNextClaim) {
    TimedItem item("chest", 120, now);
    item.SendBackStartTimeBy(120);
    EXPECT_TRUE(item.IsReadyToClaim()) << "a whole period sent back makes a fresh claim ready at once";
    item.ClaimAndReset();
    // A negative amount moves the start forward, so the wait becomes 120 + 30 = 150 seconds.
    item.SendBackStartTimeBy(-30);
    EXPECT_FLOAT_EQ(item.TimeRemaining_Seconds(), 150);
    EXPECT_EQ(item.TimeRemaining_String(), "2:30");
}

TEST_F(TimedItems, MovingTheClockBackNeitherDelaysTheItemNorMakesItReadySooner) {
    TimedItem item("chest", 600, now);
    Pass(200);
    EXPECT_FLOAT_EQ(item.TimeRemaining_Seconds(), 400);
    now -= 86400 * kSecond;  // the player set the device a day back
    EXPECT_FLOAT_EQ(item.TimeRemaining_Seconds(), 400);
    EXPECT_FLOAT_EQ(item.ProgressMade(), 200.0f / 600.0f);
    // The clock now reads almost a day before the item was made, so subtracting the stored claim
    // would give a negative age. Readiness has to come from the 200 + 400 seconds that were seen
    // to pass.
    Pass(400);
    EXPECT_TRUE(item.IsReadyToClaim());
    now += 86400 * kSecond;  // and forward again: time passing, as far as anyone can tell
    EXPECT_TRUE(item.IsReadyToClaim());
}

TEST_F(TimedItems, AClockMovedBackWhileTheGameWasClosedKeepsTheTimeWaitedUntilTheLastWrite) {
    {
        TimedItem item("chest", 600, now);
        Pass(300);
        // Pass merely changes now; this call is what reads the clock at 300 seconds.
        EXPECT_FLOAT_EQ(item.TimeRemaining_Seconds(), 300) << "the latest reading is written once a minute";
    }
    Restart();
    // This puts the clock 55 minutes before the item's start, yet the 300 seconds already waited
    // must still count.
    now -= 3600 * kSecond;
    TimedItem again("chest", 600, now);
    EXPECT_FLOAT_EQ(again.TimeRemaining_Seconds(), 300);
    EXPECT_GE(again.ProgressMade(), 0);
}

TEST_F(TimedItems, PeriodsBeyondTheTickRangeNeverComeRound) {
    for (float period :
         {1e30f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        // The name is the same in every round, so the second and third items resume from the claim
        // stored by the first.
        TimedItem item("huge", period, now);
        // NaN has no place in the range and is treated like a period that is too long, so it
        // cannot make an item ready.
        EXPECT_EQ(item.periodTicks(), std::numeric_limits<std::int64_t>::max()) << period;
        Pass(1e9);
        EXPECT_FALSE(item.IsReadyToClaim()) << period;
        EXPECT_GE(item.ProgressMade(), 0) << period;
    }
    TimedItem negative("negative", -1e30f, now);
    EXPECT_EQ(negative.periodTicks(), std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE(negative.IsReadyToClaim());
    // Subtracting this minimum from a positive now exceeds 64 bits, so a plain difference would
    // overflow where the item must simply be ready.
    TimedItem extreme("extreme", 60, std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE(extreme.IsReadyToClaim())
        << "a stored claim at the very start of the range does not overflow";
}
