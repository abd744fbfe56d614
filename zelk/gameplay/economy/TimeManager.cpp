/*
 * Answers whether a period has passed since a stored tick count, how much of it has passed and how
 * long is left. The functions ending in At do the arithmetic on a given moment; their namesakes
 * read ticks() once and pass it on. Differences and sums are formed in 128 bits, because stored
 * values and periods may lie at the limits of 64.
 */
#include "zelk/gameplay/economy/TimeManager.h"

#include <limits>

#include "engine/core/Application.h"
#include "zelk/gameplay/utility/DateTime.h"

namespace ZELK {

namespace {
// A function-local static is built on first call, so the clock can be used during static
// initialisation in other files.
TimeManager::Clock& CurrentClock() {
    static TimeManager::Clock clock;
    return clock;
}
using Wide = __int128;
std::int64_t Clamp64(Wide v) {
    constexpr Wide lo = std::numeric_limits<std::int64_t>::min();
    constexpr Wide hi = std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(v < lo ? lo : v > hi ? hi : v);
}
}  // namespace

const bool TimeManager::resetRegistered_ = [] {
    // An empty function makes ticks() read the device clock again.
    engine::Application::AddResetHook([] { CurrentClock() = nullptr; });
    return true;
}();

void TimeManager::SetClock(Clock clock) { CurrentClock() = std::move(clock); }

std::int64_t TimeManager::ticks() { return CurrentClock() ? CurrentClock()() : DateTime::Now().ticks; }

std::int64_t TimeManager::SaturatingSub(std::int64_t a, std::int64_t b) { return Clamp64(Wide(a) - Wide(b)); }
std::int64_t TimeManager::SaturatingAdd(std::int64_t a, std::int64_t b) { return Clamp64(Wide(a) + Wide(b)); }

bool TimeManager::IsItTimeYetAt(std::int64_t now, std::int64_t lastClaimed, std::int64_t period) {
    // In 64 bits the sum could overflow for a period at the upper limit, which is undefined for
    // signed integers.
    return Wide(now) >= Wide(lastClaimed) + Wide(period);
}

float TimeManager::ProgressMadeAt(std::int64_t now, std::int64_t lastClaimed, std::int64_t period) {
    // Keeps a period of 0 from dividing by zero.
    if (period <= 0) return IsItTimeYetAt(now, lastClaimed, period) ? 1.0f : 0.0f;
    // 30 s into a period of 120 s gives 0.25; a moment before lastClaimed gives a negative value.
    return static_cast<float>(Wide(now) - Wide(lastClaimed)) / static_cast<float>(period);
}

float TimeManager::SecondsToNextAt(std::int64_t now, std::int64_t lastClaimed, std::int64_t period) {
    // 30 s into a period of 120 s leaves 90.
    return static_cast<float>(Wide(period) - (Wide(now) - Wide(lastClaimed))) /
           static_cast<float>(TicksPerSecond);
}

bool TimeManager::IsItTimeYet(std::int64_t lastClaimed, std::int64_t period) {
    return IsItTimeYetAt(ticks(), lastClaimed, period);
}
float TimeManager::ProgressMade(std::int64_t lastClaimed, std::int64_t period) {
    return ProgressMadeAt(ticks(), lastClaimed, period);
}
float TimeManager::SecondsToNext(std::int64_t lastClaimed, std::int64_t period) {
    return SecondsToNextAt(ticks(), lastClaimed, period);
}

}  // namespace ZELK
