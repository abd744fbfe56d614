#include "engine/physics/Physics.h"

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromGlm(glm::vec3 v) { return {v.x, v.y, v.z}; }

internal::PhysicsService* Synced() {
    internal::PhysicsService* s = internal::PhysicsService::Current();
    if (s) s->SyncTransforms();
    return s;
}

bool HitTriggers(const internal::PhysicsService& s, QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::UseGlobal ? s.queriesHitTriggers
                                                   : q == QueryTriggerInteraction::Collide;
}

bool Fill(RaycastHit& out, const std::optional<internal::QueryHit>& h, const internal::PhysicsService& s) {
    out = RaycastHit{};
    if (!h) return false;
    out.point = FromGlm(h->point);
    out.normal = FromGlm(h->normal);
    out.distance = h->distance;
    out.collider = s.ColliderOf(h->collider);
    out.textureCoord = Vector2(h->textureCoord.x, h->textureCoord.y);
    out.barycentricCoordinate = FromGlm(h->barycentric);
    out.triangleIndex = h->triangleIndex;
    return true;
}

}  // namespace

int Physics::DefaultRaycastLayers() {
    int layer = Layers::NameToLayer("Ignore Raycast");
    return layer < 0 ? AllLayers : static_cast<int>(~(1u << layer));
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    internal::PhysicsService* s = Synced();
    if (!s) {
        hit = RaycastHit{};
        return false;
    }
    return Fill(hit,
                s->world().Raycast(ToGlm(origin), ToGlm(direction), maxDistance,
                                   static_cast<uint32_t>(layerMask), HitTriggers(*s, triggers)),
                *s);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    internal::PhysicsService* s = Synced();
    if (!s) {
        hit = RaycastHit{};
        return false;
    }
    return Fill(hit,
                s->world().SphereCast(ToGlm(origin), radius, ToGlm(direction), maxDistance,
                                      static_cast<uint32_t>(layerMask), HitTriggers(*s, triggers)),
                *s);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    internal::PhysicsService* s = Synced();
    if (!s) return out;
    for (internal::ColliderId id : s->world().OverlapSphere(
             ToGlm(center), radius, static_cast<uint32_t>(layerMask), HitTriggers(*s, triggers)))
        if (Collider* c = s->ColliderOf(id)) out.push_back(c);
    return out;
}

bool Physics::queriesHitTriggers() {
    internal::PhysicsService* s = internal::PhysicsService::Current();
    return s ? s->queriesHitTriggers : true;
}

void Physics::SetQueriesHitTriggers(bool value) {
    if (internal::PhysicsService* s = internal::PhysicsService::Current()) s->queriesHitTriggers = value;
}

void Physics::SyncTransforms() { Synced(); }

void Physics::CollectTriangles(int layerMask, std::vector<Vector3>& vertices, std::vector<int>& indices) {
    internal::PhysicsService* s = Synced();
    if (!s) return;
    std::vector<glm::vec3> v;
    std::vector<uint32_t> idx;
    s->world().CollectTriangles(static_cast<uint32_t>(layerMask), v, idx);
    int base = static_cast<int>(vertices.size());
    for (glm::vec3 p : v) vertices.push_back(FromGlm(p));
    for (uint32_t i : idx) indices.push_back(base + static_cast<int>(i));
}

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    if (Rigidbody* body = rigidbody()) return &body->transform();
    Collider* c = collider.get();
    return c ? &c->transform() : nullptr;
}

}  // namespace engine
