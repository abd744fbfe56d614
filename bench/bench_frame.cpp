// Frames per second of the headless loop: 1,000 objects with a per-frame component each, and
// 1,000 pending delayed actions that stay pending; and the heap allocations of a frame.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "zelk/extensions/ComponentExtender.h"

namespace {
class Spinner : public engine::Component {
public:
    void Update() override { transform().SetLocalRotation(transform().localRotation() * rot); }
    engine::Quaternion rot = engine::Quaternion::Euler(0, 1, 0);
};

void BM_HeadlessFrame(benchmark::State& state) {
    engine::Log::SetTerminalEnabled(false);
    engine::ApplicationOptions o;
    o.dataDir = "/tmp/lanesiege-bench";
    engine::Application app(o);
    for (int i = 0; i < 1000; ++i) {
        auto* go = engine::GameObject::Create("spinner");
        auto* s = go->AddComponent<Spinner>();
        ZELK::ComponentExtender::Add_DelayedAct(
            s, [] {}, 1e9f);
    }
    app.Step();
    app.Step();
    const uint64_t before = bench::allocations;
    for (auto _ : state) app.Step();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench::allocations - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
