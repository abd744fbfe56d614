#pragma once
#include "engine/core/Math.h"

// A half-line: an origin and a unit direction.
struct Ray {
    engine::Vector3 origin;
    engine::Vector3 direction;
};
