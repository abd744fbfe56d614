#pragma once
#include <compare>
#include <cstdint>

namespace ZELK {

// A calendar date-time as a tick count: 100-nanosecond units since midnight of 1 January of year 1.
struct DateTime {
    std::int64_t ticks = 0;

    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    // 1970-01-01 00:00:00 in ticks.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    static DateTime FromTicks(std::int64_t t) { return DateTime{t}; }
    static DateTime UtcNow();
    // The wall clock of the device's time zone.
    static DateTime Now();

    bool operator==(const DateTime&) const = default;
    auto operator<=>(const DateTime&) const = default;
};

}  // namespace ZELK
