/*
 * Sums velocity times frame time and rewrites the target's position from its start plus that sum,
 * so other moves of the target are overwritten.
 */
#include "zelk/gameplay/basic/ScrollRepeater.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"

namespace ZELK {

void ScrollRepeater::Start() {
    if (engine::Transform* target = scrollTarget.get()) initialPosition = target->position();
}

void ScrollRepeater::Update() {
    engine::Transform* target = scrollTarget.get();
    if (!target) return;
    displacement += scrollVelocity * engine::Time::deltaTime();
    float length = displacement.magnitude();
    // Takes off one repeatLength but keeps the overshoot: a length of 100.5 with 100 goes on from
    // 0.5.
    if (length > repeatLength) displacement = displacement / length * (length - repeatLength);
    target->SetPosition(initialPosition + displacement);
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::ScrollRepeater);
