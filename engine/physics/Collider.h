#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class Rigidbody;
namespace internal {
class PhysicsService;
}

// Base of the colliders: a shape on the object's transform. Casts, overlaps and triggers see it while it
// is enabled and its object is active. Changes to the transform, the object's layer, `isTrigger` and the
// shape fields are picked up before the next query or fixed step.
class Collider : public Component {
public:
    bool isTrigger = false;

    ~Collider() override;

    // World-space box around the shape; zero size at the object's position while the collider is off.
    Bounds bounds() const;
    // The rigid body on this object or the nearest ancestor that has one.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    template <class V>
    void Fields(V& v) {
        v("isTrigger", isTrigger);
    }

    // The shape in the object's local space, before the transform's scale.
    virtual internal::Shape LocalShape() = 0;

private:
    friend class internal::PhysicsService;
    internal::PhysicsService* service_ = nullptr;
    internal::ColliderId id_;
    uint64_t syncedVersion_ = 0;
    int syncedLayer_ = 0;
    size_t serviceIndex_ = 0;
};

}  // namespace engine
