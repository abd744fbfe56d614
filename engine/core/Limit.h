#pragma once
#include <string>

namespace engine {

// The valid range of a number that a data file sets, declared next to the field it limits:
//     v("spawnPerWave", spawnPerWave, engine::Limit(1, 100));
// On a list field it limits the number of entries; on a vector or colour, each component. Both bounds
// are included, except the lower one of Limit::Above.
struct Limit {
    double min;
    double max;
    bool minExcluded = false;

    constexpr Limit(double lo, double hi) : min(lo), max(hi) {}
    // Above `lo` (not equal to it) and at most `hi`: for sizes and rates that must not be zero.
    static constexpr Limit Above(double lo, double hi) {
        Limit l(lo, hi);
        l.minExcluded = true;
        return l;
    }
    constexpr bool Contains(double v) const { return (minExcluded ? v > min : v >= min) && v <= max; }
    // "from 1 to 100", "above 0 and at most 100000": completes "must be ..." or "needs ... entries".
    std::string Describe() const;
};

}  // namespace engine
