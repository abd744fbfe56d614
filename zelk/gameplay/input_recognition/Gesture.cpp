#include "zelk/gameplay/input_recognition/Gesture.h"

#include <cmath>

#include "engine/core/Time.h"

namespace ZELK {

Gesture::Gesture(engine::Vector2 startPos_, float maxPixels_)
    : startPos(startPos_), startTime(engine::Time::time()), maxPixels(maxPixels_) {}

bool Gesture::ProcessInputAndReturn_IsReady(engine::Vector2 currentPosition) {
    if (type != GestureType::PROCESSING) return false;
    engine::Vector2 d = currentPosition - startPos;
    if (d.magnitude() >= maxPixels) {
        // A perfect diagonal counts as vertical.
        if (std::fabs(d.x) > std::fabs(d.y))
            type = d.x > 0 ? GestureType::SWIPE_RIGHT : GestureType::SWIPE_LEFT;
        else
            type = d.y > 0 ? GestureType::SWIPE_UP : GestureType::SWIPE_DOWN;
        return true;
    }
    if (engine::Time::time() - startTime > maxTime) {
        type = GestureType::UNRECOGNIZED;
        return true;
    }
    return false;
}

}  // namespace ZELK
