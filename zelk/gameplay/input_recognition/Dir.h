#pragma once

namespace ZELK {

// The direction of a recognised swipe.
enum class Dir : int {
    UP = 0,
    DOWN = 1,
    LEFT = 2,
    RIGHT = 3,
};

}  // namespace ZELK
