#include "zelk/extensions/VisualExtender.h"

#include <cmath>

namespace ZELK {

engine::Vector2 VisualExtender::TranslateToSubUV(engine::Vector2 uv, engine::Vector2 offset, float scaling,
                                                 float rotation) {
    engine::Vector2 p = (uv - offset - engine::Vector2(0.5f, 0.5f)) * scaling;
    return Revolve(p, rotation) + engine::Vector2(0.5f, 0.5f);
}

engine::Vector2 VisualExtender::Revolve(engine::Vector2 v, float revolutionFraction) {
    float angle = revolutionFraction * 2 * engine::Mathf::PI;
    float c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace ZELK
