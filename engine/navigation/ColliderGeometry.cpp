#include "engine/navigation/ColliderGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"

namespace engine::internal {
namespace {

// Round shapes go in as this many sides around and rings from pole to pole.
constexpr int kSides = 16;
constexpr int kRings = 8;

Vector3 V(glm::vec3 v) { return {v.x, v.y, v.z}; }

void AppendBox(NavMeshGeometry& out, Vector3 origin, Quaternion rotation, Vector3 half) {
    const int first = out.triangleCount();
    int v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = out.AddVertex(origin + rotation * Vector3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                                         i & 4 ? half.z : -half.z));
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : faces) {
        out.AddTriangle(v[f[0]], v[f[1]], v[f[2]]);
        out.AddTriangle(v[f[0]], v[f[2]], v[f[3]]);
    }
    out.MarkSolid(first);
}

// A sphere (halfLength 0) or a capsule whose hemispheres sit halfLength above and below origin along the
// rotated y axis.
void AppendRound(NavMeshGeometry& out, Vector3 origin, Quaternion rotation, float radius, float halfLength) {
    const int first = out.triangleCount();
    std::vector<int> previous, ring(kSides);
    for (int half = 0; half < 2; ++half)
        for (int j = half * kRings / 2; j <= (half + 1) * kRings / 2; ++j) {
            const float theta = Mathf::PI * static_cast<float>(j) / kRings;
            const float y = std::cos(theta) * radius + (half == 0 ? halfLength : -halfLength);
            const float r = std::sin(theta) * radius;
            for (int i = 0; i < kSides; ++i) {
                const float phi = 2.0f * Mathf::PI * static_cast<float>(i) / kSides;
                ring[i] = out.AddVertex(origin + rotation * Vector3(r * std::cos(phi), y, r * std::sin(phi)));
            }
            if (!previous.empty())
                for (int i = 0; i < kSides; ++i) {
                    const int n = (i + 1) % kSides;
                    out.AddTriangle(previous[i], ring[i], ring[n]);
                    out.AddTriangle(previous[i], ring[n], previous[n]);
                }
            previous = ring;
        }
    out.MarkSolid(first);
}

}  // namespace

void AppendColliderGeometry(Collider& collider, NavMeshGeometry& out) {
    const Shape shape = collider.LocalShape();
    const Transform& t = collider.transform();
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    const Vector3 scale = t.lossyScale();
    const Vector3 absScale(std::abs(scale.x), std::abs(scale.y), std::abs(scale.z));
    const Vector3 origin = position + rotation * Vector3::Scale(V(shape.center), scale);
    switch (shape.kind) {
        case ShapeKind::Box:
            AppendBox(out, origin, rotation, Vector3::Scale(V(shape.halfExtents), absScale));
            break;
        case ShapeKind::Sphere:
            AppendRound(out, origin, rotation, shape.radius * std::max({absScale.x, absScale.y, absScale.z}),
                        0.0f);
            break;
        case ShapeKind::Capsule: {
            const float r = shape.radius * std::max(absScale.x, absScale.z);
            const float h = shape.height * absScale.y;
            AppendRound(out, origin, rotation, r, std::max(0.0f, h * 0.5f - r));
            break;
        }
        case ShapeKind::Mesh: {
            if (!shape.mesh || shape.mesh->TriangleCount() == 0) break;
            const int first = out.triangleCount();
            const int base = static_cast<int>(out.vertices.size());
            for (const glm::vec3& v : shape.mesh->vertices)
                out.AddVertex(position + rotation * Vector3::Scale(V(v), scale));
            for (size_t i = 0; i + 2 < shape.mesh->indices.size(); i += 3)
                out.AddTriangle(base + static_cast<int>(shape.mesh->indices[i]),
                                base + static_cast<int>(shape.mesh->indices[i + 1]),
                                base + static_cast<int>(shape.mesh->indices[i + 2]));
            const auto* meshCollider = dynamic_cast<const MeshCollider*>(&collider);
            if (meshCollider && meshCollider->mesh == MeshColliderSource::Box) out.MarkSolid(first);
            break;
        }
    }
}

}  // namespace engine::internal
