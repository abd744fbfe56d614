#pragma once
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/physics/CollisionWorld.h"

namespace engine {
class Collider;
class Component;
class Rigidbody;
}  // namespace engine

namespace engine::internal {

// The physics of one Application: the collision world, the enabled colliders and rigid bodies.
// Each fixed step, after FixedUpdate: bodies move by their velocities, moved transforms are synced,
// and trigger overlaps that started in this step raise OnTriggerEnter on both objects.
class PhysicsService final : public Service {
public:
    explicit PhysicsService(Application& app);
    ~PhysicsService() override;

    // The running Application's physics; null without one.
    static PhysicsService* Current();

    CollisionWorld& world() { return world_; }

    void Enable(Collider& c);
    void Disable(Collider& c);
    void Forget(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);

    // Brings every enabled collider up to date with its transform, layer and fields.
    void SyncTransforms();
    void FixedStep() override;

    // The collider a world id belongs to; null for a stale id.
    Collider* ColliderOf(ColliderId id) const;
    bool queriesHitTriggers = true;

private:
    void Sync(Collider& c);
    void DeliverEnter(Collider& self, Collider& other);
    void Deliver(Collider& self, Collider& other, bool enter);

    Application& app_;
    CollisionWorld world_;
    std::vector<Collider*> colliders_;  // registered: enabled now or once; each knows its index
    std::vector<Rigidbody*> bodies_;
    std::vector<Ref<Component>> deliverTargets_;  // Deliver's working list
    bool delivering_ = false;
};

}  // namespace engine::internal
