/*
 * Checks the public NavMesh::SamplePosition and the NavMeshHit it fills, first with no mesh at all
 * and then on a baked ground. A miss has to be readable from the hit record as well as from the
 * return value.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavTestBox.h"
#include "support/EngineTest.h"

using engine::NavMesh;
using engine::NavMeshHit;
using engine::Vector3;

using NavMeshSampling = EngineTest;

TEST_F(NavMeshSampling, MissesEverythingBeforeAnyBake) {
    NavMeshHit hit;
    // A reach of 100 rules out distance as the cause of the miss. The record is filled even so,
    // with infinity in place of a position and distance.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 100.0f, NavMesh::AllAreas));
    EXPECT_FALSE(hit.hit);
    EXPECT_TRUE(std::isinf(hit.distance));
    EXPECT_TRUE(std::isinf(hit.position.x));
}

TEST_F(NavMeshSampling, HitsWithinMaxDistanceAndMissesBeyond) {
    MakeNavTestGround();
    auto* surface = engine::GameObject::Create("Level")->AddComponent<engine::NavMeshSurface>();
    ASSERT_TRUE(surface->BuildNavMesh());

    NavMeshHit hit;
    // The point is 1 above the ground, within the reach of 1.5; the one tried later is 2 above and
    // misses.
    ASSERT_TRUE(NavMesh::SamplePosition({3, 1, 2}, hit, 1.5f, NavMesh::AllAreas));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, 3, 1e-3);
    EXPECT_NEAR(hit.position.y, 0, 0.15);
    EXPECT_NEAR(hit.position.z, 2, 1e-3);
    EXPECT_NEAR(hit.distance, Vector3::Distance(hit.position, {3, 1, 2}), 1e-4);
    EXPECT_EQ(hit.mask, 1);

    EXPECT_FALSE(NavMesh::SamplePosition({3, 2, 2}, hit, 1.5f, NavMesh::AllAreas));
    // The record still held the earlier hit, so a miss has to clear it.
    EXPECT_FALSE(hit.hit);
    EXPECT_FALSE(NavMesh::SamplePosition({3, 0.5f, 2}, hit, 1.5f, 1 << 3)) << "area outside the mask";
}
