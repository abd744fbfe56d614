#include "engine/physics/CollisionWorld.h"

#include <BulletCollision/CollisionShapes/btShapeHull.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace engine::internal {
namespace {

btVector3 ToBt(glm::vec3 v) { return btVector3(v.x, v.y, v.z); }
glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
btQuaternion ToBt(glm::quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(glm::quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

bool ShapeIsValid(const Shape& s) {
    if (!Finite(s.center) || !Finite(s.halfExtents) || !std::isfinite(s.radius) || !std::isfinite(s.height))
        return false;
    switch (s.kind) {
        case ShapeKind::Box:
            return s.halfExtents.x >= 0 && s.halfExtents.y >= 0 && s.halfExtents.z >= 0;
        case ShapeKind::Sphere:
            return s.radius >= 0;
        case ShapeKind::Capsule:
            return s.radius >= 0 && s.height >= 0;
        case ShapeKind::Mesh:
            return !s.mesh || s.mesh->Validate();
    }
    return false;
}

bool PoseIsValid(const Pose& p) { return Finite(p.position) && Finite(p.rotation) && Finite(p.scale); }

// The mesh's BVH is built once and shared by every collider that uses the same mesh data.
struct MeshEntry {
    std::shared_ptr<const TriangleMesh> data;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

}  // namespace

struct CollisionWorld::Impl {
    struct Slot {
        bool inWorld = false;
        ColliderDesc desc;
        // Declared before `shape`: a scaled mesh shape refers to the entry's BVH.
        std::shared_ptr<MeshEntry> mesh;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    // Only queries run here, never a pair update, so the broadphase keeps no pair cache.
    btNullPairCache pairCache;
    btDbvtBroadphase broadphase{&pairCache};
    btCollisionWorld world{&dispatcher, &broadphase, &config};

    // A moved collider would otherwise look for new pairs at once, only for the null cache to drop them.
    // A walking unit's box in the tree reaches ahead of it the way it goes, so that most steps stay
    // inside it and leave the tree alone.
    Impl() {
        broadphase.m_deferedcollide = true;
        broadphase.m_prediction = kPrediction;
    }
    static constexpr float kPrediction = 1.0f;  // lookahead, in half-sizes of the collider's box

    // A Bullet object's user index is its slot's index.
    SlotTable<Slot, ColliderSlot> slots;
    std::vector<OverlapPair> overlapsNow;  // UpdateTriggers' working list
    std::vector<uint32_t> touched;         // one contact query's working list
    std::map<const TriangleMesh*, std::weak_ptr<MeshEntry>> meshes;

    ~Impl() {
        slots.ForEach([&](ColliderId, Slot& s) {
            if (s.inWorld) world.removeCollisionObject(s.object.get());
        });
    }

    Slot* Get(ColliderId id) { return slots.Find(id); }

    ColliderId IdOf(uint32_t slot) const { return slots.IdAt(slot); }

    static uint32_t SlotOf(const btCollisionObject* o) { return uint32_t(o->getUserIndex()); }

    std::shared_ptr<MeshEntry> MeshFor(const std::shared_ptr<const TriangleMesh>& data) {
        auto it = meshes.find(data.get());
        if (it != meshes.end()) {
            if (auto existing = it->second.lock()) return existing;
        }
        auto entry = std::make_shared<MeshEntry>();
        entry->data = data;
        btIndexedMesh part;
        part.m_numTriangles = data->TriangleCount();
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
        part.m_triangleIndexStride = 3 * sizeof(uint32_t);
        part.m_numVertices = int(data->vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(data->vertices.data());
        part.m_vertexStride = sizeof(glm::vec3);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        entry->arrays = std::make_unique<btTriangleIndexVertexArray>();
        entry->arrays->addIndexedMesh(part, PHY_INTEGER);
        entry->shape = std::make_unique<btBvhTriangleMeshShape>(entry->arrays.get(), true);
        meshes[data.get()] = entry;
        return entry;
    }

    void ReleaseMesh(Slot& s) {
        if (!s.mesh) return;
        const TriangleMesh* key = s.mesh->data.get();
        s.mesh.reset();
        auto it = meshes.find(key);
        if (it != meshes.end() && it->second.expired()) meshes.erase(it);
    }

    // Builds the shape at its scaled size; Bullet's own scaling of primitives does not follow our rules.
    void BuildShape(Slot& s) {
        const Shape& sh = s.desc.shape;
        glm::vec3 sc = glm::abs(s.desc.pose.scale);
        std::unique_ptr<btCollisionShape> shape;
        std::shared_ptr<MeshEntry> mesh;
        switch (sh.kind) {
            case ShapeKind::Box:
                shape = std::make_unique<btBoxShape>(ToBt(sh.halfExtents * sc));
                break;
            case ShapeKind::Sphere:
                shape = std::make_unique<btSphereShape>(sh.radius * std::max({sc.x, sc.y, sc.z}));
                break;
            case ShapeKind::Capsule: {
                float r = sh.radius * std::max(sc.x, sc.z);
                float h = sh.height * sc.y;
                shape = std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2.0f * r));
                break;
            }
            case ShapeKind::Mesh:
                if (sh.mesh && sh.mesh->TriangleCount() > 0) {
                    mesh = MeshFor(sh.mesh);
                    shape = std::make_unique<btScaledBvhTriangleMeshShape>(mesh->shape.get(),
                                                                           ToBt(s.desc.pose.scale));
                } else {
                    shape = std::make_unique<btEmptyShape>();
                }
                break;
        }
        bool wasInWorld = s.inWorld;
        if (wasInWorld) RemoveFromWorld(s);
        s.object->setCollisionShape(shape.get());
        s.shape = std::move(shape);
        ReleaseMesh(s);
        s.mesh = std::move(mesh);
        if (wasInWorld) AddToWorld(s);
    }

    void PlaceObject(Slot& s) {
        const Pose& p = s.desc.pose;
        btTransform t;
        t.setRotation(ToBt(p.rotation));
        t.setOrigin(ToBt(p.position + p.rotation * (s.desc.shape.center * p.scale)));
        s.object->setWorldTransform(t);
        if (s.inWorld) world.updateSingleAabb(s.object.get());
    }

    void AddToWorld(Slot& s) {
        if (s.inWorld) return;
        world.addCollisionObject(s.object.get());
        s.inWorld = true;
    }

    void RemoveFromWorld(Slot& s) {
        if (!s.inWorld) return;
        world.removeCollisionObject(s.object.get());
        s.inWorld = false;
    }

    bool Passes(const btCollisionObject* o, uint32_t layerMask, bool hitTriggers) const {
        // Only live slots have their object in the world.
        const Slot& s = slots.At(SlotOf(o));
        if (!s.inWorld) return false;
        if (!(layerMask & (1u << s.desc.layer))) return false;
        return hitTriggers || !s.desc.isTrigger;
    }

    // Fills triangle, barycentric and texture coordinate of a mesh hit from the world-space hit point.
    void FillMeshHit(const Slot& s, int triangle, QueryHit& hit) const {
        if (s.desc.shape.kind != ShapeKind::Mesh || !s.mesh || triangle < 0) return;
        const TriangleMesh& m = *s.mesh->data;
        if (triangle >= m.TriangleCount()) return;
        hit.triangleIndex = triangle;
        const Pose& p = s.desc.pose;
        glm::vec3 origin = p.position + p.rotation * (s.desc.shape.center * p.scale);
        glm::vec3 local = glm::inverse(p.rotation) * (hit.point - origin);
        glm::vec3 a = m.vertices[m.indices[3 * triangle]] * p.scale;
        glm::vec3 b = m.vertices[m.indices[3 * triangle + 1]] * p.scale;
        glm::vec3 c = m.vertices[m.indices[3 * triangle + 2]] * p.scale;
        glm::vec3 e0 = b - a, e1 = c - a, e2 = local - a;
        float d00 = glm::dot(e0, e0), d01 = glm::dot(e0, e1), d11 = glm::dot(e1, e1);
        float d20 = glm::dot(e2, e0), d21 = glm::dot(e2, e1);
        float denom = d00 * d11 - d01 * d01;
        if (denom == 0.0f) return;
        float v = (d11 * d20 - d01 * d21) / denom;
        float w = (d00 * d21 - d01 * d20) / denom;
        hit.barycentric = glm::vec3(1.0f - v - w, v, w);
        if (m.uvs.empty()) return;
        hit.textureCoord = hit.barycentric.x * m.uvs[m.indices[3 * triangle]] +
                           hit.barycentric.y * m.uvs[m.indices[3 * triangle + 1]] +
                           hit.barycentric.z * m.uvs[m.indices[3 * triangle + 2]];
    }

    // Beyond the far corner of everything there is nothing to hit; a shorter segment keeps fractions precise.
    float ClampDistance(glm::vec3 origin, float maxDistance) const {
        btVector3 lo, hi;
        broadphase.getBroadphaseAabb(lo, hi);
        glm::vec3 l = ToGlm(lo), h = ToGlm(hi);
        glm::vec3 far = glm::max(glm::abs(origin - l), glm::abs(origin - h));
        float reach = glm::length(far) + 1.0f;
        return std::isfinite(reach) ? std::min(maxDistance, reach) : maxDistance;
    }
};

namespace {

struct RayCallback : btCollisionWorld::RayResultCallback {
    const CollisionWorld::Impl* impl;
    uint32_t mask;
    bool triggers;
    btVector3 normal{0, 0, 0};
    int triangle = -1;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return impl->Passes(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
};

// Collects the slots of objects actually touching (distance <= 0) the query object.
// Fills a list the caller keeps, and calls the filter without wrapping it, so a query allocates nothing
// once its list has grown.
struct TouchCallback : btCollisionWorld::ContactResultCallback {
    template <class Accept>
    TouchCallback(const btCollisionObject* self, const Accept& accept, std::vector<uint32_t>& touched)
        : self(self),
          filter(&accept),
          test([](const void* f, const btCollisionObject* o) { return (*static_cast<const Accept*>(f))(o); }),
          touched(touched) {
        touched.clear();
    }
    const btCollisionObject* self;
    const void* filter;
    bool (*test)(const void*, const btCollisionObject*);
    std::vector<uint32_t>& touched;  // each slot once, in the order found: few, so a list beats a hash set
    bool Touched(uint32_t slot) const {
        return std::find(touched.begin(), touched.end(), slot) != touched.end();
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self && test(filter, o);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0) return 0;
        const btCollisionObject* o =
            w0->getCollisionObject() == self ? w1->getCollisionObject() : w0->getCollisionObject();
        if (o != self && !Touched(uint32_t(o->getUserIndex())))
            touched.push_back(uint32_t(o->getUserIndex()));
        return 0;
    }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const CollisionWorld::Impl* impl;
    uint32_t mask;
    bool triggers;
    const TouchCallback* skip;
    const btCollisionObject* object = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
    int triangle = -1;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return impl->Passes(o, mask, triggers) && !skip->Touched(uint32_t(o->getUserIndex()));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        object = r.m_hitCollisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        point = r.m_hitPointLocal;
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
};

void Orient(glm::vec3& normal, glm::vec3 direction) {
    float len = glm::length(normal);
    if (len > 0) normal /= len;
    if (glm::dot(normal, direction) > 0) normal = -normal;
}

}  // namespace

CollisionWorld::CollisionWorld() : impl_(std::make_unique<Impl>()) { matrix_.fill(0xFFFFFFFFu); }

CollisionWorld::~CollisionWorld() = default;

ColliderId CollisionWorld::Add(const ColliderDesc& desc) {
    if (desc.layer < 0 || desc.layer >= kLayerCount || !ShapeIsValid(desc.shape) || !PoseIsValid(desc.pose))
        return {};
    const ColliderId id = impl_->slots.Add({});
    Impl::Slot& s = *impl_->Get(id);
    s.desc = desc;
    s.object = std::make_unique<btCollisionObject>();
    s.object->setUserIndex(int(id.index));
    impl_->BuildShape(s);
    impl_->PlaceObject(s);
    if (desc.enabled) impl_->AddToWorld(s);
    ++live_;
    return id;
}

bool CollisionWorld::Remove(ColliderId id) {
    Impl::Slot* s = impl_->Get(id);
    if (!s) return false;
    std::erase_if(overlaps_, [id](const OverlapPair& p) { return p.a == id || p.b == id; });
    impl_->RemoveFromWorld(*s);
    s->object.reset();
    s->shape.reset();
    impl_->ReleaseMesh(*s);
    impl_->slots.Remove(id);
    --live_;
    return true;
}

bool CollisionWorld::SetShape(ColliderId id, const Shape& shape) {
    Impl::Slot* s = impl_->Get(id);
    if (!s || !ShapeIsValid(shape)) return false;
    s->desc.shape = shape;
    impl_->BuildShape(*s);
    impl_->PlaceObject(*s);
    return true;
}

bool CollisionWorld::SetPose(ColliderId id, const Pose& pose) {
    Impl::Slot* s = impl_->Get(id);
    if (!s || !PoseIsValid(pose)) return false;
    bool rescaled = pose.scale != s->desc.pose.scale;
    s->desc.pose = pose;
    if (rescaled) impl_->BuildShape(*s);
    impl_->PlaceObject(*s);
    return true;
}

bool CollisionWorld::SetLayer(ColliderId id, int layer) {
    Impl::Slot* s = impl_->Get(id);
    if (!s || layer < 0 || layer >= kLayerCount) return false;
    s->desc.layer = layer;
    return true;
}

bool CollisionWorld::SetTrigger(ColliderId id, bool isTrigger) {
    Impl::Slot* s = impl_->Get(id);
    if (!s) return false;
    s->desc.isTrigger = isTrigger;
    return true;
}

bool CollisionWorld::SetEnabled(ColliderId id, bool enabled) {
    Impl::Slot* s = impl_->Get(id);
    if (!s) return false;
    s->desc.enabled = enabled;
    if (enabled) {
        impl_->AddToWorld(*s);
        impl_->PlaceObject(*s);
    } else {
        // A collider enabled again later enters anew.
        std::erase_if(overlaps_, [id](const OverlapPair& p) { return p.a == id || p.b == id; });
        impl_->RemoveFromWorld(*s);
    }
    return true;
}

bool CollisionWorld::IsValid(ColliderId id) const { return impl_->Get(id) != nullptr; }

const ColliderDesc* CollisionWorld::Find(ColliderId id) const {
    Impl::Slot* s = impl_->Get(id);
    return s ? &s->desc : nullptr;
}

std::optional<Aabb> CollisionWorld::Bounds(ColliderId id) const {
    Impl::Slot* s = impl_->Get(id);
    if (!s) return std::nullopt;
    btVector3 lo, hi;
    s->shape->getAabb(s->object->getWorldTransform(), lo, hi);
    return Aabb{ToGlm(lo), ToGlm(hi)};
}

void CollisionWorld::SetLayerMatrix(const LayerMatrix& matrix) {
    matrix_ = matrix;
    for (int a = 0; a < kLayerCount; ++a)
        for (int b = 0; b < kLayerCount; ++b)
            if (matrix[a] & (1u << b)) matrix_[b] |= 1u << a;
}

bool CollisionWorld::LayersInteract(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (matrix_[a] >> b) & 1u;
}

std::optional<QueryHit> CollisionWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                uint32_t layerMask, bool hitTriggers) const {
    float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance > 0) || !Finite(origin) || !std::isfinite(len) || std::isnan(maxDistance))
        return std::nullopt;
    glm::vec3 dir = direction / len;
    float reach = impl_->ClampDistance(origin, maxDistance);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    RayCallback cb;
    cb.impl = impl_.get();
    cb.mask = layerMask;
    cb.triggers = hitTriggers;
    cb.m_flags =
        btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    QueryHit hit;
    uint32_t slot = Impl::SlotOf(cb.m_collisionObject);
    hit.collider = impl_->IdOf(slot);
    hit.distance = cb.m_closestHitFraction * reach;
    hit.point = origin + dir * hit.distance;
    hit.normal = ToGlm(cb.normal);
    Orient(hit.normal, dir);
    impl_->FillMeshHit(impl_->slots.At(slot), cb.triangle, hit);
    return hit;
}

