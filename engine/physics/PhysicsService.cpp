#include "engine/physics/PhysicsService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine::internal {
namespace {

glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }

Pose PoseOf(const Transform& t) {
    Vector3 position, scale;
    Quaternion q;
    t.GetWorld(position, q, scale);
    return Pose{ToGlm(position), glm::quat(q.w, q.x, q.y, q.z), ToGlm(scale)};
}

// Colliders that move as one body never report each other.
bool SameBody(Collider& a, Collider& b) {
    if (&a.gameObject() == &b.gameObject()) return true;
    Rigidbody* ra = a.attachedRigidbody();
    return ra && ra == b.attachedRigidbody();
}

}  // namespace

PhysicsService::PhysicsService(Application& app) : app_(app) {
    CollisionWorld::LayerMatrix matrix{};
    for (int a = 0; a < CollisionWorld::kLayerCount; ++a)
        for (int b = 0; b < CollisionWorld::kLayerCount; ++b)
            if (Layers::Interacts(a, b)) matrix[a] |= 1u << b;
    world_.SetLayerMatrix(matrix);
}

PhysicsService::~PhysicsService() {
    for (Collider* c : colliders_) {
        c->service_ = nullptr;
        c->id_ = {};
    }
    for (Rigidbody* b : bodies_) b->service_ = nullptr;
}

PhysicsService* PhysicsService::Current() {
    Application* app = Application::CurrentOrNull();
    return app ? app->GetService<PhysicsService>() : nullptr;
}

void PhysicsService::Enable(Collider& c) {
    if (!c.service_) {
        c.service_ = this;
        c.serviceIndex_ = colliders_.size();
        colliders_.push_back(&c);
    }
    if (world_.IsValid(c.id_)) {
        world_.SetEnabled(c.id_, true);
        c.syncedVersion_ = UINT64_MAX;  // it may have moved while off
        Sync(c);
        return;
    }
    ColliderDesc d;
    d.shape = c.LocalShape();
    d.pose = PoseOf(c.transform());
    int layer = c.gameObject().layer;
    d.layer = layer >= 0 && layer < CollisionWorld::kLayerCount ? layer : 0;
    d.isTrigger = c.isTrigger;
    d.user = reinterpret_cast<uintptr_t>(&c);
    c.id_ = world_.Add(d);
    c.syncedVersion_ = c.transform().version();
    c.syncedLayer_ = layer;
    if (!c.id_) {
        Log::Error("Collider on \"" + c.gameObject().name + "\" cannot be placed at " +
                   ToString(c.transform().position()));
    } else if (layer != d.layer) {
        Log::Error("Collider on \"" + c.gameObject().name + "\": layer " + std::to_string(layer) +
                   " is outside 0..31; it collides as layer 0");
    }
}

void PhysicsService::Disable(Collider& c) { world_.SetEnabled(c.id_, false); }

void PhysicsService::Forget(Collider& c) {
    world_.Remove(c.id_);
    c.id_ = {};
    Collider* last = colliders_.back();
    colliders_[c.serviceIndex_] = last;
    last->serviceIndex_ = c.serviceIndex_;
    colliders_.pop_back();
    c.service_ = nullptr;
}

void PhysicsService::AddBody(Rigidbody& b) {
    if (b.service_) return;
    b.service_ = this;
    b.serviceIndex_ = bodies_.size();
    bodies_.push_back(&b);
}

void PhysicsService::RemoveBody(Rigidbody& b) {
    if (b.service_ != this) return;
    Rigidbody* last = bodies_.back();
    bodies_[b.serviceIndex_] = last;
    last->serviceIndex_ = b.serviceIndex_;
    bodies_.pop_back();
    b.service_ = nullptr;
}

