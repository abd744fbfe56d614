#pragma once
#include <string>

namespace ZELK {

// Durations as the player reads them.
class TimeString {
public:
    // "m:ss": whole minutes (not limited to 59, not padded) and seconds; the time is first held to
    // 0 .. the largest float (NaN counts as 0) and rounded to whole seconds, halves to even.
    // Exact up to 2^53 seconds, the nearest representable minute count beyond.
    static std::string FromSeconds_0toMAX(float seconds);
};

}  // namespace ZELK
