#pragma once
#include "engine/core/Enum.h"

namespace ZELK {

// How a bar writes its caption.
enum class BarTextStyle { NONE = 0, NUMBER = 1, RATIO = 2, PERCENTAGE = 3 };

}  // namespace ZELK

ENGINE_ENUM(ZELK::BarTextStyle, {"NONE", ZELK::BarTextStyle::NONE}, {"NUMBER", ZELK::BarTextStyle::NUMBER},
            {"RATIO", ZELK::BarTextStyle::RATIO}, {"PERCENTAGE", ZELK::BarTextStyle::PERCENTAGE});
