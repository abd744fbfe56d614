#pragma once
#include "engine/core/Enum.h"

namespace ZELK {

// A colour channel of a pixel.
enum class TexChannel : int { R = 0, G = 1, B = 2, A = 3 };

}  // namespace ZELK

ENGINE_ENUM(ZELK::TexChannel, {"R", ZELK::TexChannel::R}, {"G", ZELK::TexChannel::G},
            {"B", ZELK::TexChannel::B}, {"A", ZELK::TexChannel::A});
