#include "engine/render/Mesh.h"

#include <atomic>

#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"

namespace engine {

namespace {
std::atomic<std::uint64_t> nextId{1};
}  // namespace

Mesh::Mesh() : id_(nextId++) {}

Mesh::Mesh(const Mesh& other)
    : name(other.name),
      vertices(other.vertices),
      normals(other.normals),
      uv(other.uv),
      triangles(other.triangles),
      id_(nextId++) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    name = other.name;
    vertices = other.vertices;
    normals = other.normals;
    uv = other.uv;
    triangles = other.triangles;
    MarkChanged();
    return *this;
}

std::shared_ptr<Mesh> Mesh::FromKind(MeshKind kind) {
    internal::MeshData data = internal::BuildProceduralMesh(kind);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = EnumName(kind);
    mesh->vertices.reserve(data.vertices.size());
    for (const internal::MeshVertex& v : data.vertices) {
        mesh->vertices.emplace_back(v.position.x, v.position.y, v.position.z);
        mesh->normals.emplace_back(v.normal.x, v.normal.y, v.normal.z);
        mesh->uv.emplace_back(v.uv.x, v.uv.y);
    }
    mesh->triangles.assign(data.indices.begin(), data.indices.end());
    return mesh;
}

}  // namespace engine
