#pragma once
#include <cstdint>
#include <functional>

namespace ZELK {

// The wall clock of timed items, in ticks: 100-nanosecond units since midnight of 1 January of year 1,
// in the device's local time. Tests set a clock of their own; it is reset when an Application starts or
// ends. The arithmetic saturates instead of overflowing for stored values far from now.
class TimeManager {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;

    using Clock = std::function<std::int64_t()>;
    // Replaces the device clock (tests, replays); an empty clock restores the device's.
    static void SetClock(Clock clock);

    // The current local date-time in ticks.
    static std::int64_t ticks();
    // ticks >= lastClaimed + period.
    static bool IsItTimeYet(std::int64_t lastClaimed, std::int64_t period);
    // (ticks - lastClaimed) / period, unclamped; a period of 0 or less gives 1 once the time has come, else
    // 0.
    static float ProgressMade(std::int64_t lastClaimed, std::int64_t period);
    // (period - (ticks - lastClaimed)) in seconds; negative once the time has come.
    static float SecondsToNext(std::int64_t lastClaimed, std::int64_t period);

    // The same on a given moment instead of the clock.
    static bool IsItTimeYetAt(std::int64_t now, std::int64_t lastClaimed, std::int64_t period);
    static float ProgressMadeAt(std::int64_t now, std::int64_t lastClaimed, std::int64_t period);
    static float SecondsToNextAt(std::int64_t now, std::int64_t lastClaimed, std::int64_t period);
    // a - b and a + b held at the limits of 64 bits.
    static std::int64_t SaturatingSub(std::int64_t a, std::int64_t b);
    static std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b);

private:
    static const bool resetRegistered_;
};

}  // namespace ZELK
