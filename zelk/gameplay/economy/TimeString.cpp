/*
 * Turns a number of seconds into minutes and two-digit seconds, staying in double because the
 * largest float has far more minutes than an integer type holds.
 */
#include "zelk/gameplay/economy/TimeString.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace ZELK {

std::string TimeString::FromSeconds_0toMAX(float seconds) {
    float held =
        std::isnan(seconds) ? 0.0f : std::fmin(std::fmax(seconds, 0.0f), std::numeric_limits<float>::max());
    // Rounded before the split, so 119.7 becomes 120 and reads "2:00", never "1:60".
    double whole =
        std::nearbyint(static_cast<double>(held));  // the default rounding mode sends halves to even
    double secs = std::fmod(whole, 60.0);
    double minutes = std::floor(whole / 60.0);
    // The largest float gives 37 digits of minutes, which fit.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, minutes, std::chars_format::fixed, 0);
    std::string out(buf, r.ptr);
    int s = static_cast<int>(secs);
    out += ':';
    out += static_cast<char>('0' + s / 10);
    out += static_cast<char>('0' + s % 10);
    return out;
}

}  // namespace ZELK
