// Whole headless matches (game seconds simulated per wall second), the cost of one frame with a crowded
// lane, a navmesh rebake after a tower falls, and heap allocations per frame.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/autoplay/Autoplayer.h"
#include "bench/AllocationCounter.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/navigation/BakedTileCache.h"
#include "engine/navigation/NavMeshSurface.h"
#include "game/GameController.h"
#include "game/MatchRunner.h"
#include "game/TeamController.h"
#include "game/TutorialController.h"
#include "game/units/controllers/UnitController.h"
#include "zelk/gameplay/state_management/GameStateManager.h"

namespace {

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lanesiege-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// This thread's own time on a core [s]: unlike the wall clock, it leaves out the spells when a busy machine
// gave the core to someone else.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::unique_ptr<engine::Application> NewApp(const BenchFolder& data, uint32_t seed) {
    engine::ApplicationOptions o;
    o.seed = seed;
    o.dataDir = data.path();
    o.headlessVisuals = false;  // as a headless match run has it
    return std::make_unique<engine::Application>(o);
}

// Whole matches of one level with the built-in player at the controls, one per iteration, each with the
// next seed.
void PlayWholeMatches(benchmark::State& state, int levelIndex) {
    engine::Log::SetTerminalEnabled(false);
    BenchFolder data;
    uint32_t seed = 1;
    double gameSeconds = 0, wallSeconds = 0;
    int finished = 0, runs = 0;
    for (auto _ : state) {
        auto app = NewApp(data, seed++);
        std::unique_ptr<Autoplayer> player = Autoplayer::Seat("");
        MatchRunner::Options o;
        o.levelIndex = levelIndex;
        o.maxGameSeconds = 30 * 60;
        auto t0 = std::chrono::steady_clock::now();
        MatchSummary s = MatchRunner::Run(*app, o);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        gameSeconds += s.gameSeconds;
        finished += s.result != MatchSummary::Result::Timeout ? 1 : 0;
        ++runs;
        benchmark::DoNotOptimize(s);
    }
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
    state.counters["game_s_per_match"] = gameSeconds / runs;
    state.counters["ended_fraction"] = static_cast<double>(finished) / runs;
    engine::Log::SetTerminalEnabled(true);
}

// Main level 1: one hero a side.
void BM_WholeMatch(benchmark::State& state) { PlayWholeMatches(state, 4); }
BENCHMARK(BM_WholeMatch)->Unit(benchmark::kSecond)->Iterations(5);

// Main level 6: three heroes a side.
void BM_ThreeVsThreeMatch(benchmark::State& state) { PlayWholeMatches(state, 9); }
BENCHMARK(BM_ThreeVsThreeMatch)->Unit(benchmark::kSecond)->Iterations(3);

// Main levels 1-6 (indices 4-9), three seeds each, every match played to its result once as
// `lanesiege --headless --level L --seed S --autoplay` plays it: without a player to pick the upgrade
// cards, a match waits paused at the first of them. The figures are over the 18 matches: game seconds
// per wall second (median, slowest, fastest) and the median per second of the thread's own time on its
// core, heap allocations per frame of play, and the longest single frame.
void BM_WholeMatches(benchmark::State& state) {
    engine::Log::SetTerminalEnabled(false);
    // Each run starts cold, as a fresh process does: repeated runs would otherwise find every tile baked.
    engine::internal::BakedTileCache::Process().Clear();
    BenchFolder data;
    std::vector<double> rates, cpuRates;
    double longestFrame = 0;
    uint64_t allocations = 0;
    long long frames = 0;
    for (auto _ : state) {
        for (int level = 4; level <= 9; ++level)
            for (uint32_t seed = 1; seed <= 3; ++seed) {
                auto app = NewApp(data, seed);
                std::unique_ptr<Autoplayer> player = Autoplayer::Seat("");
                MatchRunner::Options o;
                o.levelIndex = level;
                std::string error;
                if (!MatchRunner::Load(*app, o, &error)) {
                    state.SkipWithError(error.c_str());
                    return;
                }
                auto last = std::chrono::steady_clock::now();
                // Counted from the first frame of play, as the frames are: the frame before it runs the
                // level's Start callbacks (the first navmesh bake, the heroes coming in).
                uint64_t before = bench::allocations;
                o.beforeFrame = [&](int frame) {
                    if (frame == 1) before = bench::allocations;
                    auto now = std::chrono::steady_clock::now();
                    if (frame > 1)
                        longestFrame =
                            std::max(longestFrame, std::chrono::duration<double>(now - last).count());
                    last = now;
                };
                auto t0 = std::chrono::steady_clock::now();
                const double cpu0 = ThreadSeconds();
                MatchSummary s = MatchRunner::Play(*app, o);
                const double wall =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                cpuRates.push_back(s.gameSeconds / (ThreadSeconds() - cpu0));
                allocations += bench::allocations - before;
                frames += s.frames;
                rates.push_back(s.gameSeconds / wall);
            }
    }
    std::sort(rates.begin(), rates.end());
    std::sort(cpuRates.begin(), cpuRates.end());
    state.counters["median_game_s_per_wall_s"] = rates[rates.size() / 2];
    state.counters["median_game_s_per_cpu_s"] = cpuRates[cpuRates.size() / 2];
    state.counters["slowest_game_s_per_wall_s"] = rates.front();
    state.counters["fastest_game_s_per_wall_s"] = rates.back();
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["longest_frame_ms"] = longestFrame * 1000.0;
    state.counters["matches"] = static_cast<double>(rates.size());
    engine::Log::SetTerminalEnabled(true);
}
BENCHMARK(BM_WholeMatches)->Unit(benchmark::kSecond)->Iterations(1);

