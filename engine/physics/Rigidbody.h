#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

namespace internal {
class PhysicsService;
}

// A kinematic body: every fixed step its velocities move the transform. Nothing pushes it, and there is no
// gravity; colliders on this object and its children report it as their attached rigid body.
class Rigidbody : public Component {
public:
    Vector3 velocity;         // world units per second
    Vector3 angularVelocity;  // radians per second about world axes
    bool isKinematic = true;  // kept for data; every body moves kinematically

    ~Rigidbody() override;

    void OnEnable() override;
    void OnDisable() override;

    // Places the body at once, as a kinematic body is moved.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    template <class V>
    void Fields(V& v) {
        v("velocity", velocity);
        v("angularVelocity", angularVelocity);
        v("isKinematic", isKinematic);
    }

private:
    friend class internal::PhysicsService;
    internal::PhysicsService* service_ = nullptr;
    size_t serviceIndex_ = 0;
};

}  // namespace engine
