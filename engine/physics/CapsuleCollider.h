#pragma once
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace engine {

// Upright along the object's local y. `height` is the whole length, caps included; the radius scales with
// the larger of the x and z scale, the height with y.
class CapsuleCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;

    template <class V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("center", center);
        v("radius", radius);
        v("height", height);
    }
    internal::Shape LocalShape() override;
};

}  // namespace engine
