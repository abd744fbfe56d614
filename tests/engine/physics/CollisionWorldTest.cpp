/*
 * Checks CollisionWorld directly, without game objects: ray casts, sphere casts, sphere overlaps,
 * collider ids, trigger events and triangle collection. Most tests build a ColliderDesc with Desc,
 * add it to a fresh world and compare a query with a distance worked out by hand. Ids returned by
 * Add are what later calls use to move, disable or remove a collider. Trigger events come from
 * comparing one UpdateTriggers call with the one before, so those tests alternate moves and
 * updates.
 */
#include "engine/physics/CollisionWorld.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

using namespace engine::internal;

namespace {

// One bit per layer, all 32 set, so no layer is filtered out.
constexpr uint32_t kAll = 0xFFFFFFFFu;
constexpr float kTol = 1e-3f;

// Rotation and scale keep their defaults; tests that need them set d.pose afterwards, before Add.
ColliderDesc Desc(Shape shape, glm::vec3 position, int layer = 0) {
    ColliderDesc d;
    d.shape = std::move(shape);
    d.pose.position = position;
    d.layer = layer;
    return d;
}

// A 2 x 2 square in the xz plane, centred on the origin, facing up, uv (0,0) at (-1,-1) and (1,1) at (1,1).
std::shared_ptr<TriangleMesh> Quad() {
    auto m = std::make_shared<TriangleMesh>();
    m->vertices = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}};
    m->uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // The winding decides which side is the front. For the first triangle, cross(b - a, c - a) is
    // (0, 4, 0), so it faces up; reversing the order would make rays from above pass through.
    m->indices = {0, 1, 2, 0, 2, 3};
    return m;
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

}  // namespace

// One row of the table below: a shape, the scale of its pose and the distance at which the ray
// must stop.
struct RayShapeCase {
    const char* name;
    Shape shape;
    glm::vec3 scale;
    float expectedDistance;  // ray from (0, 0, -10) along +z, collider at the origin
};

class CollisionWorldRaycastShapes : public ::testing::TestWithParam<RayShapeCase> {};

TEST_P(CollisionWorldRaycastShapes, RayStopsAtTheScaledSurface) {
    const RayShapeCase& c = GetParam();
    CollisionWorld world;
    ColliderDesc d = Desc(c.shape, {0, 0, 0});
    d.pose.scale = c.scale;
    ColliderId id = world.Add(d);
    ASSERT_TRUE(id);
    auto hit = world.Raycast({0, 0, -10}, {0, 0, 1}, 100, kAll);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, id);
    EXPECT_NEAR(hit->distance, c.expectedDistance, kTol);
    // The ray starts at z = -10, so a distance of 8 puts the point at z = -2.
    ExpectNear(hit->point, {0, 0, -10 + c.expectedDistance});
    ExpectNear(hit->normal, {0, 0, -1});
}

std::shared_ptr<TriangleMesh> Wall() {
    // The quad stood up to face -z.
    auto m = std::make_shared<TriangleMesh>();
    // The first triangle's cross product is (0, 0, -4), which turns the front towards the ray
    // coming from -z. The mesh has no uvs, and Add must accept it all the same.
    m->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    m->indices = {0, 1, 2, 0, 2, 3};
    return m;
}

// Box sizes are half extents, so a z of 2 stops the ray at 10 - 2 = 8. A sphere grows by its
// largest scale, here 1 x 2, and a capsule's radius by the larger of x and z, here 0.5 x 4 = 2.
// The box centred at z = -2 has its front at -3, which gives 7. The wall is flat at z = 0, so a z
// scale of 5 leaves it at 10.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CollisionWorldRaycastShapes,
    ::testing::Values(RayShapeCase{"box", Shape::Box({1, 1, 2}), {1, 1, 1}, 8.0f},
                      RayShapeCase{"boxScaledPerAxis", Shape::Box({1, 1, 1}), {1, 1, 3}, 7.0f},
                      RayShapeCase{"sphere", Shape::Sphere(1.5f), {1, 1, 1}, 8.5f},
                      RayShapeCase{"sphereScaledByLargestAxis", Shape::Sphere(1), {2, 0.5f, 1}, 8.0f},
                      RayShapeCase{"capsuleSide", Shape::Capsule(0.5f, 3), {1, 1, 1}, 9.5f},
                      RayShapeCase{"capsuleRadiusByXZ", Shape::Capsule(0.5f, 3), {1, 1, 4}, 8.0f},
                      RayShapeCase{"boxWithCenter", Shape::Box({1, 1, 1}, {0, 0, -2}), {1, 1, 1}, 7.0f},
                      RayShapeCase{"meshScaled", Shape::Mesh(Wall()), {1, 1, 5}, 10.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CollisionWorldRaycast, ReturnsTheNearestOfSeveralColliders) {
    CollisionWorld world;
    world.Add(Desc(Shape::Box({1, 1, 1}), {0, 0, 10}));
    ColliderId nearId = world.Add(Desc(Shape::Box({1, 1, 1}), {0, 0, 5}));
    world.Add(Desc(Shape::Box({1, 1, 1}), {0, 0, 15}));
    // The direction has length 2 on purpose: the reported distance must still be 4 world units,
    // the gap to the face at z = 4, and not 2 multiples of the direction. The nearest box is added
    // second, so neither first nor last added can win by chance.
    auto hit = world.Raycast({0, 0, 0}, {0, 0, 2}, 100, kAll);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, nearId);
    EXPECT_NEAR(hit->distance, 4, kTol);
}

