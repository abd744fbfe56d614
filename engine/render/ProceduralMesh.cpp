#include "engine/render/ProceduralMesh.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace engine::internal {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct Builder {
    MeshData mesh;
    int segments = 16;  // around the y axis
    int rings = 12;     // pole to pole on spheres

    std::uint32_t Vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        mesh.vertices.push_back({p, glm::normalize(n), uv});
        return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
    }
    // Winding is settled afterwards from the normals, so callers need not care about it.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        glm::vec3 pa = mesh.vertices[a].position, pb = mesh.vertices[b].position,
                  pc = mesh.vertices[c].position;
        glm::vec3 g = glm::cross(pb - pa, pc - pa);
        if (glm::dot(g, g) < 1e-12f) return;
        glm::vec3 n = mesh.vertices[a].normal + mesh.vertices[b].normal + mesh.vertices[c].normal;
        if (glm::dot(g, n) < 0.0f) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A flat rectangle: centre, two half-extent axes, normal.
    void Face(glm::vec3 centre, glm::vec3 u, glm::vec3 v, glm::vec3 n) {
        std::uint32_t a = Vertex(centre - u - v, n, {0, 0});
        std::uint32_t b = Vertex(centre + u - v, n, {1, 0});
        std::uint32_t c = Vertex(centre + u + v, n, {1, 1});
        std::uint32_t d = Vertex(centre - u + v, n, {0, 1});
        Quad(a, b, c, d);
    }
    // A disc at height y facing up or down.
    void Disc(float y, float radius, float ny) {
        std::uint32_t centre = Vertex({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
        for (int i = 0; i <= segments; ++i) {
            float a = 2.0f * kPi * static_cast<float>(i) / segments;
            float c = std::cos(a), s = std::sin(a);
            std::uint32_t v =
                Vertex({radius * c, y, radius * s}, {0, ny, 0}, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
            if (i > 0) Triangle(centre, v - 1, v);
        }
    }
    // Latitude-longitude surface; the upper half is raised by lift, the lower half lowered by it.
    void RoundedShell(float radius, float lift, float totalHeight) {
        const int half = rings / 2;
        std::uint32_t start = static_cast<std::uint32_t>(mesh.vertices.size());
        int rows = 0;
        for (int ring = 0; ring <= rings; ++ring) {
            // The equator appears twice when lifted, once per hemisphere, so the side between is straight.
            int copies = (lift > 0.0f && ring == half) ? 2 : 1;
            for (int copy = 0; copy < copies; ++copy) {
                float phi = kPi * static_cast<float>(ring) / rings;  // 0 at the top
                float ny = std::cos(phi), r = std::sin(phi);
                bool upper = ring < half || (ring == half && copy == 0 && copies == 2);
                float y = radius * ny + (upper ? lift : -lift);
                for (int i = 0; i <= segments; ++i) {
                    float a = 2.0f * kPi * static_cast<float>(i) / segments;
                    glm::vec3 n{r * std::cos(a), ny, r * std::sin(a)};
                    glm::vec2 uv{static_cast<float>(i) / segments, 0.5f + y / totalHeight};
                    Vertex({radius * n.x, y, radius * n.z}, n, uv);
                }
                ++rows;
            }
        }
        const std::uint32_t stride = segments + 1;
        for (int row = 0; row + 1 < rows; ++row) {
            for (int i = 0; i < segments; ++i) {
                std::uint32_t a = start + row * stride + i;
                std::uint32_t b = a + 1, c = a + stride + 1, d = a + stride;
                Quad(a, b, c, d);  // degenerate halves at the poles are dropped
            }
        }
    }
};

void Finish(MeshData& m) {
    if (m.vertices.empty()) return;
    m.boundsMin = m.boundsMax = m.vertices[0].position;
    for (const MeshVertex& v : m.vertices) {
        m.boundsMin = glm::min(m.boundsMin, v.position);
        m.boundsMax = glm::max(m.boundsMax, v.position);
    }
}

}  // namespace

int SidesAround(MeshDetail detail) {
    switch (detail) {
        case MeshDetail::Full:
            break;
        case MeshDetail::Medium:
            return 12;
        case MeshDetail::Low:
            return 10;
        case MeshDetail::Tiny:
            return 6;
    }
    return 16;
}

float OutlineError(MeshDetail detail, float radius) {
    return radius * (1.0f - std::cos(kPi / static_cast<float>(SidesAround(detail))));
}

MeshDetail DetailFor(float radius, float maxError, MeshDetail coarsest) {
    for (int d = static_cast<int>(coarsest); d > 0; --d) {
        auto detail = static_cast<MeshDetail>(d);
        if (OutlineError(detail, radius) <= maxError) return detail;
    }
    return MeshDetail::Full;
}

MeshData BuildProceduralMesh(MeshKind kind, MeshDetail detail) {
    Builder b;
    b.segments = SidesAround(detail);
    // Pole to pole the outline is a polygon of twice the rings' sides, a little finer than round the axis.
    const int rings[kMeshDetailCount] = {12, 8, 6, 4};
    b.rings = rings[static_cast<size_t>(detail)];
    switch (kind) {
        case MeshKind::Box:
            b.Face({0.5f, 0, 0}, {0, 0, 0.5f}, {0, 0.5f, 0}, {1, 0, 0});
            b.Face({-0.5f, 0, 0}, {0, 0, -0.5f}, {0, 0.5f, 0}, {-1, 0, 0});
            b.Face({0, 0.5f, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 1, 0});
            b.Face({0, -0.5f, 0}, {0.5f, 0, 0}, {0, 0, -0.5f}, {0, -1, 0});
            b.Face({0, 0, 0.5f}, {-0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, 1});
            b.Face({0, 0, -0.5f}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
            break;
        case MeshKind::Sphere:
            b.RoundedShell(0.5f, 0.0f, 1.0f);
            break;
        case MeshKind::Capsule:
            b.RoundedShell(0.5f, 0.5f, 2.0f);
            break;
        case MeshKind::Cylinder: {
            std::uint32_t start = static_cast<std::uint32_t>(b.mesh.vertices.size());
            for (int i = 0; i <= b.segments; ++i) {
                float a = 2.0f * kPi * static_cast<float>(i) / b.segments;
                glm::vec3 n{std::cos(a), 0, std::sin(a)};
                float u = static_cast<float>(i) / b.segments;
                b.Vertex({0.5f * n.x, -1.0f, 0.5f * n.z}, n, {u, 0});
                b.Vertex({0.5f * n.x, 1.0f, 0.5f * n.z}, n, {u, 1});
            }
            for (int i = 0; i < b.segments; ++i) {
                std::uint32_t a = start + 2 * i;
                b.Quad(a, a + 2, a + 3, a + 1);
            }
            b.Disc(1.0f, 0.5f, 1.0f);
            b.Disc(-1.0f, 0.5f, -1.0f);
            break;
        }
        case MeshKind::Cone: {
            const float radius = 0.5f, height = 1.0f;
            std::uint32_t start = static_cast<std::uint32_t>(b.mesh.vertices.size());
            for (int i = 0; i <= b.segments; ++i) {
                float a = 2.0f * kPi * static_cast<float>(i) / b.segments;
                b.Vertex({radius * std::cos(a), -0.5f, radius * std::sin(a)},
                         {height * std::cos(a), radius, height * std::sin(a)},
                         {static_cast<float>(i) / b.segments, 0});
            }
            for (int i = 0; i < b.segments; ++i) {
                // Each slice has its own tip, with the normal halfway round it, so the shading stays smooth.
                float mid = 2.0f * kPi * (static_cast<float>(i) + 0.5f) / b.segments;
                std::uint32_t tip =
                    b.Vertex({0, 0.5f, 0}, {height * std::cos(mid), radius, height * std::sin(mid)},
                             {(static_cast<float>(i) + 0.5f) / b.segments, 1});
                b.Triangle(start + i, start + i + 1, tip);
            }
            b.Disc(-0.5f, radius, -1.0f);
            break;
        }
        case MeshKind::Plane:
            b.Face({0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0});
            break;
        case MeshKind::Quad:
            b.Face({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
            break;
    }
    Finish(b.mesh);
    return std::move(b.mesh);
}

MeshBounds LocalBounds(MeshKind kind) {
    switch (kind) {
        case MeshKind::Capsule:
        case MeshKind::Cylinder:
            return {{-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}};
        case MeshKind::Plane:
            return {{-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}};
        case MeshKind::Quad:
            return {{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}};
        case MeshKind::Box:
        case MeshKind::Sphere:
        case MeshKind::Cone:
            break;
    }
    return {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
}

bool IsClosed(MeshKind kind) { return kind != MeshKind::Plane && kind != MeshKind::Quad; }

bool HasDetailLevels(MeshKind kind) {
    return kind == MeshKind::Sphere || kind == MeshKind::Capsule || kind == MeshKind::Cylinder ||
           kind == MeshKind::Cone;
}

}  // namespace engine::internal
