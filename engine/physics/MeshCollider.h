#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace engine {

// Where a mesh collider's triangles come from: its own lists, or a built-in mesh shaped like the
// renderer's procedural mesh of that name (Box 1 x 1 x 1; Plane 10 x 10 on xz facing +y, uv (0,0) at
// its -x -z corner; Quad 1 x 1 on xy facing -z, uv (0,0) at its -x -y corner).
enum class MeshColliderSource { Triangles, Box, Plane, Quad };

// Triangles hit from their front only: the side that cross(b - a, c - a) points to. Ray hits report the
// triangle and the texture coordinate interpolated from `uv`.
class MeshCollider : public Collider {
public:
    MeshColliderSource mesh = MeshColliderSource::Triangles;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;     // empty, or one per vertex
    std::vector<int> triangles;  // three vertex indices per triangle

    // Replaces the lists and uses them from the next query on.
    void SetTriangles(std::vector<Vector3> vertices, std::vector<int> triangles,
                      std::vector<Vector2> uv = {});
    // The lists are read once; after editing them on an enabled collider, call this.
    void RebuildMesh() { built_.reset(); }

    template <class V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("mesh", mesh);
        v("vertices", vertices);
        v("uv", uv);
        v("triangles", triangles);
    }
    internal::Shape LocalShape() override;

private:
    std::shared_ptr<const internal::TriangleMesh> built_;
    MeshColliderSource builtFrom_ = MeshColliderSource::Triangles;
};

}  // namespace engine
