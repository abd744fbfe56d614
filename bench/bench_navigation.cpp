#include <benchmark/benchmark.h>

#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMeshBuilder.h"

using namespace engine::internal;

namespace {

struct Soup {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c, d});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    void Box(glm::vec3 center, glm::vec3 half) {
        const glm::vec3 lo = center - half, hi = center + half;
        Quad({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z});
        Quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z});
        Quad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z});
        Quad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z});
        Quad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z});
    }
};

// A lane 30 wide and 100 long: ground, border walls, castles, towers and a few rocks.
Soup LaneLevel() {
    Soup s;
    s.Box({0, -0.25f, 0}, {15, 0.25f, 50});
    s.Box({-15.5f, 0.5f, 0}, {0.5f, 0.5f, 50});
    s.Box({15.5f, 0.5f, 0}, {0.5f, 0.5f, 50});
    for (float z : {-45.0f, 45.0f}) s.Box({0, 2, z}, {3, 2, 3});
    for (float z : {-33.0f, -23.0f, 23.0f, 33.0f}) s.Box({0, 1.5f, z}, {1.2f, 1.5f, 1.2f});
    for (glm::vec3 rock : {glm::vec3(-8, 1, -10), glm::vec3(7, 1, -4), glm::vec3(-6, 1, 6), glm::vec3(9, 1, 12)})
        s.Box(rock, {2, 1, 1.5f});
    return s;
}

void BM_BakeLaneLevel(benchmark::State& state) {
    const Soup level = LaneLevel();
    int polygons = 0;
    for (auto _ : state) {
        auto result = NavMeshBuilder::Build(level.vertices, level.indices, {});
        if (!result.mesh) {
            state.SkipWithError(result.error.c_str());
            return;
        }
        polygons = result.mesh->polygonCount();
        benchmark::DoNotOptimize(result.mesh.get());
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_BakeLaneLevel)->Unit(benchmark::kMillisecond);

void BM_CrowdUpdate(benchmark::State& state) {
    const Soup level = LaneLevel();
    auto result = NavMeshBuilder::Build(level.vertices, level.indices, {});
    if (!result.mesh) {
        state.SkipWithError(result.error.c_str());
        return;
    }
    NavCrowd crowd;
    crowd.SetNavMesh(result.mesh);
    const int count = static_cast<int>(state.range(0));
    struct Walker {
        NavAgentHandle handle;
        glm::vec3 goal;
    };
    std::vector<Walker> walkers;
    // Two armies spawn beside their castles and march at each other down the lane, as the waves do.
    for (int i = 0; i < count; ++i) {
        const bool blue = i % 2 == 0;
        const float side = static_cast<float>((i / 2) % 10) - 4.5f;
        const float row = static_cast<float>((i / 2) / 10);
        const glm::vec3 from(side * 1.2f, 0, blue ? -38.0f + row : 38.0f - row);
        NavAgentParams params;
        params.radius = 0.45f;
        const NavAgentHandle h = crowd.AddAgent(from, params);
        const glm::vec3 goal(side * 0.5f, 0, blue ? 40.0f : -40.0f);
        crowd.SetDestination(h, goal);
        walkers.push_back({h, goal});
    }
    // Let the armies meet before measuring.
    for (int i = 0; i < 300; ++i) crowd.Update(1.0f / 60.0f);
    for (auto _ : state) {
        crowd.Update(1.0f / 60.0f);
        state.PauseTiming();
        for (Walker& w : walkers)
            if (glm::distance(crowd.Position(w.handle), w.goal) < 2.0f) {
                w.goal.z = -w.goal.z;
                crowd.SetDestination(w.handle, w.goal);
            }
        state.ResumeTiming();
    }
    state.counters["agents"] = count;
}
BENCHMARK(BM_CrowdUpdate)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
