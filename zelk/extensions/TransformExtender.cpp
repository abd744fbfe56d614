#include "zelk/extensions/TransformExtender.h"

#include <cmath>

namespace ZELK {
namespace {

float UnsignedAngle(engine::Vector3 a, engine::Vector3 b) {
    float la = a.magnitude();
    float lb = b.magnitude();
    if (la < 1e-5f || lb < 1e-5f || la * lb < 1e-15f) return 0.0f;
    float cosine = engine::Vector3::Dot(a / la, b / lb);
    cosine = engine::Mathf::Clamp(cosine, -1.0f, 1.0f);
    return std::acos(cosine) * engine::Mathf::Rad2Deg;
}

}  // namespace

float TransformExtender::AngleFromForward_Degrees(const engine::Transform& node, engine::Vector3 target) {
    return UnsignedAngle(node.forward(), target - node.position());
}

float TransformExtender::AngleFromForward_HorizontalDegrees(const engine::Transform& node,
                                                            engine::Vector3 target) {
    engine::Vector3 f = node.forward();
    engine::Vector3 d = target - node.position();
    f.y = 0;
    d.y = 0;
    return UnsignedAngle(f, d);
}

float TransformExtender::AngleFromForward_VerticalDegrees(const engine::Transform& node,
                                                          engine::Vector3 target) {
    engine::Vector3 f = node.forward();
    engine::Vector3 d = target - node.position();
    f.x = 0;
    d.x = 0;
    return UnsignedAngle(f, d);
}

bool TransformExtender::IsTargetWithinAngles(const engine::Transform& node, engine::Vector3 target,
                                             engine::Vector2 bounds) {
    return AngleFromForward_HorizontalDegrees(node, target) <= bounds.x &&
           AngleFromForward_VerticalDegrees(node, target) <= bounds.y;
}

}  // namespace ZELK
