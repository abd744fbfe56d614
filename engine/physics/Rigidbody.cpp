#include "engine/physics/Rigidbody.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsService.h"

namespace engine {

Rigidbody::~Rigidbody() {
    if (service_) service_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    if (auto* s = internal::PhysicsService::Current()) s->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (service_) service_->RemoveBody(*this);
}

void Rigidbody::MovePosition(Vector3 position) { transform().SetPosition(position); }
void Rigidbody::MoveRotation(Quaternion rotation) { transform().SetRotation(rotation); }

ENGINE_COMPONENT(Rigidbody);

}  // namespace engine
