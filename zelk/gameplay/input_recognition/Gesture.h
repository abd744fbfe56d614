#pragma once
#include "engine/core/Math.h"
#include "zelk/gameplay/input_recognition/GestureType.h"

namespace ZELK {

// One press being classified as a swipe: decided once, by distance or by running out of time.
class Gesture {
public:
    static constexpr float maxTime = 0.4f;  // seconds of scaled game time a press may take to become a swipe

    // Starts now, PROCESSING.
    Gesture(engine::Vector2 startPos, float maxPixels);

    // True when this call decided the gesture; false while undecided and once decided.
    bool ProcessInputAndReturn_IsReady(engine::Vector2 currentPosition);

    GestureType type = GestureType::PROCESSING;
    engine::Vector2 startPos;
    float startTime = 0;
    float maxPixels = 0;
};

}  // namespace ZELK