TEST(CollisionWorldRaycast, LayerMaskSkipsOtherLayers) {
    CollisionWorld world;
    world.Add(Desc(Shape::Box({1, 1, 1}), {0, 0, 5}, 3));
    ColliderId far = world.Add(Desc(Shape::Box({1, 1, 1}), {0, 0, 10}, 8));
    // The box on layer 3 is nearer, but bit 8 alone is set, so the ray goes through it to the one
    // on layer 8.
    auto hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 100, 1u << 8);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, far);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100, 1u << 4));
}

TEST(CollisionWorldRaycast, MaxDistanceIsHonoured) {
    CollisionWorld world;
    world.Add(Desc(Shape::Box({1, 1, 1}), {0, 0, 5}));
    // The front face is at distance 4, so limits of 3.9 and 4.1 sit just either side of it. An
    // infinite limit is accepted, while a zero length or a zero direction simply hits nothing.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 3.9f, kAll));
    EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 4.1f, kAll));
    EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, std::numeric_limits<float>::infinity(), kAll));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 0, kAll));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}, 100, kAll));
}

TEST(CollisionWorldRaycast, FarHitKeepsItsPrecision) {
    CollisionWorld world;
    world.Add(Desc(Shape::Box({1, 1, 1}), {0, 0, 5}));
    // A limit of a thousand million must not cost accuracy: a hit stored as a fraction of that
    // length in a float would lose the small distance of 4.
    auto hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 1e9f, kAll);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4, kTol);
}

TEST(CollisionWorldRaycast, ColliderContainingTheOriginIsNotHit) {
    CollisionWorld world;
    // Both shapes surround the ray's start and must be passed over, leaving the box whose front
    // face is at z = 5.
    world.Add(Desc(Shape::Box({1, 1, 1}), {0, 0, 0}));
    world.Add(Desc(Shape::Sphere(1), {0, 0, 0}));
    ColliderId beyond = world.Add(Desc(Shape::Box({1, 1, 1}), {0, 0, 6}));
    auto hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 100, kAll);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, beyond);
}

TEST(CollisionWorldRaycast, TriggersAreHitUnlessExcluded) {
    CollisionWorld world;
    ColliderDesc t = Desc(Shape::Box({1, 1, 1}), {0, 0, 5});
    t.isTrigger = true;
    ColliderId trigger = world.Add(t);
    ColliderId solid = world.Add(Desc(Shape::Box({1, 1, 1}), {0, 0, 10}));
    EXPECT_EQ(world.Raycast({0, 0, 0}, {0, 0, 1}, 100, kAll)->collider, trigger);
    // The last argument says whether triggers count. It defaults to true, so the call above stops
    // at the nearer trigger and this one goes on to the solid box.
    EXPECT_EQ(world.Raycast({0, 0, 0}, {0, 0, 1}, 100, kAll, false)->collider, solid);
}

TEST(CollisionWorldRaycast, DisabledColliderIsIgnoredUntilEnabledAgain) {
    CollisionWorld world;
    ColliderId id = world.Add(Desc(Shape::Box({1, 1, 1}), {0, 0, 5}));
    ASSERT_TRUE(world.SetEnabled(id, false));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100, kAll));
    // The pose is changed while the collider is disabled and must still hold after it is enabled:
    // the front face is then at 8 - 1 = 7.
    ASSERT_TRUE(world.SetPose(id, Pose{{0, 0, 8}}));
    ASSERT_TRUE(world.SetEnabled(id, true));
    auto hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 100, kAll);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 7, kTol);
}

