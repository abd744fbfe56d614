/*
 * Times navmesh bakes and walking agents on one small lane level built from boxes. Each benchmark
 * first makes an Application through QuietApp and holds it to the end, then builds the level and
 * bakes it; agents come after the bake, so that they have a mesh to walk on. MarchOf gives the
 * i-th marcher the same start and goal everywhere, which keeps the crowd-only and the component
 * figures comparable. Warm-up frames run before the timed loop, and upkeep between iterations is
 * done with the timer paused.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationService.h"
#include "engine/physics/BoxCollider.h"

using namespace engine;

namespace {

// Returns the collider so that a caller can switch it off later, as BM_RebakeAfterATowerFalls does
// with its tower.
BoxCollider* Box(Vector3 center, Vector3 size) {
    GameObject* go = GameObject::Create("Box");
    go->transform().SetPosition(center);
    BoxCollider* box = go->AddComponent<BoxCollider>();
    box->size = size;
    return box;
}

// A lane 30 wide and 100 long: ground, border walls, castles, towers and a few rocks.
NavMeshSurface* LaneLevel() {
    // The ground's top lies at y = 0 (center -0.25 plus half of 0.5). The other boxes have their
    // center at half their height, so they stand on it, and the walls' inner faces at x = -15 and
    // 15 meet its edges.
    Box({0, -0.25f, 0}, {30, 0.5f, 100});
    Box({-15.5f, 0.5f, 0}, {1, 1, 100});
    Box({15.5f, 0.5f, 0}, {1, 1, 100});
    for (float z : {-45.0f, 45.0f}) Box({0, 2, z}, {6, 4, 6});
    for (float z : {-33.0f, -23.0f, 23.0f, 33.0f}) Box({0, 1.5f, z}, {2.4f, 3, 2.4f});
    for (Vector3 rock : {Vector3(-8, 1, -10), Vector3(7, 1, -4), Vector3(-6, 1, 6), Vector3(9, 1, 12)})
        Box(rock, {4, 2, 3});
    NavMeshSurface* surface = GameObject::Create("Level")->AddComponent<NavMeshSurface>();
    // Lets a run try another tile size without a rebuild; when the variable is unset, the surface
    // keeps its own default.
    if (const char* tiles = std::getenv("LANESIEGE_BENCH_TILE")) surface->tileSize = std::atoi(tiles);
    return surface;
}

std::unique_ptr<Application> QuietApp() {
    Log::SetTerminalEnabled(false);
    return std::make_unique<Application>();
}

void BM_BakeLaneLevel(benchmark::State& state) {
    auto app = QuietApp();
    NavMeshSurface* surface = LaneLevel();
    for (auto _ : state) {
        state.PauseTiming();
        surface->RemoveData();  // a bake anew, every tile
        state.ResumeTiming();
        if (!surface->BuildNavMesh()) {
            state.SkipWithError("bake failed");
            return;
        }
    }
    state.counters["polygons"] = surface->polygonCount();
}
BENCHMARK(BM_BakeLaneLevel)->Unit(benchmark::kMillisecond);

struct March {
    Vector3 from;
    Vector3 goal;
};
// Two armies spawn beside their castles and march at each other down the lane, as the waves do.
March MarchOf(int i) {
    const bool blue = i % 2 == 0;
    // Marchers 2k and 2k + 1 share a slot on opposite sides. For 24 and 25, i / 2 is 12, so side
    // is 2 - 4.5 = -2.5 and row is 1: blue starts at x = -3, z = -37 and red at x = -3, z = 37.
    const float side = static_cast<float>((i / 2) % 10) - 4.5f;
    const float row = static_cast<float>((i / 2) / 10);
    return {{side * 1.2f, 0, blue ? -38.0f + row : 38.0f - row}, {side * 0.5f, 0, blue ? 40.0f : -40.0f}};
}

// An agent of the i-th marcher, walking to its goal.
NavMeshAgent* Marcher(int i) {
    const March m = MarchOf(i);
    GameObject* go = GameObject::Create("Minion");
    go->transform().SetPosition(m.from);
    NavMeshAgent* agent = go->AddComponent<NavMeshAgent>();
    agent->radius = 0.45f;
    agent->SetDestination(m.goal);
    return agent;
}

// The crowd alone: 200 agents stepped at 60 Hz, re-sent down the lane when they arrive.
void BM_CrowdUpdate(benchmark::State& state) {
    auto app = QuietApp();
    if (!LaneLevel()->BuildNavMesh()) {
        state.SkipWithError("bake failed");
        return;
    }
    // A crowd of its own on the mesh just baked, so the timing covers no GameObject or component.
    // It is declared after app and therefore destroyed before it.
    internal::NavCrowd crowd;
    crowd.SetNavMesh(internal::NavigationService::Current()->crowd().navMesh());
    const int count = static_cast<int>(state.range(0));
    std::vector<internal::NavAgentHandle> agents;
    std::vector<glm::vec3> goals;
    internal::NavAgentParams params;
    params.radius = 0.45f;
    for (int i = 0; i < count; ++i) {
        const March m = MarchOf(i);
        agents.push_back(crowd.AddAgent({m.from.x, m.from.y, m.from.z}, params));
        goals.push_back({m.goal.x, m.goal.y, m.goal.z});
        crowd.SetDestination(agents.back(), goals.back());
    }
    // 300 steps of 1/60 s are five simulated seconds.
    for (int i = 0; i < 300; ++i) crowd.Update(1.0f / 60.0f);  // let the armies meet first
    int frame = 0;
    for (auto _ : state) {
        crowd.Update(1.0f / 60.0f);
        // Arrivals are looked for on every 30th step only, with the timer paused, so the search
        // stays out of the figure.
        if (++frame % 30 == 0) {
            state.PauseTiming();
            for (size_t i = 0; i < agents.size(); ++i)
                if (glm::distance(crowd.Position(agents[i]), goals[i]) < 2.0f) {
                    // Mirrors the goal to the other end, from z = 40 to -40 and back, so the
                    // agents keep walking however many iterations the library runs.
                    goals[i].z = -goals[i].z;
                    crowd.SetDestination(agents[i], goals[i]);
                }
            state.ResumeTiming();
        }
    }
    state.counters["agents"] = count;
}
// Arg is what state.range(0) returns; a further Arg adds a run with that head count.
BENCHMARK(BM_CrowdUpdate)->Arg(200)->Unit(benchmark::kMicrosecond);

// What a frame costs with 200 NavMeshAgent components: crowd step plus the objects' transforms.
void BM_AgentsFrame(benchmark::State& state) {
    auto app = QuietApp();
    if (!LaneLevel()->BuildNavMesh()) {
        state.SkipWithError("bake failed");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    std::vector<NavMeshAgent*> agents;
    std::vector<Vector3> goals;
    for (int i = 0; i < count; ++i) {
        agents.push_back(Marcher(i));
        // Kept beside the agents under the same index, because the loop below flips each goal in
        // place.
        goals.push_back(MarchOf(i).goal);
    }
    app->RunFrames(300);
    int frame = 0;
    for (auto _ : state) {
        app->Step();
        if (++frame % 30 == 0) {
            state.PauseTiming();
            for (size_t i = 0; i < agents.size(); ++i)
                if (Vector3::Distance(agents[i]->transform().position(), goals[i]) < 2.0f) {
                    goals[i].z = -goals[i].z;
                    agents[i]->SetDestination(goals[i]);
                }
            state.ResumeTiming();
        }
    }
    state.counters["agents"] = count;
}
BENCHMARK(BM_AgentsFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

// A rebake mid-match, as when a tower falls: bake plus re-placing 200 walking agents.
void BM_RebakeWithAgents(benchmark::State& state) {
    auto app = QuietApp();
    NavMeshSurface* surface = LaneLevel();
    if (!surface->BuildNavMesh()) {
        state.SkipWithError("bake failed");
        return;
    }
    // The returned agents are not kept, since no marcher is sent to a new goal here.
    for (int i = 0; i < state.range(0); ++i) Marcher(i);
    app->RunFrames(120);
    // No RemoveData comes first, unlike in BM_BakeLaneLevel, and no Step runs in between, so the
    // marchers do not walk on from one bake to the next.
    for (auto _ : state) surface->BuildNavMesh();
    state.counters["agents"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_RebakeWithAgents)->Arg(200)->Unit(benchmark::kMillisecond);

// A tower falls mid-match with 200 agents walking: its collider goes and the surface bakes again (the
// tiles under the tower only). Between iterations the tower stands again, untimed.
void BM_RebakeAfterATowerFalls(benchmark::State& state) {
    auto app = QuietApp();
    NavMeshSurface* surface = LaneLevel();
    // Must stand before the first bake, or taking it away would change nothing in the mesh. It
    // spans x from 2.8 to 5.2, clear of the lane's own tower at the same z, which ends at 1.2.
    BoxCollider* tower = Box({4, 1.5f, -23}, {2.4f, 3, 2.4f});
    if (!surface->BuildNavMesh()) {
        state.SkipWithError("bake failed");
        return;
    }
    for (int i = 0; i < state.range(0); ++i) Marcher(i);
    app->RunFrames(120);
    int tiles = 0;
    for (auto _ : state) {
        tower->SetEnabled(false);
        surface->BuildNavMesh();
        // Read before the untimed bake below, so that the number belongs to the timed one; the
        // counter shows the last iteration's value.
        tiles = surface->lastTilesBaked();
        state.PauseTiming();
        tower->SetEnabled(true);
        // Puts the tower back into the mesh. Without this bake, the next iteration would switch
        // off a tower that the mesh already lacks.
        surface->BuildNavMesh();
        app->Step();
        state.ResumeTiming();
    }
    state.counters["tiles_baked"] = tiles;
    state.counters["agents"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_RebakeAfterATowerFalls)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
