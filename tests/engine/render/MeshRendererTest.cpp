#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class MeshBounds : public EngineTest {};

TEST_F(MeshBounds, TheBoxHoldsTheScaledTurnedMeshWhereItStands) {
    struct Case {
        MeshKind mesh;
        Vector3 position, euler, scale;
        Vector3 min, max;
    };
    const Case cases[] = {
        {MeshKind::Box, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {MeshKind::Capsule, {1, 1, 0}, {0, 0, 0}, {2, 1, 2}, {0, 0, -1}, {2, 2, 1}},
        {MeshKind::Cylinder, {0, 0, 0}, {0, 0, 90}, {1, 3, 1}, {-3, -0.5f, -0.5f}, {3, 0.5f, 0.5f}},
        {MeshKind::Cone, {0, 2, 0}, {0, 0, 0}, {2, 2, 2}, {-1, 1, -1}, {1, 3, 1}},
        {MeshKind::Plane, {0, 0, 0}, {0, 0, 0}, {0.5f, 1, 2}, {-2.5f, 0, -10}, {2.5f, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.mesh));
        auto* r = GameObject::Create("part")->AddComponent<MeshRenderer>();
        r->mesh = c.mesh;
        r->transform().SetPosition(c.position);
        r->transform().SetRotation(Quaternion::Euler(c.euler.x, c.euler.y, c.euler.z));
        r->transform().SetLocalScale(c.scale);
        Bounds b = r->bounds();
        EXPECT_LT(Vector3::Distance(b.min(), c.min), 1e-4f) << ToString(b.min());
        EXPECT_LT(Vector3::Distance(b.max(), c.max), 1e-4f) << ToString(b.max());
    }
}

// Along every one of many directions, the outline reaches at least as far as the mesh, and not much further.
TEST_F(MeshBounds, TheOutlineHoldsTheMeshAndHugsIt) {
    auto* r = GameObject::Create("part")->AddComponent<MeshRenderer>();
    for (int k = 0; k < kMeshKindCount; ++k) {
        r->mesh = static_cast<MeshKind>(k);
        SCOPED_TRACE(EnumName(r->mesh));
        internal::MeshData mesh = internal::BuildProceduralMesh(r->mesh);
        const std::vector<Vector3>& outline = r->localOutline();
        ASSERT_FALSE(outline.empty());
        EXPECT_LE(outline.size(), 34u) << "a few points, cheap to project";
        for (int i = 0; i < 200; ++i) {
            // Directions spread over the sphere (a golden-angle spiral).
            float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / 200.0f, ring = std::sqrt(1.0f - y * y);
            float a = 2.39996f * static_cast<float>(i);
            Vector3 d(ring * std::cos(a), y, ring * std::sin(a));
            float reachMesh = -1e9f, reachOutline = -1e9f;
            for (const auto& v : mesh.vertices)
                reachMesh = std::max(reachMesh, Vector3::Dot({v.position.x, v.position.y, v.position.z}, d));
            for (Vector3 p : outline) reachOutline = std::max(reachOutline, Vector3::Dot(p, d));
            EXPECT_GE(reachOutline, reachMesh - 1e-4f) << ToString(d);
            EXPECT_LE(reachOutline, reachMesh + 0.1f) << ToString(d);
        }
    }
}

}  // namespace