TEST(CollisionWorldRaycast, MovedColliderIsHitAtItsNewPlace) {
    CollisionWorld world;
    ColliderId id = world.Add(Desc(Shape::Box({1, 1, 1}), {0, 0, 5}));
    ASSERT_TRUE(world.SetPose(id, Pose{{20, 0, 5}}));
    // The old place must be empty as well, or the move would have left a stale entry behind in the
    // search structure.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100, kAll));
    auto hit = world.Raycast({20, 0, 0}, {0, 0, 1}, 100, kAll);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4, kTol);
}

TEST(CollisionWorldRaycast, RotatedBoxWithCenterIsHitWhereItsCenterTurned) {
    CollisionWorld world;
    ColliderDesc d = Desc(Shape::Box({0.5f, 0.5f, 0.5f}, {0, 0, 2}), {0, 0, 0});
    // A quarter turn about y carries local +z onto +x.
    d.pose.rotation = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0));
    world.Add(d);
    // The turn carries the centre from (0, 0, 2) to (2, 0, 0). The box's top is at y = 0.5 there,
    // so a ray falling from y = 5 travels 4.5.
    auto hit = world.Raycast({2, 5, 0}, {0, -1, 0}, 100, kAll);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, kTol);
    ExpectNear(hit->normal, {0, 1, 0});
}

TEST(CollisionWorldMeshHit, ReportsTriangleBarycentricAndTextureCoordinate) {
    CollisionWorld world;
    ColliderId id = world.Add(Desc(Shape::Mesh(Quad()), {0, 0, 0}));
    auto hit = world.Raycast({0.5f, 3, -0.5f}, {0, -1, 0}, 10, kAll);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, id);
    EXPECT_NEAR(hit->distance, 3, kTol);
    ExpectNear(hit->normal, {0, 1, 0});
    // On this quad u = (x + 1) / 2 and v = (z + 1) / 2, so the point (0.5, -0.5) gives (0.75,
    // 0.25). Since x is greater than z there, it lies in the second triangle, made of vertices 0,
    // 2 and 3.
    EXPECT_EQ(hit->triangleIndex, 1);
    EXPECT_NEAR(hit->textureCoord.x, 0.75f, kTol);
    EXPECT_NEAR(hit->textureCoord.y, 0.25f, kTol);
    EXPECT_NEAR(hit->barycentric.x + hit->barycentric.y + hit->barycentric.z, 1, kTol);

    // Mirrored across the diagonal, the ray meets the first triangle and the two coordinates swap.
    auto other = world.Raycast({-0.5f, 3, 0.5f}, {0, -1, 0}, 10, kAll);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->triangleIndex, 0);
    EXPECT_NEAR(other->textureCoord.x, 0.25f, kTol);
    EXPECT_NEAR(other->textureCoord.y, 0.75f, kTol);
}

TEST(CollisionWorldMeshHit, TextureCoordinateFollowsPoseScaleAndRotation) {
    CollisionWorld world;
    ColliderDesc d = Desc(Shape::Mesh(Quad()), {10, 1, 0});
    d.pose.scale = {4, 1, 2};
    // Half a turn about y: local (-1, -1) lands at world (+x, +z).
    d.pose.rotation = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
    world.Add(d);
    // Traced back into the mesh: the offset from the pose is (2, 1) in x and z, the half turn
    // makes it (-2, -1), and dividing by the scale (4, 2) gives (-0.5, -0.5). That is uv (0.25,
    // 0.25). The point lies on the edge shared by both triangles, and either one yields the same
    // uv.
    auto hit = world.Raycast({10 + 2, 5, 1}, {0, -1, 0}, 10, kAll);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4, kTol);
    EXPECT_NEAR(hit->textureCoord.x, 0.25f, kTol);
    EXPECT_NEAR(hit->textureCoord.y, 0.25f, kTol);
}

TEST(CollisionWorldMeshHit, RayFromBehindPassesThroughAFace) {
    CollisionWorld world;
    world.Add(Desc(Shape::Mesh(Quad()), {0, 0, 0}));
    // The quad faces up, so a ray rising from below meets its back and goes on.
    EXPECT_FALSE(world.Raycast({0.2f, -3, 0.1f}, {0, 1, 0}, 10, kAll));
}

