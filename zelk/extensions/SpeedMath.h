#pragma once
#include <cstdint>

namespace ZELK {

// Square roots by bit tricks on the float's layout: rough, but without a division or a library call.
class SpeedMath {
public:
    // Halves the exponent through the integer form: about √val (4 gives 2, 2 gives 1.5). [val >= 0]
    static float Sqrt(float val);
    // The classic fast inverse square root with one Newton step: about 1/√x. [x > 0]
    static float SqrtGPT(float x);

    // One 32-bit cell read both as a float and as an integer.
    union FloatIntUnion {
        float f;
        std::int32_t i;
    };
};

}  // namespace ZELK
