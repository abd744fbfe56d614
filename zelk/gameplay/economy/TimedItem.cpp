/*
 * Measures the wait since a stored last claim and corrects it when the clock goes backwards. The
 * queries and ClaimAndReset first call Now(), which compares the clock with the latest reading
 * seen and may rewrite the last claim; only then do they read Last() and let TimeManager do the
 * arithmetic. The latest reading lives in seen_ and, for items built with a key, also in the
 * store, so a move back between sessions is noticed too.
 */
#include "zelk/gameplay/economy/TimedItem.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "zelk/gameplay/economy/TimeManager.h"
#include "zelk/gameplay/economy/TimeString.h"

namespace ZELK {

namespace {
// Seconds in ticks, figured in 32-bit float as the stored form has always been, held at the limits.
std::int64_t SecondsToTicks(float seconds) {
    float t = seconds * static_cast<float>(TimeManager::TicksPerSecond);
    constexpr float limit = 9.2233720e18f;  // 2^63 as a float
    // 2^63 is one more than the largest 64-bit value, so equality must be caught as well;
    // converting it would be undefined.
    if (std::isnan(t) || t >= limit) return std::numeric_limits<std::int64_t>::max();
    if (t <= -limit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(t);
}
}  // namespace

TimedItem::TimedItem(std::string key, float period_sec, std::int64_t initial_value)
    : timer_key(std::move(key)), period_seconds(period_sec) {
    lastClaimed = std::make_unique<HardData<std::int64_t>>(timer_key, initial_value);
    std::int64_t now = TimeManager::ticks();
    // With nothing stored yet the current time is the starting value, so a new item sees no move
    // back.
    latestSeen_ = std::make_unique<HardData<std::int64_t>>(timer_key + "_LATEST_SEEN", now);
    // Loads the stored reading rather than the current time, so that the first Now() can notice a
    // clock set back since the last session.
    seen_ = latestSeen_->value();
    seenKnown_ = true;
}

std::int64_t TimedItem::periodTicks() const { return SecondsToTicks(period_seconds); }

std::int64_t TimedItem::Last() const {
    assert(lastClaimed && "a TimedItem needs lastClaimed before use");
    return lastClaimed->value();
}

std::int64_t TimedItem::Now() {
    std::int64_t now = TimeManager::ticks();
    if (seenKnown_ && now < seen_) {
        // With a last claim at 100, a latest reading of 160 and a clock now at 130, the claim
        // moves to 70: 60 ticks waited before and after. This needs the old seen_, so it comes
        // before the update below.
        lastClaimed->SetValue(TimeManager::SaturatingSub(Last(), seen_ - now));
        seen_ = now;
        // Stored at once, or a restart would find the old reading and take the same move out
        // twice.
        if (latestSeen_) latestSeen_->SetValue(now);
        return now;
    }
    seen_ = now;
    seenKnown_ = true;
    // Limits writes to the store, as callers poll often; seen_ is still updated on each call.
    if (latestSeen_ && TimeManager::SaturatingSub(now, latestSeen_->value()) >= kSeenWriteInterval)
        latestSeen_->SetValue(now);
    return now;
}

bool TimedItem::IsReadyToClaim() {
    // Must run before Last(), since it may move the last claim.
    std::int64_t now = Now();
    return TimeManager::IsItTimeYetAt(now, Last(), periodTicks());
}

float TimedItem::TimeRemaining_Seconds() {
    std::int64_t now = Now();
    return TimeManager::SecondsToNextAt(now, Last(), periodTicks());
}

std::string TimedItem::TimeRemaining_String() {
    return TimeString::FromSeconds_0toMAX(TimeRemaining_Seconds());
}

float TimedItem::ProgressMade() {
    std::int64_t now = Now();
    return TimeManager::ProgressMadeAt(now, Last(), periodTicks());
}

float TimedItem::ClaimAndReset() {
    std::int64_t now = Now();
    // Worked out before the claim is overwritten, which would make it 0.
    float progress = TimeManager::ProgressMadeAt(now, Last(), periodTicks());
    lastClaimed->SetValue(now);
    // Stored together with the claim, whatever the write interval, so that a later move back is
    // measured from a reading no older than the claim.
    if (latestSeen_) latestSeen_->SetValue(now);
    return std::clamp(progress, 0.0f, 1.0f);
}

void TimedItem::SendBackStartTimeBy(float seconds) {
    assert(lastClaimed && "a TimedItem needs lastClaimed before use");
    // Saturates, so a huge speed-up stops at the lower limit instead of wrapping into the future.
    lastClaimed->SetValue(TimeManager::SaturatingSub(Last(), SecondsToTicks(seconds)));
}

}  // namespace ZELK