// Half the minions a side, melee only, spawned at their castles and marching; the cost of one frame as
// they close in and fight, and its heap allocations once the pools and lists have grown.
void FrameWithMinions(benchmark::State& state, int minions) {
    engine::Log::SetTerminalEnabled(false);
    BenchFolder data;
    auto app = NewApp(data, 1);
    std::string error;
    MatchRunner::Options o;
    o.levelIndex = 4;
    if (!MatchRunner::Load(*app, o, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    TutorialController* tut = TutorialController::Instance();
    tut->dontSpawnCreep = true;
    tut->spawnOnlyMelee = true;
    tut->bluWaves = {{minions / 2, 0}};
    tut->redWaves = {{minions / 2, 0}};
    app->Step();
    ZELK::GameStateManager::RequestSwitch(ZELK::GameState::Game);
    GameController* gc = GameController::Instance();
    gc->TeamOf(TeamID::BLUE)->SpawnCreeps();
    gc->TeamOf(TeamID::RED)->SpawnCreeps();
    app->RunFrames(30);
    const uint64_t before = bench::allocations;
    for (auto _ : state) app->Step();
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench::allocations - before) / static_cast<double>(state.iterations());
    size_t alive = gc->TeamOf(TeamID::BLUE)->units.size() + gc->TeamOf(TeamID::RED)->units.size();
    state.counters["units_at_end"] = static_cast<double>(alive);
    engine::Log::SetTerminalEnabled(true);
}

void BM_FrameWith300Minions(benchmark::State& state) { FrameWithMinions(state, 300); }
BENCHMARK(BM_FrameWith300Minions)->Unit(benchmark::kMillisecond)->Iterations(300);

// The same at other head counts: the cost should grow in step with the units.
void BM_FrameWithMinions(benchmark::State& state) {
    FrameWithMinions(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_FrameWithMinions)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

// A tower of main level 5 falls: it leaves (as the pool takes it) and the match controller bakes the
// navmesh again, as it does two seconds after a structure dies. Between iterations the tower stands
// again, untimed; the towers take turns.
void BM_RebakeAfterATowerFalls(benchmark::State& state) {
    engine::Log::SetTerminalEnabled(false);
    BenchFolder data;
    auto app = NewApp(data, 1);
    std::string error;
    MatchRunner::Options o;
    o.levelIndex = 8;
    if (!MatchRunner::Load(*app, o, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    app->RunFrames(2);
    GameController* gc = GameController::Instance();
    auto* surface = dynamic_cast<engine::NavMeshSurface*>(gc ? gc->navMeshSurface.get() : nullptr);
    std::vector<UnitController*> towers;
    for (TeamID team : {TeamID::BLUE, TeamID::RED})
        for (const auto& r : gc->TeamOf(team)->units)
            if (UnitController* u = r.get(); u && u->isStructure && u != gc->TeamOf(team)->nexus.get())
                towers.push_back(u);
    if (!surface || towers.empty()) {
        state.SkipWithError("no navmesh surface or no towers");
        return;
    }
    size_t next = 0;
    double tiles = 0;
    const bool cached = state.range(0) != 0;
    if (cached)
        for (UnitController* t : towers) {
            t->gameObject().SetActive(false);
            gc->RequestRebakeNavmesh();
            t->gameObject().SetActive(true);
            gc->RequestRebakeNavmesh();
            app->Step();
        }
    for (auto _ : state) {
        engine::GameObject& tower = towers[next++ % towers.size()]->gameObject();
        if (!cached) {
            state.PauseTiming();
            engine::internal::BakedTileCache::Process().Clear();
            state.ResumeTiming();
        }
        tower.SetActive(false);
        gc->RequestRebakeNavmesh();
        state.PauseTiming();
        tiles += surface->lastTilesBaked();
        tower.SetActive(true);
        gc->RequestRebakeNavmesh();
        app->Step();
        state.ResumeTiming();
    }
    state.counters["tiles_baked"] = tiles / static_cast<double>(state.iterations());
    state.counters["towers"] = static_cast<double>(towers.size());
    engine::Log::SetTerminalEnabled(true);
}
// Arg 0: the tiles are baked afresh, as the first time a tower falls in the process; 1: the same tower
// fell before, so its tiles come from the process's cache of baked tiles.
BENCHMARK(BM_RebakeAfterATowerFalls)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
