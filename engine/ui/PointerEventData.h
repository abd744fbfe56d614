#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

// What a pointer handler is told: screen pixels, origin bottom left.
struct PointerEventData {
    Vector2 position;              // where the pointer is this frame
    Vector2 pressPosition;         // where the current (or last) press began
    Vector2 delta;                 // movement since the last frame
    Ref<GameObject> pointerEnter;  // the element under the pointer
    Ref<GameObject> pointerPress;  // the element that took the current press
};

}  // namespace engine
