#pragma once
#include "engine/core/Math.h"

namespace ZELK {

// Texture-coordinate chores for pictures that show a turned and scaled part of a texture.
class VisualExtender {
public:
    // The coordinates in the sub-image: (uv − offset − (0.5, 0.5)) × scaling, turned by `rotation`
    // turns about the origin, plus (0.5, 0.5).
    static engine::Vector2 TranslateToSubUV(engine::Vector2 uv, engine::Vector2 offset, float scaling,
                                            float rotation);
    // v turned counter-clockwise by revolutionFraction × 2π radians.
    static engine::Vector2 Revolve(engine::Vector2 v, float revolutionFraction);
};

}  // namespace ZELK