void PhysicsService::Sync(Collider& c) {
    const ColliderDesc* d = world_.Find(c.id_);
    if (!d) {
        // It could not be placed when enabled; try again where it is now.
        if (c.isActiveAndEnabled()) {
            ColliderDesc fresh;
            fresh.shape = c.LocalShape();
            fresh.pose = PoseOf(c.transform());
            fresh.isTrigger = c.isTrigger;
            fresh.user = reinterpret_cast<uintptr_t>(&c);
            c.id_ = world_.Add(fresh);
            c.syncedVersion_ = c.transform().version();
            c.syncedLayer_ = -1;
            d = world_.Find(c.id_);
        }
        if (!d) return;
    }
    if (!d->enabled) return;
    const Transform& t = c.transform();
    uint64_t version = t.version();
    if (version != c.syncedVersion_) {
        world_.SetPose(c.id_, PoseOf(t));
        c.syncedVersion_ = version;
    }
    int layer = c.gameObject().layer;
    if (layer != c.syncedLayer_) {
        c.syncedLayer_ = layer;
        if (!world_.SetLayer(c.id_, layer)) {
            world_.SetLayer(c.id_, 0);
            Log::Error("Collider on \"" + c.gameObject().name + "\": layer " + std::to_string(layer) +
                       " is outside 0..31; it collides as layer 0");
        }
    }
    if (c.isTrigger != d->isTrigger) world_.SetTrigger(c.id_, c.isTrigger);
    Shape shape = c.LocalShape();
    if (!(shape == d->shape)) world_.SetShape(c.id_, shape);
}

void PhysicsService::SyncTransforms() {
    for (Collider* c : colliders_) Sync(*c);
}

Collider* PhysicsService::ColliderOf(ColliderId id) const {
    const ColliderDesc* d = world_.Find(id);
    return d ? reinterpret_cast<Collider*>(uintptr_t(d->user)) : nullptr;
}

void PhysicsService::FixedStep() {
    float dt = Time::fixedDeltaTime();
    for (Rigidbody* b : bodies_) {
        Transform& t = b->transform();
        if (b->velocity != Vector3::zero()) t.SetPosition(t.position() + b->velocity * dt);
        float w = b->angularVelocity.magnitude();
        if (w > 0)
            t.SetRotation(Quaternion::AngleAxis(w * dt * Mathf::Rad2Deg, b->angularVelocity / w) *
                          t.rotation());
    }
    SyncTransforms();
    TriggerEvents events = world_.UpdateTriggers();
    for (const OverlapPair& pair : events.entered) {
        Ref<Collider> a = ColliderOf(pair.a);
        Ref<Collider> b = ColliderOf(pair.b);
        if (!a || !b || SameBody(*a, *b)) continue;
        DeliverEnter(*a, *b);
        if (a && b) DeliverEnter(*b, *a);
    }
    for (const OverlapPair& pair : events.exited) {
        Ref<Collider> a = ColliderOf(pair.a);
        Ref<Collider> b = ColliderOf(pair.b);
        if (!a || !b || SameBody(*a, *b)) continue;
        Deliver(*a, *b, false);
        if (a && b) Deliver(*b, *a, false);
    }
}

void PhysicsService::DeliverEnter(Collider& self, Collider& other) { Deliver(self, other, true); }

void PhysicsService::Deliver(Collider& self, Collider& other, bool enter) {
    // The kept list, unless a handler's work brings another delivery while this one runs.
    std::vector<Ref<Component>> nested;
    std::vector<Ref<Component>>& targets = delivering_ ? nested : deliverTargets_;
    const bool outermost = !delivering_;
    delivering_ = true;
    targets.clear();
    for (const auto& comp : self.gameObject().components()) targets.emplace_back(comp.get());
    Rigidbody* body = self.attachedRigidbody();
    if (body && &body->gameObject() != &self.gameObject())
        for (const auto& comp : body->gameObject().components()) targets.emplace_back(comp.get());
    Ref<Collider> otherRef(&other);
    for (const Ref<Component>& target : targets) {
        Component* c = target.get();
        Collider* o = otherRef.get();
        if (!o) break;
        if (!c) continue;
        if (enter)
            app_.world().DeliverTrigger(*c, *o);
        else
            app_.world().DeliverTriggerExit(*c, *o);
    }
    if (outermost) delivering_ = false;
}

ENGINE_SERVICE(PhysicsService, 100);

}  // namespace engine::internal
