#include "zelk/extensions/TransformExtender.h"

#include <cmath>
#include <utility>

#include "engine/core/Time.h"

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

// The unit direction from `from` to `to`; zero when they are 1e-5 or less apart.
engine::Vector3 DirectionTo(engine::Vector3 from, engine::Vector3 to) {
    engine::Vector3 d = to - from;
    float length = d.magnitude();
    return length <= 1e-5f ? engine::Vector3::zero() : d / length;
}

void Run(const TransformExtender::Action& action) {
    if (action) action();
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

// Each routine re-reads its nodes after every wait: the frame may have destroyed them.

engine::Routine TransformExtender::RotateTowards(engine::Ref<engine::Transform> node,
                                                 engine::Vector3 lookToPoint, float timeBudget,
                                                 Action onComplete) {
    if (!node) co_return;
    engine::Quaternion target = engine::Quaternion::LookRotation(lookToPoint - node->position());
    float startTime = engine::Time::time();
    engine::Quaternion startRot = node->rotation();
    while (engine::Time::time() < startTime + timeBudget) {
        float t = (engine::Time::time() - startTime) / timeBudget;
        node->SetRotation(engine::Quaternion::Lerp(startRot, target, t));
        co_await engine::NextFrame();
        if (!node) co_return;
    }
    node->SetRotation(target);
    Run(onComplete);
}

engine::Routine TransformExtender::ReOrient(engine::Ref<engine::Transform> node, engine::Quaternion finalRot,
                                            float timeBudget, bool isLocal, Action onComplete) {
    if (!node) co_return;
    auto set = [&](engine::Quaternion q) {
        if (isLocal)
            node->SetLocalRotation(q);
        else
            node->SetRotation(q);
    };
    float startTime = engine::Time::time();
    engine::Quaternion startRot = isLocal ? node->localRotation() : node->rotation();
    while (engine::Time::time() < startTime + timeBudget) {
        float t = (engine::Time::time() - startTime) / timeBudget;
        set(engine::Quaternion::Lerp(startRot, finalRot, t));
        co_await engine::NextFrame();
        if (!node) co_return;
    }
    set(finalRot);
    Run(onComplete);
}

engine::Routine TransformExtender::ReTransform(engine::Ref<engine::Transform> node,
                                               engine::Ref<engine::Transform> target, float timeBudget,
                                               bool doPosition, bool doRotation, bool doScale,
                                               Action onComplete) {
    if (!node || !target) co_return;
    engine::Quaternion startRot = node->rotation();
    engine::Vector3 startPos = node->position();
    engine::Vector3 startScale = node->localScale();
    float startTime = engine::Time::time();
    while (engine::Time::time() < startTime + timeBudget) {
        float t = (engine::Time::time() - startTime) / timeBudget;
        if (doRotation) node->SetRotation(engine::Quaternion::Lerp(startRot, target->rotation(), t));
        if (doPosition) node->SetPosition(engine::Vector3::Lerp(startPos, target->position(), t));
        if (doScale) node->SetLocalScale(engine::Vector3::Lerp(startScale, target->localScale(), t));
        co_await engine::NextFrame();
        if (!node || !target) co_return;
    }
    if (doRotation) node->SetRotation(target->rotation());
    if (doPosition) node->SetPosition(target->position());
    if (doScale) node->SetLocalScale(target->localScale());
    Run(onComplete);
}

engine::Routine TransformExtender::MoveToPoint(engine::Ref<engine::Transform> node,
                                               engine::Vector3 moveToPoint, float speed, float accelration,
                                               float maxSpeed, float rotRate, Action onComplete,
                                               SpeedAction onSpeedSet) {
    if (!node) co_return;
    engine::Vector3 d = DirectionTo(node->position(), moveToPoint);
    engine::Quaternion target = engine::Quaternion::LookRotation(d);
    while (true) {
        float dt = engine::Time::deltaTime();
        if (rotRate > 0) node->SetRotation(engine::Quaternion::Lerp(node->rotation(), target, rotRate * dt));
        speed = engine::Mathf::Clamp(speed + accelration * dt, 0.0f, maxSpeed);
        node->SetPosition(node->position() + d * speed * dt);
        if (onSpeedSet) onSpeedSet(speed);
        if (!node) co_return;
        if (engine::Vector3::Dot(moveToPoint - node->position(), d) <= 0) break;
        co_await engine::NextFrame();
        if (!node) co_return;
    }
    node->SetPosition(moveToPoint);
    speed = 0;
    if (onSpeedSet) onSpeedSet(speed);
    Run(onComplete);
}

engine::Routine TransformExtender::SteadyWalk(engine::Ref<engine::Transform> node,
                                              engine::Vector3 pointToMove, float speed,
                                              float rotationLerpRate) {
    if (!node) co_return;
    engine::Vector3 d = DirectionTo(node->position(), pointToMove);
    engine::Quaternion target = engine::Quaternion::LookRotation(d);
    engine::Vector3 remaining;
    do {
        float dt = engine::Time::deltaTime();
        if (rotationLerpRate > 0)
            node->SetRotation(engine::Quaternion::Lerp(node->rotation(), target, rotationLerpRate * dt));
        // Measured before the move, so the walk stops one step after it comes close.
        remaining = pointToMove - node->position();
        node->SetPosition(node->position() + d * speed * dt);
        co_await engine::NextFrame();
        if (!node) co_return;
    } while (remaining.magnitude() > 0.2f && engine::Vector3::Dot(remaining, d) > 0);
}

engine::Routine TransformExtender::GetGrabbed(engine::Ref<engine::Transform> node,
                                              engine::Ref<engine::Transform> grabPoint, float maxTime,
                                              float lerpRate, bool doRotation, float scaleRatio,
                                              Action onComplete) {
    if (!node || !grabPoint) co_return;
    engine::Vector3 startScale = node->localScale();
    engine::Vector3 endScale = startScale * scaleRatio;
    float startTime = engine::Time::time();
    while (engine::Time::time() < startTime + maxTime) {
        // Blending from the current values each frame closes in faster as f grows.
        float f = (engine::Time::time() - startTime) * lerpRate;
        if (doRotation)
            node->SetRotation(engine::Quaternion::Lerp(node->rotation(), grabPoint->rotation(), f));
        node->SetPosition(engine::Vector3::Lerp(node->position(), grabPoint->position(), f));
        node->SetLocalScale(engine::Vector3::Lerp(startScale, endScale, f));
        co_await engine::NextFrame();
        if (!node || !grabPoint) co_return;
    }
    if (doRotation) node->SetRotation(grabPoint->rotation());
    node->SetPosition(grabPoint->position());
    node->SetLocalScale(endScale);
    node->SetParent(grabPoint.get(), true);
    Run(onComplete);
}

engine::Routine TransformExtender::GetCustomGrabbed(engine::Ref<engine::Transform> node,
                                                    engine::Ref<engine::Transform> grabPoint, float maxTime,
                                                    float lerpRate, float scaleRatio, engine::Vector3 offset,
                                                    engine::Vector3 eulRot, Action onComplete) {
    if (!node || !grabPoint) co_return;
    node->SetParent(grabPoint.get(), true);
    engine::Vector3 startScale = node->localScale();
    engine::Vector3 endScale = startScale * scaleRatio;
    engine::Quaternion finalRot = engine::Quaternion::Euler(eulRot);
    float startTime = engine::Time::time();
    while (engine::Time::time() < startTime + maxTime) {
        float f = (engine::Time::time() - startTime) * lerpRate;
        node->SetLocalRotation(engine::Quaternion::Lerp(node->localRotation(), finalRot, f));
        node->SetLocalPosition(engine::Vector3::Lerp(node->localPosition(), offset, f));
        node->SetLocalScale(engine::Vector3::Lerp(startScale, endScale, f));
        co_await engine::NextFrame();
        if (!node) co_return;
    }
    node->SetLocalRotation(finalRot);
    node->SetLocalPosition(offset);
    node->SetLocalScale(endScale);
    Run(onComplete);
}

}  // namespace ZELK
