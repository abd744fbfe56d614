/*
 * Tests the physics that game code sees: colliders and rigidbodies on game objects, the static
 * Physics queries, trigger callbacks and the loading of these components from scene files. Queries
 * read transforms and fields as they are at the call, so the query tests mostly need no frames.
 * Triggers and body motion advance in fixed steps, so those tests change something, run FixedStep
 * or Frames and then look at what the probes recorded. PhysicsScene supplies the helpers,
 * PhysicsTriggers adds a ball and a unit that can meet, and PhysicsSceneFiles adds an asset
 * folder.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/AssetFolder.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

constexpr float kTol = 1e-3f;

// Counts trigger entries and remembers who entered.
class TriggerProbe : public Component {
public:
    // A Ref turns empty once its object is destroyed, so a test can look at an entry after the
    // other collider has gone.
    std::vector<Ref<Collider>> entered;
    std::function<void(Collider&)> onEnter;
    int exits = 0;
    void OnTriggerExit(Collider&) override { ++exits; }
    void OnTriggerEnter(Collider& other) override {
        // The entry is recorded before onEnter runs, because the callback may destroy the other
        // collider.
        entered.push_back(&other);
        if (onEnter) onEnter(other);
    }
};

class PhysicsScene : public EngineTest {
protected:
    static int Layer(const char* name) { return Layers::NameToLayer(name); }

    template <class C>
    C* Make(const char* name, Vector3 position, const char* layer = "Default") {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        // Position and layer are set before the collider is added, so the collider starts out in
        // the right place and on the right layer.
        go->layer = Layer(layer);
        return go->AddComponent<C>();
    }
    // Enough frames for exactly one more fixed step at 60 frames and 50 fixed steps a second.
    void FixedStep() {
        // A frame of 1/60 s is shorter than a step of 1/50 s, so some frames run no step and none
        // runs two. The loop therefore ends just after one step. It relies on time moving: at a
        // time scale of 0 it would not end.
        double before = app->time().fixedTime;
        while (app->time().fixedTime == before) app->Step();
    }
};

TEST_F(PhysicsScene, RaycastHitsTheNearestColliderOnTheMaskedLayers) {
    auto* wall = Make<BoxCollider>("Wall", {0, 0, 5}, "Environment");
    auto* red = Make<CapsuleCollider>("Minion", {0, 0, 10}, "Red");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider.get(), wall);
    // A default box is 1 wide, so its face is 0.5 in front of its centre: 5 - 0.5. The capsule
    // behind it has a default radius of 0.5, which gives 9.5 further down.
    EXPECT_NEAR(hit.distance, 4.5f, kTol);
    EXPECT_NEAR(hit.point.z, 4.5f, kTol);
    EXPECT_NEAR(hit.normal.z, -1, kTol);
    EXPECT_EQ(hit.transform(), &wall->transform());

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100, Layers::GetMask({"Red"})));
    EXPECT_EQ(hit.collider.get(), red);
    EXPECT_NEAR(hit.distance, 9.5f, kTol);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100, Layers::GetMask({"Blue"})));
    // A miss must clear the hit from the call before, or a caller could go on using the old
    // collider.
    EXPECT_FALSE(hit.collider);
    // The overload without a hit takes the length third, and 4 ends just short of the wall's face
    // at 4.5.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 4, Layers::GetMask({"Environment", "Red"})));
}

TEST_F(PhysicsScene, DefaultMaskSkipsIgnoreRaycast) {
    Make<BoxCollider>("Hidden", {0, 0, 5}, "Ignore Raycast");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward()));
    // Objects on this layer can still be hit, but the caller has to ask for them with AllLayers.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 100, Physics::AllLayers));
}

TEST_F(PhysicsScene, QueriesSeeTransformsAndFieldsChangedThisFrame) {
    auto* box = Make<BoxCollider>("Box", {0, 0, 5});
    box->transform().SetPosition({0, 0, 20});
    // The size is the full width, unlike the half extents of the collision world: 4 deep means 2
    // in front of the centre, so the ray stops at 20 - 2 = 18. No frame runs between the change
    // and the query.
    box->size = {1, 1, 4};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 18, kTol);
    box->gameObject().layer = Layer("Blue");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 100, Layers::GetMask({"Default"})));
    // The collider turns into a trigger without being added again, and the next query must already
    // treat it as one.
    box->isTrigger = true;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 100, Physics::AllLayers,
                                  QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 100, Physics::AllLayers));
}

TEST_F(PhysicsScene, ColliderOnAChildFollowsItsParentAndScale) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", &parent->transform());
    child->transform().SetLocalPosition({0, 0, 2});
    auto* sphere = child->AddComponent<SphereCollider>();
    // The parent is moved and scaled after the collider was added to the child. The child's offset
    // of 2 is scaled too, which puts the centre at 10 + 2 x 2 = 14.
    parent->transform().SetPosition({0, 0, 10});
    parent->transform().SetLocalScale({2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider.get(), sphere);
    EXPECT_NEAR(hit.distance, 13, kTol);  // centre at z 14, radius 0.5 x 2
    Bounds b = sphere->bounds();
    EXPECT_NEAR(b.center.z, 14, kTol);
    EXPECT_NEAR(b.size().x, 2, kTol);
}

TEST_F(PhysicsScene, SphereCastFindsOnlyTheMaskedTeam) {
    Make<CapsuleCollider>("Ally", {0, 0, 3}, "Blue");
    // The enemy is 0.7 to the side with a radius of 0.5, so a thin ray misses it. The cast's own
    // 0.5 brings the reach to 1, and contact comes at 6 - sqrt(1 - 0.49), about 5.29. That lies
    // between the bounds below and beyond the limit of 5 in the last check.
    auto* enemy = Make<CapsuleCollider>("Enemy", {0.7f, 0, 6}, "Red");
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, Vector3::forward(), hit, 10, Layers::GetMask({"Red"})));
    EXPECT_EQ(hit.collider.get(), enemy);
    EXPECT_GT(hit.distance, 5.0f);
    EXPECT_LT(hit.distance, 6.0f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 10, Layers::GetMask({"Red"})));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, Vector3::forward(), hit, 5, Layers::GetMask({"Red"})));
}

TEST_F(PhysicsScene, OverlapSphereListsTouchingColliders) {
    auto* a = Make<SphereCollider>("A", {1, 0, 0}, "Red");
    Make<SphereCollider>("Far", {5, 0, 0}, "Red");
    auto* b = Make<BoxCollider>("B", {0, 0, -1}, "Blue");
    // Default radii and half widths are 0.5, so centres 1 away are well within reach and the one
    // at 5 is not. The order of the results is left open here.
    EXPECT_THAT(Physics::OverlapSphere({0, 0, 0}, 1), ::testing::UnorderedElementsAre(a, b));
    EXPECT_THAT(Physics::OverlapSphere({0, 0, 0}, 1, Layers::GetMask({"Red"})), ::testing::ElementsAre(a));
}

// One built-in mesh, how it is placed, the ray sent at it and the uv expected under that ray.
struct MeshHitCase {
    const char* name;
    MeshColliderSource mesh;
    Vector3 position, scale, rayOrigin, rayDirection;
    Vector2 textureCoord;
};

class PhysicsMeshHit : public PhysicsScene, public ::testing::WithParamInterface<MeshHitCase> {};

TEST_P(PhysicsMeshHit, ReportsTheTextureCoordinateUnderTheRay) {
    const MeshHitCase& c = GetParam();
    auto* mesh = Make<MeshCollider>("Canvas", c.position, "Environment");
    // The mesh kind is set after the component was added, so the collider has to pick up the
    // change before the first query.
    mesh->mesh = c.mesh;
    mesh->transform().SetLocalScale(c.scale);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.rayOrigin, c.rayDirection, hit, 100));
    EXPECT_EQ(hit.collider.get(), mesh);
    EXPECT_GE(hit.triangleIndex, 0);
    EXPECT_NEAR(hit.textureCoord.x, c.textureCoord.x, kTol);
    EXPECT_NEAR(hit.textureCoord.y, c.textureCoord.y, kTol);
    // Faces are one-sided: the same ray turned around from the far side passes.
    Vector3 beyond = hit.point + c.rayDirection;
    // The turned ray starts one unit past the surface. For the box that is inside it, at y = 0, so
    // the ray meets the top face from within and must still pass.
    EXPECT_FALSE(Physics::Raycast(beyond, -c.rayDirection, 100));
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, PhysicsMeshHit,
                         ::testing::Values(MeshHitCase{"plane",
                                                       MeshColliderSource::Plane,
                                                       {0, 0, 0},
                                                       {1, 1, 1},
                                                       {2.5f, 5, -4},
                                                       {0, -1, 0},
                                                       {0.75f, 0.1f}},
                                           MeshHitCase{"scaledPlane",
                                                       MeshColliderSource::Plane,
                                                       {10, 1, 0},
                                                       {0.1f, 1, 0.1f},
                                                       {10.25f, 3, 0},
                                                       {0, -1, 0},
                                                       {0.75f, 0.5f}},
                                           MeshHitCase{"quad",
                                                       MeshColliderSource::Quad,
                                                       {0, 0, 3},
                                                       {1, 1, 1},
                                                       {-0.25f, 0.25f, 0},
                                                       {0, 0, 1},
                                                       {0.25f, 0.75f}},
                                           MeshHitCase{"boxTop",
                                                       MeshColliderSource::Box,
                                                       {0, 0, 0},
                                                       {2, 2, 2},
                                                       {0.5f, 5, 0.5f},
                                                       {0, -1, 0},
                                                       {0.75f, 0.75f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScene, MeshColliderFromTriangleListsGivesTriangleAndTextureCoordinate) {
    auto* mesh = Make<MeshCollider>("Ramp", {0, 0, 0});
    mesh->SetTriangles({{0, 0, 0}, {0, 0, 4}, {4, 0, 0}}, {0, 1, 2}, {{0, 0}, {0, 1}, {1, 0}});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 2, 1}, Vector3::down(), hit));
    EXPECT_EQ(hit.triangleIndex, 0);
    EXPECT_NEAR(hit.textureCoord.x, 0.25f, kTol);
    EXPECT_NEAR(hit.textureCoord.y, 0.25f, kTol);
    // The ray lands at (1, 0, 1), a quarter of the way along both edges from vertex 0. The weights
    // are therefore 0.5, 0.25 and 0.25, and the uv is (0.25, 0.25).
    EXPECT_NEAR(hit.barycentricCoordinate.x, 0.5f, kTol);

    // With this corner at z = 8 the same point is an eighth of the way along that edge, so v drops
    // to 0.125. The list is edited in place, and RebuildMesh then makes the collider use it.
    mesh->vertices[1] = {0, 0, 8};
    mesh->RebuildMesh();
    ASSERT_TRUE(Physics::Raycast({1, 2, 1}, Vector3::down(), hit));
    EXPECT_NEAR(hit.textureCoord.y, 0.125f, kTol);
}

TEST_F(PhysicsScene, BrokenTriangleListIsLoggedAndCollidesWithNothing) {
    auto* mesh = Make<MeshCollider>("Broken", {0, 0, 0});
    // Three vertices allow indices 0 to 2, so the 3 at position 2 is out of range. The object
    // stays in the scene, but rays pass through it.
    mesh->SetTriangles({{0, 0, 0}, {0, 0, 4}, {4, 0, 0}}, {0, 1, 3});
    EXPECT_FALSE(Physics::Raycast({1, 2, 1}, Vector3::down()));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     "MeshCollider on \"Broken\": the mesh index 2 is 3, past the 3 vertices; it collides "
                     "with nothing"));
}

TEST_F(PhysicsScene, DisabledColliderAndInactiveObjectAreIgnored) {
    auto* box = Make<BoxCollider>("Box", {0, 0, 5});
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward()));
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward()));
    box->gameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward()));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, 1).empty());
    // An inactive collider has no place in the world, so it reports empty bounds instead of its
    // last ones.
    EXPECT_EQ(box->bounds().size(), Vector3::zero());
}

TEST_F(PhysicsScene, DestroyedObjectsColliderIsRemoved) {
    auto* box = Make<BoxCollider>("Box", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
    // Destroy waits for the end of the frame, so the collider can still be hit until then.
    // DestroyImmediate further down takes effect at once.
    Destroy(&box->gameObject());
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward()));  // until the end of the frame
    Frames(1);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward()));
    // The hit was filled before the object went. Its reference must now read as empty rather than
    // point at freed memory.
    EXPECT_FALSE(hit.collider);

    auto* now = Make<SphereCollider>("Now", {0, 0, 5});
    DestroyImmediate(now);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward()));
}

class PhysicsTriggers : public PhysicsScene {
protected:
    void SetUp() override {
        // The base setup has to come first, since the helpers below need a running application to
        // create objects in.
        PhysicsScene::SetUp();
        // Ball and unit both have a radius of 0.5, so they overlap while their centres are less
        // than 1 apart. The unit starts 5 away, outside. Neither has a rigidbody, and trigger
        // callbacks must arrive all the same.
        ball = Make<SphereCollider>("Fireball", {0, 0, 0}, "RedInteracting");
        ball->isTrigger = true;
        ballProbe = ball->gameObject().AddComponent<TriggerProbe>();
        unit = Make<CapsuleCollider>("Minion", {5, 0, 0}, "Red");
        unitProbe = unit->gameObject().AddComponent<TriggerProbe>();
    }
    void MoveUnit(Vector3 p) { unit->transform().SetPosition(p); }
    // The scene owns these objects. After a test has destroyed the unit's object, unit and
    // unitProbe must not be used.
    SphereCollider* ball = nullptr;
    CapsuleCollider* unit = nullptr;
    TriggerProbe* ballProbe = nullptr;
    TriggerProbe* unitProbe = nullptr;
};

TEST_F(PhysicsTriggers, EnterFiresOnBothSidesOncePerOverlapStart) {
    // One step with the two apart shows that nothing is reported before the overlap begins.
    FixedStep();
    EXPECT_TRUE(ballProbe->entered.empty());
    MoveUnit({0.8f, 0, 0});
    FixedStep();
    ASSERT_EQ(ballProbe->entered.size(), 1u);
    EXPECT_EQ(ballProbe->entered[0].get(), unit);
    ASSERT_EQ(unitProbe->entered.size(), 1u);
    EXPECT_EQ(unitProbe->entered[0].get(), ball);
    // Twenty frames hold several fixed steps, during which the overlap lasts without being
    // reported again.
    Frames(20);
    EXPECT_EQ(ballProbe->entered.size(), 1u);
    EXPECT_EQ(ballProbe->exits, 0);
    MoveUnit({3, 0, 0});
    FixedStep();
    EXPECT_EQ(ballProbe->exits, 1) << "leaving the trigger is heard on both sides";
    EXPECT_EQ(unitProbe->exits, 1);
    // Coming back after an exit counts as a new overlap, so both sides reach two entries.
    MoveUnit({0.5f, 0, 0});
    FixedStep();
    EXPECT_EQ(ballProbe->entered.size(), 2u);
    EXPECT_EQ(unitProbe->entered.size(), 2u);
}

TEST_F(PhysicsTriggers, LayerMatrixKeepsAbilitiesOffTheirOwnTeam) {
    unit->gameObject().layer = Layer("Blue");
    MoveUnit({0.5f, 0, 0});
    // The unit is well inside the ball for several fixed steps, so it is the layers alone that
    // keep the callbacks away.
    Frames(5);
    EXPECT_TRUE(ballProbe->entered.empty());
    EXPECT_TRUE(unitProbe->entered.empty());
    unit->gameObject().layer = Layer("Red");
    // The unit stays where it is; its new layer is enough to begin the overlap on the next step.
    FixedStep();
    EXPECT_EQ(ballProbe->entered.size(), 1u);
}

// Pins the layer table the game relies on: an ability layer meets its own colour's unit layer and
// none of the others listed. The pair of the two ability layers is covered by the first loop, so
// the second list leaves it out.
TEST_F(PhysicsTriggers, ShippedLayerTableLetsEachAbilityLayerMeetOneTeam) {
    EXPECT_TRUE(Layers::Interacts(Layer("RedInteracting"), Layer("Red")));
    EXPECT_TRUE(Layers::Interacts(Layer("BlueInteracting"), Layer("Blue")));
    for (const char* other : {"Blue", "Default", "Environment", "RedInteracting", "BlueInteracting"})
        EXPECT_FALSE(Layers::Interacts(Layer("RedInteracting"), Layer(other))) << other;
    for (const char* other : {"Red", "Default", "Environment", "BlueInteracting"})
        EXPECT_FALSE(Layers::Interacts(Layer("BlueInteracting"), Layer(other))) << other;
    EXPECT_TRUE(Layers::Interacts(Layer("Red"), Layer("Blue")));
    // A layer index of 0 or more shows that the name is in the table.
    EXPECT_GE(Layer("BakeOnly"), 0);
    EXPECT_GE(Layer("UI"), 0);
}

TEST_F(PhysicsTriggers, DisabledColliderNeitherEntersNorCountsAsStillInside) {
    unit->SetEnabled(false);
    MoveUnit({0.5f, 0, 0});
    Frames(5);
    EXPECT_TRUE(ballProbe->entered.empty());
    unit->SetEnabled(true);
    FixedStep();
    EXPECT_EQ(ballProbe->entered.size(), 1u);
    unit->gameObject().SetActive(false);
    // One step without the object is enough to forget the overlap. When it becomes active again in
    // the same place, that counts as the second entry.
    FixedStep();
    unit->gameObject().SetActive(true);
    FixedStep();
    EXPECT_EQ(ballProbe->entered.size(), 2u);
}

TEST_F(PhysicsTriggers, DestroyingTheOtherInsideTheCallbackIsSafe) {
    // Destroys the unit's whole object in the middle of event delivery, so the dispatch must not
    // touch it after the callback returns.
    ballProbe->onEnter = [](Collider& other) { DestroyImmediate(&other.gameObject()); };
    MoveUnit({0.5f, 0, 0});
    FixedStep();
    EXPECT_EQ(ballProbe->entered.size(), 1u);
    EXPECT_FALSE(ballProbe->entered[0]);
    // A further step must neither report the destroyed collider again nor fail on the pair it
    // belonged to.
    FixedStep();
    EXPECT_EQ(ballProbe->entered.size(), 1u);
}

TEST_F(PhysicsTriggers, RigidbodyMovesIntoTheTriggerAndItsObjectHearsChildColliders) {
    // The unit's collider sits on a child; the body and the listener on the parent.
    GameObject* body = GameObject::Create("Body");
    body->transform().SetPosition({-2.5f, 0, 0});
    GameObject* part = GameObject::Create("Part", &body->transform());
    part->layer = Layer("Red");
    part->AddComponent<SphereCollider>();
    auto* rb = body->AddComponent<Rigidbody>();
    auto* bodyProbe = body->AddComponent<TriggerProbe>();
    rb->velocity = {1, 0, 0};
    Frames(60);  // one second: fifty fixed steps
    // At speed 1 the body covers 1 in a second, from -2.5 to -1.5. The spheres touch at a distance
    // of 1, so there is no entry yet; after another second the body is at -0.5, well inside.
    EXPECT_NEAR(body->transform().position().x, -1.5f, kTol);
    EXPECT_TRUE(ballProbe->entered.empty());
    Frames(60);
    EXPECT_NEAR(body->transform().position().x, -0.5f, kTol);
    ASSERT_EQ(bodyProbe->entered.size(), 1u);
    // The body's object has no collider of its own, yet its probe hears the entry made by the
    // collider on its child.
    EXPECT_EQ(bodyProbe->entered[0].get(), ball);
    EXPECT_EQ(ballProbe->entered.size(), 1u);
    // The ball is handed the child's collider, and attachedRigidbody leads from there to the body
    // on the parent.
    EXPECT_EQ(ballProbe->entered[0]->attachedRigidbody(), rb);
}

TEST_F(PhysicsScene, CollidersOfOneBodyNeverTriggerEachOther) {
    GameObject* hero = GameObject::Create("Hero");
    hero->AddComponent<Rigidbody>();
    auto* probe = hero->AddComponent<TriggerProbe>();
    hero->AddComponent<CapsuleCollider>();
    GameObject* aura = GameObject::Create("Aura", &hero->transform());
    aura->AddComponent<SphereCollider>()->isTrigger = true;
    auto* auraProbe = aura->AddComponent<TriggerProbe>();
    // The three colliders share one centre and so overlap fully: a capsule and a trigger on the
    // body's own object, and a trigger on its child. Belonging to the same rigidbody is what keeps
    // them silent.
    auto* sameObject = hero->AddComponent<SphereCollider>();
    sameObject->isTrigger = true;
    Frames(5);
    EXPECT_TRUE(probe->entered.empty());
    EXPECT_TRUE(auraProbe->entered.empty());
}

TEST_F(PhysicsScene, RigidbodyAngularVelocityTurnsAboutWorldAxes) {
    auto* rb = GameObject::Create("Spinner")->AddComponent<Rigidbody>();
    // Radians per second: a quarter turn in the one second that 60 frames last. Forward swings
    // from z onto the x axis, and taking the absolute value leaves the direction of the turn open.
    rb->angularVelocity = {0, Mathf::PI / 2, 0};
    Frames(60);
    Vector3 f = rb->transform().forward();
    EXPECT_NEAR(std::abs(f.x), 1, 1e-3f);
    EXPECT_NEAR(f.z, 0, 1e-3f);
    // An inactive body must stop turning, so another second leaves its direction as it was.
    rb->gameObject().SetActive(false);
    Frames(60);
    EXPECT_NEAR(rb->transform().forward().z, f.z, 1e-6f);
}

TEST_F(PhysicsScene, NoTimePassesNoStepsNoMotion) {
    auto* rb = GameObject::Create("Still")->AddComponent<Rigidbody>();
    rb->velocity = {1, 0, 0};
    // At a time scale of 0 no fixed steps run, so a body with a velocity stays exactly where it
    // is.
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(rb->transform().position(), Vector3::zero());
}

class PhysicsSceneFiles : public PhysicsScene {
protected:
    ApplicationOptions Options() override {
        // Copies the real layer table into the temporary asset folder, so the layer names in the
        // scenes below resolve as they do in the game.
        assets.Copy(std::filesystem::path(LANESIEGE_ASSET_DIR) / "layers.json", "layers.json");
        return assets.Options();
    }
    bool Load(const std::string& text) { return assets.LoadScene(text); }
    AssetFolder assets{"lanesiege-physics"};
};

TEST_F(PhysicsSceneFiles, CollidersAndBodiesLoadTheirFields) {
    ASSERT_TRUE(Load(R"({"objects": [
        {"name": "Ground", "layer": "Environment", "scale": [2, 1, 2],
         "components": [{"type": "MeshCollider", "mesh": "Plane"}]},
        {"name": "Tower", "layer": "Blue", "position": [0, 0, 8],
         "components": [{"type": "BoxCollider", "center": [0, 1, 0], "size": [2, 2, 2]}]},
        {"name": "Orb", "layer": "RedInteracting", "position": [0, 0, 20],
         "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.25},
                        {"type": "Rigidbody", "velocity": [0, 0, -1], "angularVelocity": [0, 1, 0]}]},
        {"name": "Minion", "layer": "Red", "position": [3, 0, 0],
         "components": [{"type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.4, "height": 1.5,
                         "enabled": false}]}
    ]})"))
        << ::testing::PrintToString(log.Texts(LogLevel::Error));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 10, 5}, Vector3::down(), hit, 100, Layers::GetMask({"Environment"})));
    // The ground plane is 10 wide and scaled by 2, so x = 5 gives 5 / 20 + 0.5 = 0.75. An ignored
    // scale would give 1 instead.
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, kTol);
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward(), hit, 100, Layers::GetMask({"Blue"})));
    // The ray runs at the height of the collider's offset centre, y = 1. A size of 2 puts the
    // front face 1 before z = 8.
    EXPECT_NEAR(hit.distance, 7, kTol);
    auto* orb = FindGameObject("Orb")->GetComponent<SphereCollider>();
    EXPECT_TRUE(orb->isTrigger);
    EXPECT_EQ(FindGameObject("Orb")->GetComponent<Rigidbody>()->velocity, Vector3(0, 0, -1));
    // A component can be loaded in the disabled state, and its other fields must still be read.
    EXPECT_FALSE(FindGameObject("Minion")->GetComponent<CapsuleCollider>()->enabled());
    EXPECT_FLOAT_EQ(FindGameObject("Minion")->GetComponent<CapsuleCollider>()->height, 1.5f);
}

TEST_F(PhysicsSceneFiles, UnknownBuiltInMeshIsALoadError) {
    EXPECT_FALSE(
        Load(R"({"objects": [{"name": "G", "components": [{"type": "MeshCollider", "mesh": "Cone"}]}]})"));
    auto errors = log.Texts(LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    // The message has to lead to the mistake: it names the file, the field and the value that was
    // refused.
    EXPECT_THAT(errors.back(), ::testing::HasSubstr("scene.json"));
    EXPECT_THAT(errors.back(), ::testing::HasSubstr("mesh"));
    EXPECT_THAT(errors.back(), ::testing::HasSubstr("unknown value \"Cone\""));
}

}  // namespace