std::optional<QueryHit> CollisionWorld::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                                   float maxDistance, uint32_t layerMask,
                                                   bool hitTriggers) const {
    if (!(radius > 0)) return Raycast(origin, direction, maxDistance, layerMask, hitTriggers);
    float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance > 0) || !Finite(origin) || !std::isfinite(len) ||
        !std::isfinite(radius) || std::isnan(maxDistance))
        return std::nullopt;
    glm::vec3 dir = direction / len;
    float reach = impl_->ClampDistance(origin, maxDistance);

    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(origin)));
    probe.setUserIndex(-1);
    auto accept = [&](const btCollisionObject* o) { return impl_->Passes(o, layerMask, hitTriggers); };
    TouchCallback start(&probe, accept, impl_->touched);
    impl_->world.contactTest(&probe, start);

    SweepCallback cb;
    cb.impl = impl_.get();
    cb.mask = layerMask;
    cb.triggers = hitTriggers;
    cb.skip = &start;
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * reach));
    impl_->world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.object) return std::nullopt;
    QueryHit hit;
    uint32_t slot = Impl::SlotOf(cb.object);
    hit.collider = impl_->IdOf(slot);
    hit.distance = cb.m_closestHitFraction * reach;
    hit.point = ToGlm(cb.point);
    hit.normal = ToGlm(cb.normal);
    Orient(hit.normal, dir);
    impl_->FillMeshHit(impl_->slots.At(slot), cb.triangle, hit);
    return hit;
}