TEST(CollisionWorldMeshHit, MeshesShareDataAndSurviveTheirFirstUserRemoved) {
    CollisionWorld world;
    auto quad = Quad();
    ColliderId a = world.Add(Desc(Shape::Mesh(quad), {0, 0, 0}));
    ColliderId b = world.Add(Desc(Shape::Mesh(quad), {5, 0, 0}));
    // Both colliders use the same TriangleMesh. Removing the first must not take away data that
    // the second still needs.
    ASSERT_TRUE(world.Remove(a));
    auto hit = world.Raycast({5, 1, 0.3f}, {0, -1, 0}, 10, kAll);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, b);
}

TEST(CollisionWorldSphereCast, HitsWhereTheSphereFirstTouches) {
    CollisionWorld world;
    ColliderId id = world.Add(Desc(Shape::Box({1, 1, 1}), {0, 0, 10}));
    auto hit = world.SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100, kAll);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, id);
    // The distance is how far the sphere's centre travels: the face is at z = 9 and the radius is
    // 0.5, so contact comes at 8.5. The point reported is the contact on the box, not the centre
    // of the sphere.
    EXPECT_NEAR(hit->distance, 8.5f, 1e-2f);
    ExpectNear(hit->point, {0, 0, 9}, 1e-2f);
    ExpectNear(hit->normal, {0, 0, -1}, 1e-2f);
}

TEST(CollisionWorldSphereCast, GrazesWhatARayWouldMiss) {
    CollisionWorld world;
    // The target's centre is 0.8 to the side of the path. A ray needs its radius of 0.5 to reach
    // that far, and it doesn't. A cast of radius 0.5 reaches 0.5 + 0.5 = 1 and touches, while one
    // of 0.25 reaches 0.75 and just misses.
    world.Add(Desc(Shape::Sphere(0.5f), {0.8f, 0, 10}));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100, kAll));
    EXPECT_TRUE(world.SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100, kAll));
    EXPECT_FALSE(world.SphereCast({0, 0, 0}, 0.25f, {0, 0, 1}, 100, kAll));
}

TEST(CollisionWorldSphereCast, LayerMaskAndDistanceLimitTheHit) {
    CollisionWorld world;
    world.Add(Desc(Shape::Sphere(0.5f), {0, 0, 4}, 1));
    ColliderId red = world.Add(Desc(Shape::Capsule(0.5f, 2), {0, 0, 8}, 2));
    auto hit = world.SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 10, 1u << 2);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, red);
    // The capsule is at z = 8 and both radii are 0.5, so contact comes after 7. The limit of 6.5
    // below falls short of that, and the nearer sphere on layer 1 is masked out.
    EXPECT_NEAR(hit->distance, 7, 1e-2f);
    EXPECT_FALSE(world.SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 6.5f, 1u << 2));
}

TEST(CollisionWorldSphereCast, CollidersOverlappingTheStartAreSkipped) {
    CollisionWorld world;
    // The centres are 0.6 apart while the radii add up to 1, so the cast begins in contact with
    // the capsule and must ignore it.
    world.Add(Desc(Shape::Capsule(0.5f, 2), {0, 0, 0.6f}));
    ColliderId ahead = world.Add(Desc(Shape::Box({1, 1, 1}), {0, 0, 6}));
    auto hit = world.SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100, kAll);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ahead);
}

TEST(CollisionWorldSphereCast, MeshHitCarriesItsTriangle) {
    CollisionWorld world;
    world.Add(Desc(Shape::Mesh(Quad()), {0, 0, 0}));
    auto hit = world.SphereCast({0.5f, 3, -0.5f}, 0.25f, {0, -1, 0}, 10, kAll);
    ASSERT_TRUE(hit);
    // The centre stops one radius above the quad: 3 - 0.25 = 2.75. Triangle and uv are those of a
    // ray down the same line.
    EXPECT_NEAR(hit->distance, 2.75f, 1e-2f);
    EXPECT_EQ(hit->triangleIndex, 1);
    EXPECT_NEAR(hit->textureCoord.x, 0.75f, 1e-2f);
    EXPECT_NEAR(hit->textureCoord.y, 0.25f, 1e-2f);
}

