#pragma once
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace ZELK {

// Angles between a node's facing and a target, in degrees from 0 to 180.
class TransformExtender {
public:
    static float AngleFromForward_Degrees(const engine::Transform& node, engine::Vector3 target);
    // Both directions with y set to 0.
    static float AngleFromForward_HorizontalDegrees(const engine::Transform& node, engine::Vector3 target);
    // Both directions with x set to 0.
    static float AngleFromForward_VerticalDegrees(const engine::Transform& node, engine::Vector3 target);
    // Horizontal angle at most bounds.x and vertical angle at most bounds.y.
    static bool IsTargetWithinAngles(const engine::Transform& node, engine::Vector3 target,
                                     engine::Vector2 bounds);
};

}  // namespace ZELK
