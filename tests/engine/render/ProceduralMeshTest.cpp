/*
 * Builds the procedural shapes at several levels of detail and checks their size, normals, winding
 * and triangle counts. One table of cases drives two parameterised tests, one for the full mesh
 * and one for the bounds that are known without building it. The other tests tie the detail levels
 * to the number of sides really built and check which level is chosen for a given size on screen.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <glm/geometric.hpp>

#include "engine/render/ProceduralMesh.h"

namespace engine::internal {
namespace {

// The expected full-detail bounds of a shape. The closed flag marks solid shapes, whose normals
// must point away from the centre.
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
        // The cross product of two edges points to the side from which the corners run
        // anticlockwise, and its length is zero for a degenerate triangle. Corners (0,0,0),
        // (0,0,1) and (1,0,0) give (0,1,0), facing up.
        glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
        EXPECT_GT(glm::length(face), 0.0f) << "degenerate triangle " << i / 3;
        // Corner normals on curved shapes differ, so their sum stands for the facing of the whole
        // triangle. Wrong ones are counted, which gives one failure in place of one for each
        // triangle.
        if (glm::dot(face, a.normal + b.normal + d.normal) <= 0.0f) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "triangles wound against their normals";
}

// Culling trusts the known box: it must hold the mesh at every detail, and be exact at full detail.
TEST_P(ProceduralMeshCases, KnowsABoxAroundItselfWithoutBeingBuilt) {
    const Case& c = GetParam();
    MeshBounds known = LocalBounds(c.kind);
    for (MeshDetail d : {MeshDetail::Full, MeshDetail::Medium, MeshDetail::Low, MeshDetail::Tiny}) {
        MeshData m = BuildProceduralMesh(c.kind, d);
        for (int k = 0; k < 3; ++k) {
            // Coarser outlines cut across the curve and may lie inside the box, so they are only
            // forbidden to stick out; culling by a box that is too small would drop visible parts.
            EXPECT_GE(m.boundsMin[k], known.min[k] - 1e-5f) << "axis " << k;
            EXPECT_LE(m.boundsMax[k], known.max[k] + 1e-5f) << "axis " << k;
            if (d == MeshDetail::Full) {
                EXPECT_NEAR(m.boundsMin[k], known.min[k], 1e-5f) << "axis " << k;
                EXPECT_NEAR(m.boundsMax[k], known.max[k], 1e-5f) << "axis " << k;
            }
        }
        if (d != MeshDetail::Full) {
            // Checks both directions: a shape that claims detail levels must shrink at each
            // coarser one, and a shape that claims none must not.
            EXPECT_EQ(HasDetailLevels(c.kind), m.indices.size() < BuildProceduralMesh(c.kind).indices.size());
        }
    }
}

// GoogleTest adds the returned text to each test's name, so case names must be unique and made
// only of letters, digits and underscores.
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

TEST(ProceduralMesh, EachCoarserDetailHasFewerSidesAndTriangles) {
    const MeshDetail details[] = {MeshDetail::Full, MeshDetail::Medium, MeshDetail::Low, MeshDetail::Tiny};
    for (MeshKind kind : {MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder, MeshKind::Cone}) {
        // The largest possible value lets the first, finest level pass; after that each level must
        // have strictly fewer triangles than the one before.
        size_t finer = SIZE_MAX;
        for (MeshDetail d : details) {
            size_t triangles = BuildProceduralMesh(kind, d).indices.size() / 3;
            EXPECT_LT(triangles, finer)
                << "kind " << static_cast<int>(kind) << " detail " << static_cast<int>(d);
            finer = triangles;
        }
    }
    // The outline error the detail choice relies on is that of the mesh built: the cylinder's rim has
    // as many corners as the detail says.
    for (MeshDetail d : details) {
        // Counts vertices on the upper edge of the side wall. The cap shares that height, but its
        // normals point up, so the test for a level normal leaves them out.
        int rim = 0;
        for (const MeshVertex& v : BuildProceduralMesh(MeshKind::Cylinder, d).vertices)
            if (v.position.y == 1.0f && v.normal.y == 0.0f) ++rim;
        EXPECT_EQ(rim, SidesAround(d) + 1) << "detail " << static_cast<int>(d);  // the seam twice
    }
}

// The error is how far a polygon's side falls short of the true circle, radius * (1 - cos(pi /
// sides)). For radius 7 and ten sides that is 7 * 0.049 = 0.34, just within 0.35. The third value
// limits how coarse the answer may be, and when no level meets the error the finest is used.
TEST(ProceduralMesh, DetailForTakesTheCoarsestOutlineWithinTheError) {
    struct Pick {
        float radius, maxError;
        MeshDetail coarsest, expected;
    };
    const Pick picks[] = {
        {1.0f, 0.35f, MeshDetail::Low, MeshDetail::Low},      // off by 0.05 px
        {7.0f, 0.35f, MeshDetail::Low, MeshDetail::Low},      // ten sides: 0.34 px
        {7.5f, 0.35f, MeshDetail::Low, MeshDetail::Medium},   // ten sides: 0.37 px, twelve: 0.25
        {10.0f, 0.35f, MeshDetail::Low, MeshDetail::Medium},  // twelve sides: 0.34 px
        {11.0f, 0.35f, MeshDetail::Low, MeshDetail::Full},    // twelve sides: 0.37 px
        {200.0f, 0.35f, MeshDetail::Low, MeshDetail::Full},   // nothing is fine enough
        {2.0f, 0.35f, MeshDetail::Low, MeshDetail::Low},      // six would do, but are not allowed
        {2.0f, 0.35f, MeshDetail::Tiny, MeshDetail::Tiny},    // six sides: 0.27 px
        {7.0f, 1.0f, MeshDetail::Tiny, MeshDetail::Tiny},     // six sides: 0.94 px
        {8.0f, 1.0f, MeshDetail::Tiny, MeshDetail::Low},      // six sides: 1.07 px
        {0.0f, 0.35f, MeshDetail::Tiny, MeshDetail::Tiny},
    };
    for (const Pick& p : picks) {
        EXPECT_EQ(DetailFor(p.radius, p.maxError, p.coarsest), p.expected)
            << "radius " << p.radius << " error " << p.maxError;
    }
}

TEST(ProceduralMesh, FlatShapesFaceTheWayTheirDescriptionsSay) {
    for (const MeshVertex& v : BuildProceduralMesh(MeshKind::Plane).vertices)
        EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
    // The quad's front is towards negative z, so a viewer has to stand on that side to see it when
    // back faces are culled.
    for (const MeshVertex& v : BuildProceduralMesh(MeshKind::Quad).vertices)
        EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
}

}  // namespace
}  // namespace engine::internal
