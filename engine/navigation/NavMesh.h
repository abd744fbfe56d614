#pragma once
#include "engine/core/Math.h"

namespace engine {

struct NavMeshHit {
    Vector3 position;  // the nearest point on the navmesh
    Vector3 normal;
    float distance = 0.0f;  // from the sampled point
    int mask = 0;           // 1 << area of the polygon hit
    bool hit = false;
};

// Queries on the navmesh in use (the one baked last by an enabled NavMeshSurface).
class NavMesh {
public:
    static constexpr int AllAreas = -1;
    // Nearest navmesh point within maxDistance [> 0] of sourcePosition on polygons of areaMask.
    // On a miss `hit` holds infinities and false is returned.
    static bool SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
};

}  // namespace engine
