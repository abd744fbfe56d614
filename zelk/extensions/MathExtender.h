#pragma once
#include <string>

namespace ZELK {

// Ratios and the display of large amounts (1500 shown as 1.50K).
class MathExtender {
public:
    // f1 / range, clamped to 0..1.
    static float ClampRatio(float f1, float range);
    // (range - f1) / range, clamped to 0..1.
    static float ClampInverseRatio(float f1, float range);
    // The value rounded to a coarse step inside its power of 1000.
    static double IdleRounder(double value);
    // "0", "42", "1.50K", "123K", "1.00M", ... with a suffix per power of 1000 up to "Oc".
    static std::string IdleFormatter(double value);
};

}  // namespace ZELK
