#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineFixture.h"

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

}  // namespace
