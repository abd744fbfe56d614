#pragma once
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 center;         // in the object's local space
    Vector3 size{1, 1, 1};  // full size, before the transform's scale

    template <class V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("center", center);
        v("size", size);
    }
    internal::Shape LocalShape() override;
};

}  // namespace engine