TEST(CollisionWorldOverlapSphere, ReturnsTouchingCollidersOnMaskedLayersInIdOrder) {
    CollisionWorld world;
    // The box's near face is at x = 0.5, inside the query radius of 1. The sphere below is 1.5
    // away with the radii adding up to 2, so it touches too.
    ColliderId a = world.Add(Desc(Shape::Box({1, 1, 1}), {1.5f, 0, 0}, 1));
    ColliderId b = world.Add(Desc(Shape::Sphere(1), {0, 0, -1.5f}, 2));
    world.Add(Desc(Shape::Sphere(1), {0, 0, 5}, 1));     // too far
    world.Add(Desc(Shape::Sphere(1), {0, 1.2f, 0}, 3));  // other layer
    std::vector<ColliderId> expected{a, b};
    // Comparing whole vectors checks the order as well as the contents, so results must come
    // sorted by id and not by distance.
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 1, (1u << 1) | (1u << 2)), expected);
}

TEST(CollisionWorldHandles, RemovedIdIsStaleEvenAfterItsSlotIsReused) {
    CollisionWorld world;
    ColliderId old = world.Add(Desc(Shape::Box({1, 1, 1}), {0, 0, 5}));
    ASSERT_TRUE(world.Remove(old));
    ColliderId fresh = world.Add(Desc(Shape::Sphere(1), {0, 0, 5}));
    // The slot number is reused, so the id must carry something more that tells the new collider
    // from the old. Otherwise a caller still holding the old id would move or remove a collider
    // that isn't its own.
    EXPECT_EQ(fresh.index, old.index);
    EXPECT_NE(fresh, old);
    EXPECT_FALSE(world.IsValid(old));
    EXPECT_TRUE(world.IsValid(fresh));
    EXPECT_FALSE(world.Remove(old));
    EXPECT_FALSE(world.SetPose(old, Pose{{0, 0, 50}}));
    EXPECT_FALSE(world.SetEnabled(old, false));
    EXPECT_EQ(world.Find(old), nullptr);
    // The refused calls above must leave the new collider untouched: it is still counted, and the
    // ray still finds it.
    EXPECT_EQ(world.Count(), 1);
    auto hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 100, kAll);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, fresh);
}

TEST(CollisionWorldHandles, NullIdIsNeverValid) {
    CollisionWorld world;
    // With a collider present, the null id can't be refused merely because the world is empty.
    world.Add(Desc(Shape::Box({1, 1, 1}), {0, 0, 0}));
    EXPECT_FALSE(ColliderId{});
    EXPECT_FALSE(world.IsValid(ColliderId{}));
    EXPECT_FALSE(world.SetLayer(ColliderId{}, 1));
}

TEST(CollisionWorldHandles, BadValuesAreRefused) {
    CollisionWorld world;
    // Layers run from 0 to 31, one per mask bit. A refused Add returns an id that converts to
    // false and adds nothing to the count.
    EXPECT_FALSE(world.Add(Desc(Shape::Box({1, 1, 1}), {0, 0, 0}, 32)));
    EXPECT_FALSE(world.Add(Desc(Shape::Sphere(-1), {0, 0, 0})));
    auto broken = Quad();
    // This one push breaks the mesh twice: 7 indices don't form whole triangles, and 9 is past the
    // 4 vertices.
    broken->indices.push_back(9);
    EXPECT_FALSE(world.Add(Desc(Shape::Mesh(broken), {0, 0, 0})));
    ColliderId id = world.Add(Desc(Shape::Box({1, 1, 1}), {0, 0, 0}));
    EXPECT_FALSE(world.SetLayer(id, -1));
    // A NaN in the pose is refused rather than stored. The checks below confirm that the refused
    // layer change left the layer at 0 and that one collider exists.
    EXPECT_FALSE(world.SetPose(id, Pose{{std::nanf(""), 0, 0}}));
    EXPECT_EQ(world.Find(id)->layer, 0);
    EXPECT_EQ(world.Count(), 1);
}

TEST(TriangleMeshValidate, NamesWhatIsWrong) {
    // Turns both outcomes into one string, so each case compares a single value.
    auto why = [](const TriangleMesh& m) {
        std::string error;
        return m.Validate(&error) ? std::string("usable") : error;
    };
    TriangleMesh m = *Quad();
    EXPECT_EQ(why(m), "usable");
    m.indices.push_back(0);
    EXPECT_EQ(why(m), "index count 7 is not a multiple of 3");
    // Three indices again, so the count is fine and the value at position 2 is the one fault left.
    // The next case restores the indices before shortening the uvs, for the same reason.
    m.indices = {0, 1, 4};
    EXPECT_EQ(why(m), "index 2 is 4, past the 4 vertices");
    m.indices = {0, 1, 2};
    m.uvs.pop_back();
    EXPECT_EQ(why(m), "has 3 uvs for 4 vertices");
}

