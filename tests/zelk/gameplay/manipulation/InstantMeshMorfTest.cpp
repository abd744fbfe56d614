/*
 * Checks how two source meshes are blended, vertex by vertex, into the mesh that the MeshRenderer
 * on the same object shows. The tests set mesh0, mesh1 and progress by hand or let activation
 * build the meshes from shape data, then call MorfNow() and read renderer->shownMesh(). The blend
 * needs equal vertex counts and leaves its sources untouched.
 */
#include "zelk/gameplay/manipulation/InstantMeshMorf.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineTest.h"

using namespace engine;
using ZELK::InstantMeshMorf;

namespace {
// Puts vertex i at (x, i, 0): y identifies the vertex and x alone shows how far the blend has
// gone.
std::shared_ptr<Mesh> Line(int vertices, float x, Vector3 normal) {
    auto m = std::make_shared<Mesh>();
    for (int i = 0; i < vertices; ++i) {
        m->vertices.emplace_back(x, static_cast<float>(i), 0);
        m->normals.push_back(normal);
    }
    return m;
}

class Morph : public EngineTest {
protected:
    InstantMeshMorf* NewMorph() {
        auto* object = GameObject::Create("Blob");
        renderer = object->AddComponent<MeshRenderer>();
        return object->AddComponent<InstantMeshMorf>();
    }
    MeshRenderer* renderer = nullptr;
};
}  // namespace

TEST_F(Morph, TheBlendMovesPositionsAndNormalsByTheClampedProgress) {
    InstantMeshMorf* morph = NewMorph();
    morph->mesh0 = Line(100, 0, {1, 0, 0});
    morph->mesh1 = Line(100, 4, {0, 1, 0});
    morph->progress = 0.25f;
    morph->MorfNow();
    std::shared_ptr<Mesh> shown = renderer->shownMesh();
    ASSERT_TRUE(shown);
    // A quarter of the way from x 0 to x 4 is 1; y is 7 in both meshes and stays.
    EXPECT_EQ(shown->vertices[7], Vector3(1, 7, 0));
    EXPECT_EQ(shown->normals[7], Vector3(0.75f, 0.25f, 0)) << "not renormalised";
    // Clamped to 1, so x becomes 4; without the clamp it would be 12.
    morph->progress = 3;
    morph->MorfNow();
    EXPECT_NE(renderer->shownMesh(), shown) << "a new copy each time";
    EXPECT_EQ(renderer->shownMesh()->vertices[0], Vector3(4, 0, 0));
    EXPECT_EQ(morph->mesh0->vertices[0], Vector3(0, 0, 0)) << "the source meshes stay";
}

TEST_F(Morph, MeshesOfDifferentVertexCountsLeaveTheShownMeshAlone) {
    InstantMeshMorf* morph = NewMorph();
    morph->mesh0 = Line(100, 0, {1, 0, 0});
    morph->mesh1 = Line(100, 1, {1, 0, 0});
    // The first blend has matching counts, so there is a shown mesh for the failed second one to
    // preserve.
    morph->MorfNow();
    std::shared_ptr<Mesh> shown = renderer->shownMesh();
    morph->mesh1 = Line(101, 1, {1, 0, 0});
    morph->MorfNow();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "mesh vertex count dont match"));
    EXPECT_EQ(renderer->shownMesh(), shown);
}

TEST_F(Morph, ShapesFromDataGiveTheMeshesWhenNoneAreSet) {
    auto* object = GameObject::Create("Blob");
    // The shape must be changed before activation, because that is when the missing meshes are
    // built from it.
    object->SetActive(false);
    renderer = object->AddComponent<MeshRenderer>();
    auto* morph = object->AddComponent<InstantMeshMorf>();
    morph->shape1.scale = {2, 0.5f, 2};
    object->SetActive(true);
    ASSERT_TRUE(morph->mesh0 && morph->mesh1);
    EXPECT_EQ(morph->mesh0->vertexCount(), morph->mesh1->vertexCount());
    morph->progress = 1;
    morph->MorfNow();
    // At progress 1 the result is mesh1 alone, which is the same shape as mesh0 with its vertices
    // scaled by shape1.
    EXPECT_EQ(renderer->shownMesh()->vertices[3], Vector3::Scale(morph->mesh0->vertices[3], {2, 0.5f, 2}));
}
