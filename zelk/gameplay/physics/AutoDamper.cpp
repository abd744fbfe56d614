#include "zelk/gameplay/physics/AutoDamper.h"

#include "engine/core/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "zelk/gameplay/physics/OverlapDetection.h"

namespace ZELK {

namespace {
engine::Vector3 Damped(engine::Vector3 v, float keep) {
    v *= keep;
    return v.magnitude() <= 1e-5f ? engine::Vector3::zero() : v;
}
}  // namespace

void AutoDamper::Start() {
    if (!ovDetect) ovDetect = GetComponent<OverlapDetection>();
}

void AutoDamper::FixedUpdate() {
    OverlapDetection* detection = ovDetect.get();
    if (!shouldDamp || !detection) return;
    for (const engine::Ref<engine::Collider>& item : detection->items) {
        engine::Collider* collider = item.get();
        engine::Rigidbody* body = collider ? collider->attachedRigidbody() : nullptr;
        if (!body) continue;
        body->velocity = Damped(body->velocity, retainRate);
        if (shouldDampRotation) body->angularVelocity = Damped(body->angularVelocity, retainRate);
    }
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::AutoDamper);
