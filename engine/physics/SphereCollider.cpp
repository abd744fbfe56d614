#include "engine/physics/SphereCollider.h"

#include "engine/core/Fields.h"

namespace engine {

internal::Shape SphereCollider::LocalShape() {
    return internal::Shape::Sphere(internal::SaneSize(radius), glm::vec3(center.x, center.y, center.z));
}

ENGINE_COMPONENT(SphereCollider);

}  // namespace engine