std::vector<ColliderId> CollisionWorld::OverlapSphere(glm::vec3 center, float radius, uint32_t layerMask,
                                                      bool hitTriggers) const {
    std::vector<ColliderId> out;
    if (!(radius >= 0) || !std::isfinite(radius) || !Finite(center)) return out;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    probe.setUserIndex(-1);
    auto accept = [&](const btCollisionObject* o) { return impl_->Passes(o, layerMask, hitTriggers); };
    TouchCallback cb(&probe, accept, impl_->touched);
    impl_->world.contactTest(&probe, cb);
    for (uint32_t slot : cb.touched) out.push_back(impl_->IdOf(slot));
    std::sort(out.begin(), out.end());
    return out;
}

TriggerEvents CollisionWorld::UpdateTriggers() {
    // Filled in the list of two updates ago, so that steady overlaps allocate nothing.
    std::vector<OverlapPair>& now = impl_->overlapsNow;
    now.clear();
    impl_->slots.ForEach([&](ColliderId self, Impl::Slot& s) {
        if (!s.inWorld || !s.desc.isTrigger) return;
        int layer = s.desc.layer;
        auto accept = [&](const btCollisionObject* o) {
            const Impl::Slot& other = impl_->slots.At(Impl::SlotOf(o));
            return other.inWorld && LayersInteract(layer, other.desc.layer);
        };
        TouchCallback cb(s.object.get(), accept, impl_->touched);
        impl_->world.contactTest(s.object.get(), cb);
        for (uint32_t slot : cb.touched) {
            ColliderId other = impl_->IdOf(slot);
            now.push_back(self < other ? OverlapPair{self, other} : OverlapPair{other, self});
        }
    });
    auto order = [](const OverlapPair& x, const OverlapPair& y) {
        return x.a != y.a ? x.a < y.a : x.b < y.b;
    };
    std::sort(now.begin(), now.end(), order);
    now.erase(std::unique(now.begin(), now.end()), now.end());

    TriggerEvents events;
    std::set_difference(now.begin(), now.end(), overlaps_.begin(), overlaps_.end(),
                        std::back_inserter(events.entered), order);
    std::set_difference(overlaps_.begin(), overlaps_.end(), now.begin(), now.end(),
                        std::back_inserter(events.exited), order);
    overlaps_.swap(now);
    return events;
}

