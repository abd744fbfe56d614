#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// World-space triangles handed to a navmesh bake.
struct NavMeshGeometry {
    // Triangles that close a solid shape; the bake fills each column under it from its lowest face to its
    // highest, so the inside of a box never bakes as walkable floor.
    struct Solid {
        int firstTriangle = 0;
        int triangleCount = 0;
    };
    std::vector<Vector3> vertices;
    std::vector<int> indices;  // three per triangle, into vertices; winding does not matter
    std::vector<Solid> solids;

    int AddVertex(Vector3 v) {
        vertices.push_back(v);
        return static_cast<int>(vertices.size()) - 1;
    }
    void AddTriangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Marks the triangles added since firstTriangle (a triangleCount() taken before) as one solid:
    // boxes, spheres, capsules and convex hulls should; open meshes such as terrain should not.
    void MarkSolid(int firstTriangle) {
        if (triangleCount() > firstTriangle)
            solids.push_back({firstTriangle, triangleCount() - firstTriangle});
    }
};

// Implemented by components that hand geometry to navmesh bakes besides the physics colliders, which
// surfaces collect by themselves. A surface collects every active and enabled one whose layer is in its
// mask; a collider that implements this is collected through it instead.
class NavMeshSource {
public:
    virtual ~NavMeshSource() = default;
    // Appends this source's triangles in world space.
    virtual void CollectNavMeshGeometry(NavMeshGeometry& out) const = 0;
    // The layer the triangles count under: the object's layer for colliders.
    virtual int navMeshLayer() const = 0;
};

}  // namespace engine
