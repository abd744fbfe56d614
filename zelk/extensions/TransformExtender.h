#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace ZELK {

// Angles between a node's facing and a target, in degrees from 0 to 180; and routines that move, turn
// and scale a node over several frames.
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

    // Node routines: start one with StartRoutine on a component of your choice, which owns it. The first
    // step runs at once, then one step a frame on scaled game time. A routine whose node (or target
    // node) is gone ends without its completion action; missing actions are skipped.
    using Action = std::function<void()>;
    using SpeedAction = std::function<void(float)>;

    // Turns the node's world rotation to look at the point, blending over `timeBudget` seconds.
    static engine::Routine RotateTowards(engine::Ref<engine::Transform> node, engine::Vector3 lookToPoint,
                                         float timeBudget, Action onComplete);
    // Turns the node's world (or, with isLocal, local) rotation to finalRot over `timeBudget` seconds.
    static engine::Routine ReOrient(engine::Ref<engine::Transform> node, engine::Quaternion finalRot,
                                    float timeBudget, bool isLocal, Action onComplete);
    // Blends the chosen parts of the placement towards the target node's current ones, then copies them.
    static engine::Routine ReTransform(engine::Ref<engine::Transform> node,
                                       engine::Ref<engine::Transform> target, float timeBudget,
                                       bool doPosition, bool doRotation, bool doScale, Action onComplete);
    // Moves in a straight line with acceleration (units/s^2) and a speed limit, and ends on the point.
    // rotRate [Limit: > 0 to turn] blends towards the direction of travel per second.
    static engine::Routine MoveToPoint(engine::Ref<engine::Transform> node, engine::Vector3 moveToPoint,
                                       float speed, float accelration, float maxSpeed, float rotRate,
                                       Action onComplete, SpeedAction onSpeedSet);
    // Walks at a steady speed until within 0.2 of the point or past it; never snaps, calls nothing.
    static engine::Routine SteadyWalk(engine::Ref<engine::Transform> node, engine::Vector3 pointToMove,
                                      float speed, float rotationLerpRate);
    // Pulls the node onto the grab point, scaling it by scaleRatio, and re-parents it there.
    static engine::Routine GetGrabbed(engine::Ref<engine::Transform> node,
                                      engine::Ref<engine::Transform> grabPoint, float maxTime, float lerpRate,
                                      bool doRotation, float scaleRatio, Action onComplete);
    // Re-parents the node under the grab point at once, then settles it at a local offset and rotation
    // (Euler degrees), scaling it by scaleRatio.
    static engine::Routine GetCustomGrabbed(engine::Ref<engine::Transform> node,
                                            engine::Ref<engine::Transform> grabPoint, float maxTime,
                                            float lerpRate, float scaleRatio, engine::Vector3 offset,
                                            engine::Vector3 eulRot, Action onComplete);
};

}  // namespace ZELK