void CollisionWorld::CollectTriangles(uint32_t layerMask, std::vector<glm::vec3>& vertices,
                                      std::vector<uint32_t>& indices) const {
    auto emit = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        uint32_t base = uint32_t(vertices.size());
        vertices.insert(vertices.end(), {a, b, c});
        indices.insert(indices.end(), {base, base + 1, base + 2});
    };
    impl_->slots.ForEach([&](ColliderId, const Impl::Slot& s) {
        if (!s.inWorld || s.desc.isTrigger || !(layerMask & (1u << s.desc.layer))) return;
        const btTransform& t = s.object->getWorldTransform();
        auto world = [&](const btVector3& local) { return ToGlm(t * local); };
        switch (s.desc.shape.kind) {
            case ShapeKind::Box: {
                btVector3 h = static_cast<const btBoxShape*>(s.shape.get())->getHalfExtentsWithMargin();
                glm::vec3 c[8];
                for (int i = 0; i < 8; ++i)
                    c[i] = world(
                        btVector3(i & 1 ? h.x() : -h.x(), i & 2 ? h.y() : -h.y(), i & 4 ? h.z() : -h.z()));
                // Corner i has bit 0 = +x, bit 1 = +y, bit 2 = +z; each face is wound to face outwards.
                static constexpr int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                                    {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
                for (const auto& f : faces) {
                    emit(c[f[0]], c[f[1]], c[f[2]]);
                    emit(c[f[0]], c[f[2]], c[f[3]]);
                }
                break;
            }
            case ShapeKind::Sphere:
            case ShapeKind::Capsule: {
                btShapeHull hull(static_cast<const btConvexShape*>(s.shape.get()));
                hull.buildHull(0);
                const btVector3* v = hull.getVertexPointer();
                const unsigned int* idx = hull.getIndexPointer();
                for (int i = 0; i < hull.numTriangles(); ++i) {
                    btVector3 a = v[idx[3 * i]], b = v[idx[3 * i + 1]], c = v[idx[3 * i + 2]];
                    // The hull is centred on the shape's origin: face away from it.
                    if ((b - a).cross(c - a).dot(a + b + c) < 0) std::swap(b, c);
                    emit(world(a), world(b), world(c));
                }
                break;
            }
            case ShapeKind::Mesh: {
                if (!s.mesh) break;
                const TriangleMesh& m = *s.mesh->data;
                glm::vec3 sc = s.desc.pose.scale;
                bool mirrored = sc.x * sc.y * sc.z < 0;
                for (int i = 0; i < m.TriangleCount(); ++i) {
                    glm::vec3 a = world(ToBt(m.vertices[m.indices[3 * i]] * sc));
                    glm::vec3 b = world(ToBt(m.vertices[m.indices[3 * i + 1]] * sc));
                    glm::vec3 c = world(ToBt(m.vertices[m.indices[3 * i + 2]] * sc));
                    if (mirrored) std::swap(b, c);
                    emit(a, b, c);
                }
                break;
            }
        }
    });
}

}  // namespace engine::internal
