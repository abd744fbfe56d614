#include "engine/physics/MeshCollider.h"

#include <glm/geometric.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"

ENGINE_ENUM(engine::MeshColliderSource, {"Triangles", engine::MeshColliderSource::Triangles},
            {"Box", engine::MeshColliderSource::Box}, {"Plane", engine::MeshColliderSource::Plane},
            {"Quad", engine::MeshColliderSource::Quad});

namespace engine {
namespace {

using internal::TriangleMesh;

// A rectangle from its centre and two half-extent axes, wound to face along n; uv (0,0) at centre - u - v.
void Face(TriangleMesh& m, glm::vec3 centre, glm::vec3 u, glm::vec3 v, glm::vec3 n) {
    auto base = uint32_t(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {centre - u - v, centre + u - v, centre + u + v, centre - u + v});
    m.uvs.insert(m.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    bool along = glm::dot(glm::cross(u, v), n) > 0;
    uint32_t b = along ? base + 1 : base + 3, d = along ? base + 3 : base + 1;
    m.indices.insert(m.indices.end(), {base, b, base + 2, base, base + 2, d});
}

std::shared_ptr<const TriangleMesh> BuiltIn(MeshColliderSource kind) {
    static const auto box = [] {
        auto m = std::make_shared<TriangleMesh>();
        Face(*m, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 0.5f, 0}, {1, 0, 0});
        Face(*m, {-0.5f, 0, 0}, {0, 0, -0.5f}, {0, 0.5f, 0}, {-1, 0, 0});
        Face(*m, {0, 0.5f, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 1, 0});
        Face(*m, {0, -0.5f, 0}, {0.5f, 0, 0}, {0, 0, -0.5f}, {0, -1, 0});
        Face(*m, {0, 0, 0.5f}, {-0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, 1});
        Face(*m, {0, 0, -0.5f}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
        return m;
    }();
    static const auto plane = [] {
        auto m = std::make_shared<TriangleMesh>();
        Face(*m, {0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0});
        return m;
    }();
    static const auto quad = [] {
        auto m = std::make_shared<TriangleMesh>();
        Face(*m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
        return m;
    }();
    switch (kind) {
        case MeshColliderSource::Box:
            return box;
        case MeshColliderSource::Plane:
            return plane;
        case MeshColliderSource::Quad:
            return quad;
        case MeshColliderSource::Triangles:
            break;
    }
    return nullptr;
}

}  // namespace

void MeshCollider::SetTriangles(std::vector<Vector3> newVertices, std::vector<int> newTriangles,
                                std::vector<Vector2> newUv) {
    mesh = MeshColliderSource::Triangles;
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    uv = std::move(newUv);
    built_.reset();
}

internal::Shape MeshCollider::LocalShape() {
    if (built_ && builtFrom_ == mesh) return internal::Shape::Mesh(built_);
    builtFrom_ = mesh;
    if (mesh != MeshColliderSource::Triangles) {
        built_ = BuiltIn(mesh);
        return internal::Shape::Mesh(built_);
    }
    auto m = std::make_shared<TriangleMesh>();
    std::string problem;
    for (size_t i = 0; i < triangles.size() && problem.empty(); ++i)
        if (triangles[i] < 0) problem = "triangles[" + std::to_string(i) + "] is negative";
    if (problem.empty()) {
        m->vertices.reserve(vertices.size());
        for (Vector3 v : vertices) m->vertices.emplace_back(v.x, v.y, v.z);
        for (Vector2 t : uv) m->uvs.emplace_back(t.x, t.y);
        m->indices.assign(triangles.begin(), triangles.end());
        m->Validate(&problem);
    }
    if (!problem.empty()) {
        Log::Error("MeshCollider on \"" + gameObject().name + "\": the mesh " + problem +
                   "; it collides with nothing");
        m = std::make_shared<TriangleMesh>();
    }
    built_ = std::move(m);
    return internal::Shape::Mesh(built_);
}

ENGINE_COMPONENT(MeshCollider);

}  // namespace engine
