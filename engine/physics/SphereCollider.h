#pragma once
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace engine {

// The radius scales with the largest axis of the transform's scale.
class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;

    template <class V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("center", center);
        v("radius", radius);
    }
    internal::Shape LocalShape() override;
};

}  // namespace engine
