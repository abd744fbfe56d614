// Frames per second of real matches drawn offscreen at 540 x 960 on whatever GL the machine gives (Mesa
// llvmpipe on CI; set LP_NUM_THREADS=4 to compare figures): a late match with about 60 minions on the
// lane, and 300 minions marching at each other. Each reports draw calls, instances and heap
// allocations per frame. "Frame" steps the whole game; "DrawOnly" repeats the drawing of one frozen
// frame, so the renderer's own cost shows apart from the simulation's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <time.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/RenderService.h"
#include "engine/render/SceneRenderer.h"
#include "game/GameController.h"
#include "game/MatchRunner.h"
#include "game/TeamController.h"
#include "game/TutorialController.h"
#include "game/UpgradePanelManager.h"
#include "game/UpgradeUIItem.h"
#include "game/units/controllers/HeroController.h"
#include "game/units/controllers/UnitController.h"
#include "zelk/gameplay/state_management/GameStateManager.h"

namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

// Counts every allocation of the process; frees go to malloc's own free, which GCC cannot pair up.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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

int RosterUnits() {
    int n = 0;
    if (GameController* gc = GameController::Instance())
        for (TeamID team : {TeamID::BLUE, TeamID::RED})
            if (TeamController* t = gc->TeamOf(team))
                for (const auto& r : t->units)
                    if (r) ++n;
    return n;
}

int AliveMinions() {
    int n = 0;
    GameController* gc = GameController::Instance();
    if (!gc) return 0;
    for (TeamID team : {TeamID::BLUE, TeamID::RED})
        if (TeamController* t = gc->TeamOf(team))
            for (const auto& r : t->units)
                if (UnitController* u = r.get(); u && u->isAlive && !u->isStructure && !u->isHero()) ++n;
    return n;
}

// The player takes the first card as soon as cards are dealt, so the game never waits paused.
void TakeDealtCard() {
    UpgradePanelManager* panel = UpgradePanelManager::Instance();
    if (!panel || !panel->IsOpen()) return;
    for (const auto& ref : panel->upgradeUIItems)
        if (UpgradeUIItem* item = ref.get(); item && item->isActiveAndEnabled()) {
            // As a tap on the card does.
            if (HeroController* hero = item->hero.get()) hero->GetUpgraded(item->udata.type);
            panel->Unload();
            GameController::Instance()->GamePauseControl(false);
            return;
        }
}

// A level with its game running, headless until `ready` says the lane looks as wanted.
struct Match {
    BenchFolder data;
    std::unique_ptr<engine::Application> app;
    std::string error;

    explicit Match(uint32_t seed) {
        engine::ApplicationOptions o;
        o.seed = seed;
        o.dataDir = data.path();
        o.headless = true;
        o.screenWidth = 540;
        o.screenHeight = 960;
        app = std::make_unique<engine::Application>(o);
    }
    bool Load(int level) {
        MatchRunner::Options run;
        run.levelIndex = level;
        return MatchRunner::Load(*app, run, &error);
    }
    void StartPlay() {
        app->Step();
        ZELK::GameStateManager::RequestSwitch(ZELK::GameState::Game);
        app->Step();
    }
    bool OpenOffscreen() {
        engine::WindowOptions w;
        w.offscreen = true;
        w.width = 540;
        w.height = 960;
        if (!engine::RenderService::Current().OpenWindow(w, &error)) return false;
        app->RunFrames(10);  // meshes, pictures and shaders are made outside the timing
        return true;
    }
};

