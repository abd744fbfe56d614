// Frames per second of a lane of lit units on the software renderer, drawn offscreen at 540 x 960.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/render/SceneRenderer.h"

using namespace engine;

namespace {

struct Lane {
    std::vector<Transform*> units;
};

MeshRenderer* Part(MeshKind kind, Material* m, Transform* parent, Vector3 at, Vector3 scale) {
    auto* r = GameObject::Create(EnumName(kind), parent)->AddComponent<MeshRenderer>();
    r->mesh = kind;
    r->sharedMaterial = m;
    r->transform().SetLocalPosition(at);
    r->transform().SetLocalScale(scale);
    return r;
}

// A ground of 26 x 76, 300 units in two teams, the fixed camera behind the blue castle.
Lane Build(int partsPerUnit) {
    Lane lane;
    Camera* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->fieldOfView = 50.0f;
    cam->transform().SetPosition({0, 34, -58});
    cam->transform().SetRotation(Quaternion::Euler(55, 0, 0));
    Light* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->transform().SetRotation(Quaternion::Euler(50, 30, 0));
    Material* ground = Material::Create("ground");
    ground->color = Color(0.35f, 0.6f, 0.3f);
    // Flat ground has nothing to cast a shadow on; scenes turn it off, as here.
    Part(MeshKind::Plane, ground, nullptr, {0, 0, 0}, {2.6f, 1, 7.6f})->castShadows = false;
    Material* team[2] = {Material::Create("blue"), Material::Create("red")};
    team[0]->color = Color(0.20f, 0.45f, 0.95f);
    team[1]->color = Color(0.90f, 0.22f, 0.20f);
    Material* steel = Material::Create("steel");
    steel->color = Color(0.7f, 0.7f, 0.75f);
    for (int i = 0; i < 300; ++i) {
        Transform* unit = &GameObject::Create("unit")->transform();
        int side = i % 2;
        float x = static_cast<float>(i % 15) * 1.6f - 11.2f;
        float z = static_cast<float>(i / 30) * 3.2f * (side ? 1.0f : -1.0f) + (side ? 4.0f : -4.0f);
        unit->SetPosition({x, 0, z});
        Part(MeshKind::Capsule, team[side], unit, {0, 1, 0}, {0.8f, 0.5f, 0.8f});
        if (partsPerUnit > 1) Part(MeshKind::Sphere, steel, unit, {0, 1.6f, 0}, {0.55f, 0.45f, 0.55f});
        if (partsPerUnit > 2) Part(MeshKind::Box, steel, unit, {0.45f, 1, 0.3f}, {0.1f, 0.1f, 0.9f});
        lane.units.push_back(unit);
    }
    return lane;
}

void RenderLane(benchmark::State& state) {
    const bool shadows = state.range(0) != 0;
    const int parts = static_cast<int>(state.range(1));
    Log::SetTerminalEnabled(false);
    auto data =
        std::filesystem::temp_directory_path() / ("lanesiege-bench-render-" + std::to_string(::getpid()));
    ApplicationOptions options;
    options.headless = true;
    options.screenWidth = 540;
    options.screenHeight = 960;
    options.dataDir = data.string();
    {
        Application app(options);
        WindowOptions window;
        window.offscreen = true;
        std::string error;
        if (!RenderService::Current().OpenWindow(window, &error)) {
            state.SkipWithError(("no offscreen GL context: " + error).c_str());
            return;
        }
        Lane lane = Build(parts);
        for (Light* l : FindObjectsOfType<Light>()) l->shadows = shadows;
        app.Step();  // uploads meshes and compiles shaders outside the timing
        int frame = 0;
        for (auto _ : state) {
            ++frame;
            // Everyone walks a little, so transforms change every frame as they do in a match.
            for (size_t i = 0; i < lane.units.size(); ++i) {
                Vector3 p = lane.units[i]->position();
                p.x += 0.02f * std::sin(static_cast<float>(frame + static_cast<int>(i)) * 0.1f);
                lane.units[i]->SetPosition(p);
            }
            app.Step();
        }
        const auto& stats = RenderService::Current().lastStats();
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["renderers"] = static_cast<double>(1 + 300 * parts);
        state.counters["draws"] = stats.drawCalls;
        state.counters["instances"] = stats.instances;
        state.counters["shadow_casters"] = stats.shadowCasters;
        state.counters["shadow_texels"] = stats.shadowTexels;
        state.counters["triangles"] = stats.triangles;
        state.counters["shadow_triangles"] = stats.shadowTriangles;
    }
    std::filesystem::remove_all(data);
}

}  // namespace

BENCHMARK(RenderLane)
    ->ArgNames({"shadows", "parts"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 3})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

BENCHMARK_MAIN();
