/*
 * Checks that a mesh built from a kind carries as many vertices and indices as the raw procedural
 * data, and that a copied mesh gets an id of its own and a higher version once it is marked as
 * changed.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include "engine/render/ProceduralMesh.h"

using engine::Mesh;
using engine::MeshKind;

TEST(MeshLists, ABuiltInMeshCopiesEveryVertexWithItsNormalAndUv) {
    std::shared_ptr<Mesh> box = Mesh::FromKind(MeshKind::Box);
    engine::internal::MeshData data = engine::internal::BuildProceduralMesh(MeshKind::Box);
    ASSERT_EQ(box->vertexCount(), static_cast<int>(data.vertices.size()));
    EXPECT_EQ(box->normals.size(), box->vertices.size());
    EXPECT_EQ(box->uv.size(), box->vertices.size());
    EXPECT_EQ(box->triangles.size(), data.indices.size());
    EXPECT_EQ(box->name, "Box");
}

TEST(MeshLists, ACopyIsAMeshOfItsOwnAndAnEditShowsInTheVersion) {
    std::shared_ptr<Mesh> sphere = Mesh::FromKind(MeshKind::Sphere);
    Mesh copy(*sphere);
    EXPECT_NE(copy.id(), sphere->id());
    EXPECT_EQ(copy.vertices, sphere->vertices);
    std::uint64_t v = copy.version();
    // The test asks only for a higher version, so a step larger than one would also pass.
    copy.MarkChanged();
    EXPECT_GT(copy.version(), v);
}
