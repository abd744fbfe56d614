#pragma once
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Queries against the colliders of the running Application. Every query first picks up the transforms
// and collider settings that changed since the last one. Layer masks have bit n for layer n.
class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Every layer but "Ignore Raycast".
    static int DefaultRaycastLayers();
    static constexpr int AllLayers = ~0;

    // The nearest collider along the ray within maxDistance; a collider that holds the origin is not hit.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The first collider that a sphere moving from origin along direction touches; colliders that the sphere
    // overlaps at the origin are not hit. `hit.distance` is how far the sphere's centre travelled.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = DefaultRaycastLayers(),
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching the sphere, in a fixed order (triggers by the same rule as casts).
    static std::vector<Collider*> OverlapSphere(
        Vector3 center, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Whether casts see triggers when asked with UseGlobal; true by default, per Application.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    // Applies moved transforms and changed collider settings now.
    static void SyncTransforms();

    // World-space triangles of the enabled, non-trigger colliders on the masked layers, for baking
    // navigation meshes (spheres and capsules as hulls). Appends; three indices per triangle, wound so that
    // cross(b - a, c - a) points out of the shape.
    static void CollectTriangles(int layerMask, std::vector<Vector3>& vertices, std::vector<int>& indices);
};

}  // namespace engine
