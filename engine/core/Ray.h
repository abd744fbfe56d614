#pragma once
#include "engine/core/Math.h"

namespace engine {

// A half-line: where it starts and its unit direction.
struct Ray {
    Vector3 origin;
    Vector3 direction;
    Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
