#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshKind.h"

namespace engine {

// A shape of triangles that a MeshRenderer draws in place of its built-in mesh. The lists run in step:
// one normal and one uv per vertex (either may be empty: normals then point up, uvs are zero); three
// vertex indices per triangle, wound so that cross(b - a, c - a) points out of the surface. Shared by
// whoever holds it; after editing the lists call MarkChanged so the renderer takes them again.
class Mesh {
public:
    Mesh();
    // A copy has the lists but is a mesh of its own (a new id).
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    void MarkChanged() { ++version_; }
    std::uint64_t version() const { return version_; }
    // Never reused in a run, so a drawing cache can key on it.
    std::uint64_t id() const { return id_; }

    // A copy of a built-in mesh (see MeshKind).
    static std::shared_ptr<Mesh> FromKind(MeshKind kind);

private:
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
