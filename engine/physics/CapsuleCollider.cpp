#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Fields.h"

namespace engine {

internal::Shape CapsuleCollider::LocalShape() {
    return internal::Shape::Capsule(internal::SaneSize(radius), internal::SaneSize(height),
                                    glm::vec3(center.x, center.y, center.z));
}

ENGINE_COMPONENT(CapsuleCollider);

}  // namespace engine
