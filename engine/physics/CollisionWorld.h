#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/ColliderShape.h"

namespace engine::internal {

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

struct ColliderDesc {
    Shape shape;
    Pose pose;
    int layer = 0;  // [Limit: 0..31]
    bool isTrigger = false;
    bool enabled = true;
    uint64_t user = 0;  // opaque to the world; the owner maps hits back to its objects
};

struct QueryHit {
    ColliderId collider;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    int triangleIndex = -1;        // meshes only
    glm::vec3 barycentric{0.0f};   // meshes only
    glm::vec2 textureCoord{0.0f};  // meshes with uvs only
};

// Two colliders, at least one a trigger, ordered by id (a < b).
struct OverlapPair {
    ColliderId a;
    ColliderId b;
    friend bool operator==(const OverlapPair&, const OverlapPair&) = default;
};

struct TriggerEvents {
    std::vector<OverlapPair> entered;  // overlapping now, not at the previous update
    std::vector<OverlapPair> exited;   // overlapped at the previous update, both still present and enabled
};

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

// Bullet's collision world with no dynamics: colliders are placed by their owner. Queries see enabled
// colliders only. Layer masks are bit sets of layers (bit n = layer n).
class CollisionWorld {
public:
    static constexpr int kLayerCount = 32;
    using LayerMatrix = std::array<uint32_t, kLayerCount>;  // row n: layers that layer n interacts with

    CollisionWorld();
    ~CollisionWorld();
    CollisionWorld(const CollisionWorld&) = delete;
    CollisionWorld& operator=(const CollisionWorld&) = delete;

    // Returns a null id (and changes nothing) for a layer outside 0..31 or an unusable mesh.
    ColliderId Add(const ColliderDesc& desc);
    // Setters and Remove return false for a null or stale id (or a bad value) and change nothing then.
    bool Remove(ColliderId id);
    bool SetShape(ColliderId id, const Shape& shape);
    bool SetPose(ColliderId id, const Pose& pose);
    bool SetLayer(ColliderId id, int layer);
    bool SetTrigger(ColliderId id, bool isTrigger);
    bool SetEnabled(ColliderId id, bool enabled);

    bool IsValid(ColliderId id) const;
    const ColliderDesc* Find(ColliderId id) const;
    std::optional<Aabb> Bounds(ColliderId id) const;
    int Count() const { return live_; }

    // Pairs are considered only when the matrix lets their layers interact. Symmetric by construction:
    // SetLayerMatrix mirrors row bits into the columns.
    void SetLayerMatrix(const LayerMatrix& matrix);
    const LayerMatrix& layerMatrix() const { return matrix_; }
    bool LayersInteract(int a, int b) const;

    // Nearest hit along a ray; a collider that contains the origin is not hit. maxDistance [Limit: >= 0].
    std::optional<QueryHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                    uint32_t layerMask, bool hitTriggers = true) const;
    // Nearest hit of a swept sphere; colliders the sphere overlaps at the origin are not hit.
    std::optional<QueryHit> SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                                       uint32_t layerMask, bool hitTriggers = true) const;
    // Colliders touching the sphere, in id order.
    std::vector<ColliderId> OverlapSphere(glm::vec3 center, float radius, uint32_t layerMask,
                                          bool hitTriggers = true) const;

    // Recomputes the overlaps of triggers with everything else and reports what started and ended since the
    // previous call. Pairs of a removed or disabled collider are dropped without an exit.
    TriggerEvents UpdateTriggers();
    const std::vector<OverlapPair>& currentOverlaps() const { return overlaps_; }

    // World-space triangles of the enabled non-trigger colliders on the masked layers (spheres and capsules
    // as hulls). Appends to the outputs; indices are three per triangle.
    void CollectTriangles(uint32_t layerMask, std::vector<glm::vec3>& vertices,
                          std::vector<uint32_t>& indices) const;

    struct Impl;  // Bullet's objects, defined in the source

private:
    std::unique_ptr<Impl> impl_;
    LayerMatrix matrix_;
    std::vector<OverlapPair> overlaps_;
    int live_ = 0;
};

}  // namespace engine::internal
