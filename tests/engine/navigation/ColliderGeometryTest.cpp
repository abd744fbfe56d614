/*
 * Bakes a navigation mesh from physics colliders and probes chosen points to see which are
 * walkable. The scene mixes scaled, turned, trigger and disabled colliders on several layers, so
 * each probe stands for one rule about what shapes the mesh.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Layer numbers are bit positions in the surface's mask: 8 and 9 give 256 + 512, so a collider on
// layer 10 is left out.
constexpr int kEnvironment = 8;
constexpr int kBakeOnly = 9;
constexpr int kUnits = 10;

bool OnMesh(Vector3 p) {
    NavMeshHit hit;
    // The 0.3 search distance means a blocked probe must lie further than that from the nearest
    // walkable spot.
    return NavMesh::SamplePosition(p, hit, 0.3f, NavMesh::AllAreas);
}

template <class C>
C* Make(const char* name, Vector3 at, int layer) {
    GameObject* go = GameObject::Create(name);
    go->layer = layer;
    go->transform().SetPosition(at);
    return go->AddComponent<C>();
}

class NavColliderBake : public EngineTest {};

}  // namespace

TEST_F(NavColliderBake, BakesPhysicsCollidersAsThePhysicsWorldPlacesThem) {
    auto* ground = Make<MeshCollider>("Ground", {0, 0, 0}, kEnvironment);
    ground->mesh = MeshColliderSource::Plane;
    ground->transform().SetLocalScale({2, 1, 1});
    auto* wall = Make<BoxCollider>("Wall", {-6, 1, 0}, kEnvironment);
    wall->size = {6, 2, 1};
    // Turned by 90 degrees, the 6 by 1 wall spans z -3 to 3 and x -6.5 to -5.5. Unturned it would
    // span x -9 to -3, which is why the probe at x -8.5 must be walkable.
    wall->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    auto* tower = Make<SphereCollider>("Tower zone", {0, 0, 0}, kBakeOnly);
    tower->radius = 1.5f;
    tower->isTrigger = true;
    auto* post = Make<CapsuleCollider>("Post", {6, 1, 0}, kEnvironment);
    post->radius = 0.75f;
    Make<BoxCollider>("Minion", {6, 1, 3}, kUnits)->size = {2, 2, 2};
    Make<BoxCollider>("Switched off", {-2, 1, -3.5f}, kEnvironment)->SetEnabled(false);

    auto* surface = GameObject::Create("Level")->AddComponent<NavMeshSurface>();
    surface->layerMask = (1 << kEnvironment) | (1 << kBakeOnly);
    ASSERT_TRUE(surface->BuildNavMesh());

    struct Probe {
        const char* what;
        Vector3 at;
        bool walkable;
    };
    const Probe probes[] = {
        {"open ground of the scaled plane", {8, 0, -3}, true},
        {"inside the wall turned along z", {-6, 0, 2.5f}, false},
        {"where the wall would be unturned", {-8.5f, 0, 0}, true},
        {"inside the trigger sphere", {0, 0, 0}, false},
        {"inside the capsule", {6, 0, 0}, false},
        {"under a collider on a layer outside the mask", {6, 0, 3}, true},
        {"under a disabled collider", {-2, 0, -3.5f}, true},
    };
    for (const Probe& p : probes) EXPECT_EQ(OnMesh(p.at), p.walkable) << p.what;
}
