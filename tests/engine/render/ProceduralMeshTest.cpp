#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/ProceduralMesh.h"

namespace engine::internal {
namespace {

struct Case {
    const char* name;
    MeshKind kind;
    glm::vec3 boundsMin, boundsMax;
    bool closed;
};

class ProceduralMeshCases : public ::testing::TestWithParam<Case> {};

TEST_P(ProceduralMeshCases, HasTheDocumentedSizeAndOutwardFacingTriangles) {
    const Case& c = GetParam();
    MeshData m = BuildProceduralMesh(c.kind);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(m.boundsMin[k], c.boundsMin[k], 1e-5f) << "axis " << k;
        EXPECT_NEAR(m.boundsMax[k], c.boundsMax[k], 1e-5f) << "axis " << k;
    }
    for (const MeshVertex& v : m.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        EXPECT_GE(v.uv.x, -1e-5f);
        EXPECT_LE(v.uv.x, 1.0f + 1e-5f);
        EXPECT_GE(v.uv.y, -1e-5f);
        EXPECT_LE(v.uv.y, 1.0f + 1e-5f);
        // Every shape here is convex about its centre, so normals point away from it.
        if (c.closed) {
            EXPECT_GE(glm::dot(v.normal, v.position), -1e-4f);
        }
    }
    int wrong = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        ASSERT_LT(m.indices[i + 2], m.vertices.size());
        const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                         &d = m.vertices[m.indices[i + 2]];
        glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
        EXPECT_GT(glm::length(face), 0.0f) << "degenerate triangle " << i / 3;
        if (glm::dot(face, a.normal + b.normal + d.normal) <= 0.0f) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "triangles wound against their normals";
}

// Culling trusts the known box: it must hold the mesh at every detail, and be exact at full detail.
TEST_P(ProceduralMeshCases, KnowsABoxAroundItselfWithoutBeingBuilt) {
    const Case& c = GetParam();
    MeshBounds known = LocalBounds(c.kind);
    for (MeshDetail d : {MeshDetail::Full, MeshDetail::Low, MeshDetail::Tiny}) {
        MeshData m = BuildProceduralMesh(c.kind, d);
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(m.boundsMin[k], known.min[k] - 1e-5f) << "axis " << k;
            EXPECT_LE(m.boundsMax[k], known.max[k] + 1e-5f) << "axis " << k;
            if (d == MeshDetail::Full) {
                EXPECT_NEAR(m.boundsMin[k], known.min[k], 1e-5f) << "axis " << k;
                EXPECT_NEAR(m.boundsMax[k], known.max[k], 1e-5f) << "axis " << k;
            }
        }
        if (d != MeshDetail::Full) {
            EXPECT_EQ(HasDetailLevels(c.kind), m.indices.size() < BuildProceduralMesh(c.kind).indices.size());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    ProceduralMesh, ProceduralMeshCases,
    ::testing::Values(Case{"Box", MeshKind::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      Case{"Sphere", MeshKind::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      Case{"Capsule", MeshKind::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
                      Case{"Cylinder", MeshKind::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
                      Case{"Cone", MeshKind::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      Case{"Plane", MeshKind::Plane, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}, false},
                      Case{"Quad", MeshKind::Quad, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProceduralMesh, FlatShapesFaceTheWayTheirDescriptionsSay) {
    for (const MeshVertex& v : BuildProceduralMesh(MeshKind::Plane).vertices)
        EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
    for (const MeshVertex& v : BuildProceduralMesh(MeshKind::Quad).vertices)
        EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
}

}  // namespace
}  // namespace engine::internal
