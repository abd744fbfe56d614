#include "zelk/gameplay/utility/DateTime.h"

#include <chrono>
#include <ctime>

namespace ZELK {

DateTime DateTime::UtcNow() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto hundredNs =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>>(
            since);
    return DateTime{kUnixEpochTicks + hundredNs.count()};
}

DateTime DateTime::Now() {
    DateTime utc = UtcNow();
    std::time_t seconds = static_cast<std::time_t>((utc.ticks - kUnixEpochTicks) / kTicksPerSecond);
    std::tm local{};
    localtime_r(&seconds, &local);
    return DateTime{utc.ticks + static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond};
}

}  // namespace ZELK
