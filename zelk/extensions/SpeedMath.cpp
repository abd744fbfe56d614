#include "zelk/extensions/SpeedMath.h"

#include <bit>

namespace ZELK {

float SpeedMath::Sqrt(float val) {
    std::int32_t i = std::bit_cast<std::int32_t>(val);
    i = (i >> 1) + 0x1FC00000;  // arithmetic shift: the sign is kept
    return std::bit_cast<float>(i);
}

float SpeedMath::SqrtGPT(float x) {
    std::int32_t i = 0x5F375A86 - (std::bit_cast<std::int32_t>(x) >> 1);
    float y = std::bit_cast<float>(i);
    return y * (1.5f - 0.5f * x * y * y);
}

}  // namespace ZELK
