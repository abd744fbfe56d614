#include "engine/physics/BoxCollider.h"

#include "engine/core/Fields.h"

namespace engine {

internal::Shape BoxCollider::LocalShape() {
    using internal::SaneSize;
    return internal::Shape::Box(glm::vec3(SaneSize(size.x), SaneSize(size.y), SaneSize(size.z)) * 0.5f,
                                glm::vec3(center.x, center.y, center.z));
}

ENGINE_COMPONENT(BoxCollider);

}  // namespace engine