// Holds a trigger sphere at the origin and a capsule that starts 5 away. Both radii are 0.5, so
// with MoveUnit they overlap while |x| is below 1: 0.8 is inside and 3 is outside.
class CollisionWorldTriggers : public ::testing::Test {
protected:
    CollisionWorld world;
    ColliderId trigger;
    ColliderId unit;

    void SetUp() override {
        ColliderDesc t = Desc(Shape::Sphere(0.5f), {0, 0, 0}, 5);
        t.isTrigger = true;
        trigger = world.Add(t);
        unit = world.Add(Desc(Shape::Capsule(0.5f, 2), {5, 0, 0}, 6));
    }
    // Pairs are reported with the smaller id first, so the expected pair is built the same way
    // whichever collider got the smaller id.
    OverlapPair Pair() const {
        return trigger < unit ? OverlapPair{trigger, unit} : OverlapPair{unit, trigger};
    }
    // A failed ASSERT in a helper returns from the helper alone; the calling test goes on and is
    // still marked as failed.
    void MoveUnit(float x) { ASSERT_TRUE(world.SetPose(unit, Pose{{x, 0, 0}})); }
};

TEST_F(CollisionWorldTriggers, EnterIsReportedOnceWhenTheOverlapStarts) {
    EXPECT_TRUE(world.UpdateTriggers().entered.empty());
    MoveUnit(0.8f);
    EXPECT_EQ(world.UpdateTriggers().entered, std::vector<OverlapPair>{Pair()});
    // Moving within the overlap is neither an entry nor an exit, but the pair stays listed as
    // current.
    MoveUnit(0.7f);
    TriggerEvents still = world.UpdateTriggers();
    EXPECT_TRUE(still.entered.empty());
    EXPECT_TRUE(still.exited.empty());
    EXPECT_EQ(world.currentOverlaps(), std::vector<OverlapPair>{Pair()});
}

TEST_F(CollisionWorldTriggers, LeavingReportsExitAndComingBackEntersAgain) {
    MoveUnit(0.8f);
    world.UpdateTriggers();
    MoveUnit(3);
    TriggerEvents left = world.UpdateTriggers();
    EXPECT_EQ(left.exited, std::vector<OverlapPair>{Pair()});
    EXPECT_TRUE(left.entered.empty());
    MoveUnit(0.8f);
    EXPECT_EQ(world.UpdateTriggers().entered, std::vector<OverlapPair>{Pair()});
}

TEST_F(CollisionWorldTriggers, LayerMatrixDecidesWhichLayersMeet) {
    CollisionWorld::LayerMatrix matrix;
    matrix.fill(0);
    // Row 7 keeps its zero, yet the check below expects layers 7 and 5 to meet: a bit in either
    // layer's row is enough.
    matrix[5] = 1u << 7;  // the trigger's layer meets layer 7 only
    world.SetLayerMatrix(matrix);
    EXPECT_TRUE(world.LayersInteract(7, 5));
    MoveUnit(0.8f);
    EXPECT_TRUE(world.UpdateTriggers().entered.empty());
    // The unit has not moved since the empty update, so the change of layer alone starts the
    // overlap.
    ASSERT_TRUE(world.SetLayer(unit, 7));
    EXPECT_EQ(world.UpdateTriggers().entered, std::vector<OverlapPair>{Pair()});
}

TEST_F(CollisionWorldTriggers, DisabledColliderDropsItsOverlapWithoutExitAndEntersWhenEnabled) {
    MoveUnit(0.8f);
    world.UpdateTriggers();
    ASSERT_TRUE(world.SetEnabled(unit, false));
    // Disabling forgets the pair silently. Because it is forgotten, enabling the collider in the
    // same place counts as a new entry.
    TriggerEvents off = world.UpdateTriggers();
    EXPECT_TRUE(off.exited.empty());
    EXPECT_TRUE(off.entered.empty());
    ASSERT_TRUE(world.SetEnabled(unit, true));
    EXPECT_EQ(world.UpdateTriggers().entered, std::vector<OverlapPair>{Pair()});
}