// Plays main level 1 with seed 3 for two minutes (heroes levelled, towers worn), then both castles send
// extra waves until about 60 minions are on the lane: the matches end too soon to fill it by themselves.
bool LateMatch(Match& m, benchmark::State& state) {
    if (!m.Load(4)) {
        state.SkipWithError(m.error.c_str());
        return false;
    }
    m.StartPlay();
    auto playing = [] { return ZELK::GameStateManager::State() == ZELK::GameState::Game; };
    for (int frame = 0; frame < 120 * 60 && playing(); ++frame) {
        TakeDealtCard();
        m.app->Step();
    }
    GameController* gc = GameController::Instance();
    for (int wave = 0; wave < 20 && AliveMinions() < 60 && playing(); ++wave) {
        gc->TeamOf(TeamID::BLUE)->SpawnCreeps();
        gc->TeamOf(TeamID::RED)->SpawnCreeps();
        for (int frame = 0; frame < 60 && playing(); ++frame) {
            TakeDealtCard();
            m.app->Step();
        }
    }
    if (!playing()) {
        state.SkipWithError("the match ended before the lane filled");
        return false;
    }
    return true;
}

// 150 melee minions a side, spawned at their castles and marching at each other.
bool ThreeHundredMinions(Match& m, benchmark::State& state) {
    if (!m.Load(4)) {
        state.SkipWithError(m.error.c_str());
        return false;
    }
    TutorialController* tut = TutorialController::Instance();
    tut->dontSpawnCreep = true;
    tut->spawnOnlyMelee = true;
    tut->bluWaves = {{150, 0}};
    tut->redWaves = {{150, 0}};
    m.StartPlay();
    GameController* gc = GameController::Instance();
    gc->TeamOf(TeamID::BLUE)->SpawnCreeps();
    gc->TeamOf(TeamID::RED)->SpawnCreeps();
    m.app->RunFrames(30);
    return true;
}

// Seconds of processor time of every thread, the GL driver's included: unlike the frame rate it hardly
// moves when other work shares the machine.
double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Report(benchmark::State& state, long long allocations, double processSeconds) {
    const auto& stats = engine::RenderService::Current().lastStats();
    const double frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["minions"] = AliveMinions();
    state.counters["units"] = RosterUnits();
    state.counters["draws"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
    state.counters["shadow_casters"] = stats.shadowCasters;
    state.counters["shadow_texels"] = stats.shadowTexels;
    state.counters["triangles"] = stats.triangles;
    state.counters["shadow_triangles"] = stats.shadowTriangles;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["cpu_ms_all_threads"] = processSeconds * 1000.0 / frames;
}

template <bool (*Setup)(Match&, benchmark::State&), bool drawOnly>
void Offscreen(benchmark::State& state) {
    engine::Log::SetTerminalEnabled(false);
    {
        Match m(3);
        if (!Setup(m, state)) return;
        if (!m.OpenOffscreen()) {
            state.SkipWithError(("no offscreen GL context: " + m.error).c_str());
            return;
        }
        auto& render = engine::RenderService::Current();
        long long before = gAllocations.load();
        double cpuBefore = ProcessSeconds();
        for (auto _ : state) {
            if (drawOnly) {
                render.AfterLateUpdate();
            } else {
                TakeDealtCard();
                m.app->Step();
            }
        }
        Report(state, gAllocations.load() - before, ProcessSeconds() - cpuBefore);
    }
    engine::Log::SetTerminalEnabled(true);
}

void BM_LateMatchFrame(benchmark::State& s) { Offscreen<LateMatch, false>(s); }
void BM_LateMatchDrawOnly(benchmark::State& s) { Offscreen<LateMatch, true>(s); }
void BM_300MinionsFrame(benchmark::State& s) { Offscreen<ThreeHundredMinions, false>(s); }
void BM_300MinionsDrawOnly(benchmark::State& s) { Offscreen<ThreeHundredMinions, true>(s); }

// Frames timed per run; LANESIEGE_BENCH_FRAMES sets more for a profiler to attach to.
int TimedFrames() {
    const char* env = std::getenv("LANESIEGE_BENCH_FRAMES");
    int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 300;
}

BENCHMARK(BM_LateMatchFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(TimedFrames());
BENCHMARK(BM_LateMatchDrawOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(TimedFrames());
BENCHMARK(BM_300MinionsFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(TimedFrames());
BENCHMARK(BM_300MinionsDrawOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(TimedFrames());

}  // namespace

BENCHMARK_MAIN();
