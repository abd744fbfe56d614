#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    if (service_) service_->Forget(*this);
}

void Collider::OnEnable() {
    if (auto* s = internal::PhysicsService::Current()) s->Enable(*this);
}

void Collider::OnDisable() {
    if (service_) service_->Disable(*this);
}

Bounds Collider::bounds() const {
    if (service_ && isActiveAndEnabled()) {
        service_->SyncTransforms();
        if (auto box = service_->world().Bounds(id_)) {
            auto v = [](glm::vec3 p) { return Vector3(p.x, p.y, p.z); };
            return Bounds::FromMinMax(v(box->min), v(box->max));
        }
    }
    return Bounds(transform().position(), Vector3::zero());
}

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

}  // namespace engine
