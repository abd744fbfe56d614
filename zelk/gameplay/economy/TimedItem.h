#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "zelk/gameplay/utility/HardData.h"

namespace ZELK {

// A reward that becomes claimable a fixed period after its last claim, in wall-clock time across
// restarts. The last claim is a tick count (TimeManager) kept under timer_key; everything else is
// computed from the clock when asked, so callers poll.
//
// A clock moved backwards (the player changed the device's time, or daylight saving ended) leaves
// the time already waited as it was: the item notices the clock reading earlier than the latest it has
// seen and moves its last claim back by the same amount. So moving the clock back neither delays the
// item nor makes it ready sooner, progress never runs backwards, and the time remaining never grows.
// The latest reading is kept under timer_key + "_LATEST_SEEN", written at most once a minute of
// clock time; a move back while the game was closed costs the time waited since that write.
// Moving the clock forwards cannot be told from time passing and counts as waited time.
class TimedItem {
public:
    static constexpr std::int64_t kSeenWriteInterval = 60 * 10'000'000LL;

    // An empty item: it needs lastClaimed before use.
    TimedItem() = default;
    // A stored last claim under `key` wins over `initial_value` [ticks].
    TimedItem(std::string key, float period_sec, std::int64_t initial_value);

    std::string timer_key;
    float period_seconds = 0;  // [s] between two claims
    std::unique_ptr<HardData<std::int64_t>> lastClaimed;

    // period_seconds in ticks, figured in 32-bit float and truncated; held at the 64-bit limits when
    // it leaves them (a NaN period never comes round).
    std::int64_t periodTicks() const;
    bool IsReadyToClaim();
    // [s] until the item is ready; negative once it is.
    float TimeRemaining_Seconds();
    std::string TimeRemaining_String();
    // The part of the period that has passed, unclamped (above 1 once overdue).
    float ProgressMade();

    // Claims now: the period starts again. Returns the progress made at that moment, held to 0 .. 1
    // (callers may give part of a reward for an early claim).
    float ClaimAndReset();
    // Moves the last claim `seconds` earlier (a speed-up); a negative value pushes the next claim away.
    void SendBackStartTimeBy(float seconds);

private:
    // The clock, after taking a move backwards out of the last claim.
    std::int64_t Now();
    std::int64_t Last() const;

    std::unique_ptr<HardData<std::int64_t>> latestSeen_;
    std::int64_t seen_ = 0;
    bool seenKnown_ = false;
};

}  // namespace ZELK
