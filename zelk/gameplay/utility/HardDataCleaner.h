#pragma once

namespace ZELK {

// Wipes the stored values of the common HardData types (int, float, double, text, bool).
class HardDataCleaner {
public:
    static void Clean();
};

}  // namespace ZELK