TEST_F(CollisionWorldTriggers, RemovedColliderLeavesNoPair) {
    MoveUnit(0.8f);
    world.UpdateTriggers();
    ASSERT_TRUE(world.Remove(unit));
    // No exit is reported for a removed collider, since its id would no longer be valid for
    // whoever received the event.
    TriggerEvents after = world.UpdateTriggers();
    EXPECT_TRUE(after.exited.empty());
    EXPECT_TRUE(world.currentOverlaps().empty());
}

TEST_F(CollisionWorldTriggers, TwoTriggersMakeOnePair) {
    // With both sides acting as triggers the pair could be found from either one, and it must
    // still be listed once.
    ASSERT_TRUE(world.SetTrigger(unit, true));
    MoveUnit(0.8f);
    EXPECT_EQ(world.UpdateTriggers().entered, std::vector<OverlapPair>{Pair()});
}

TEST_F(CollisionWorldTriggers, TwoPlainCollidersMakeNoPair) {
    // At least one side has to be a trigger; two plain colliders overlap without any event.
    ASSERT_TRUE(world.SetTrigger(trigger, false));
    MoveUnit(0.8f);
    EXPECT_TRUE(world.UpdateTriggers().entered.empty());
}

TEST_F(CollisionWorldTriggers, TriggerMeetsAMeshFloor) {
    // The floor is 0.4 below the centre of a sphere of radius 0.5, so the trigger dips 0.1 through
    // it. The unit at x = 5 is beyond the floor's edge and adds no pair.
    ColliderId floor = world.Add(Desc(Shape::Mesh(Quad()), {0, -0.4f, 0}, 6));
    std::vector<OverlapPair> expected{trigger < floor ? OverlapPair{trigger, floor}
                                                      : OverlapPair{floor, trigger}};
    EXPECT_EQ(world.UpdateTriggers().entered, expected);
}

TEST(CollisionWorldTriangles, BoxGivesTwelveOutwardTrianglesAndMaskFilters) {
    CollisionWorld world;
    world.Add(Desc(Shape::Box({1, 2, 3}), {10, 0, 0}, 1));
    world.Add(Desc(Shape::Box({1, 1, 1}), {0, 0, 0}, 2));
    ColliderDesc t = Desc(Shape::Box({1, 1, 1}), {0, 0, 0}, 1);
    // This box is on the wanted layer, but it is a trigger and must not give triangles.
    t.isTrigger = true;
    world.Add(t);
    std::vector<glm::vec3> v;
    std::vector<uint32_t> idx;
    world.CollectTriangles(1u << 1, v, idx);
    // Six faces of two triangles with three indices each make 36, so neither of the other two
    // boxes has added anything.
    ASSERT_EQ(idx.size(), 36u);
    glm::vec3 center(10, 0, 0);
    for (size_t i = 0; i < idx.size(); i += 3) {
        glm::vec3 a = v[idx[i]], b = v[idx[i + 1]], c = v[idx[i + 2]];
        glm::vec3 n = glm::cross(b - a, c - a);
        // The normal from the winding must point the same way as the line from the box's centre to
        // the triangle's middle, which means the face looks outward.
        EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - center), 0) << "triangle " << i / 3;
        for (glm::vec3 p : {a, b, c}) {
            // Each vertex must be a corner, at the half extents 1, 2 and 3 from the centre (10, 0,
            // 0).
            EXPECT_NEAR(std::abs(p.x - 10), 1, kTol);
            EXPECT_NEAR(std::abs(p.y), 2, kTol);
            EXPECT_NEAR(std::abs(p.z), 3, kTol);
        }
    }
}

TEST(CollisionWorldTriangles, MeshTrianglesArePlacedInTheWorld) {
    CollisionWorld world;
    ColliderDesc d = Desc(Shape::Mesh(Quad()), {0, 2, 0});
    d.pose.scale = {3, 1, 3};
    world.Add(d);
    std::vector<glm::vec3> v;
    std::vector<uint32_t> idx;
    world.CollectTriangles(kAll, v, idx);
    ASSERT_EQ(idx.size(), 6u);
    for (glm::vec3 p : v) {
        EXPECT_NEAR(p.y, 2, kTol);
        EXPECT_NEAR(std::abs(p.x), 3, kTol);
    }
    // Scaling and moving must keep the winding, so the first triangle still faces up.
    EXPECT_GT(glm::cross(v[idx[1]] - v[idx[0]], v[idx[2]] - v[idx[0]]).y, 0);
}
