// Whole headless matches (game seconds simulated per wall second) and the cost of one frame with a
// crowded lane.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/autoplay/Autoplayer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/GameController.h"
#include "game/MatchRunner.h"
#include "game/TeamController.h"
#include "game/TutorialController.h"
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

std::unique_ptr<engine::Application> NewApp(const BenchFolder& data, uint32_t seed) {
    engine::ApplicationOptions o;
    o.seed = seed;
    o.dataDir = data.path();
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

// 150 melee minions a side spawned at their castles, marching; the cost of one frame as they close in.
void BM_FrameWith300Minions(benchmark::State& state) {
    engine::Log::SetTerminalEnabled(false);
    BenchFolder data;
    auto app = NewApp(data, 1);
    std::string error;
    MatchRunner::Options o;
    o.levelIndex = 4;
    if (!MatchRunner::Load(*app, o, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    TutorialController* tut = TutorialController::instance();
    tut->dontSpawnCreep = true;
    tut->spawnOnlyMelee = true;
    tut->bluWaves = {{150, 0}};
    tut->redWaves = {{150, 0}};
    app->Step();
    ZELK::GameStateManager::RequestSwitch(ZELK::GameState::Game);
    GameController* gc = GameController::Instance();
    gc->TeamOf(TeamID::BLUE)->SpawnCreeps();
    gc->TeamOf(TeamID::RED)->SpawnCreeps();
    app->RunFrames(30);
    for (auto _ : state) app->Step();
    size_t alive = gc->TeamOf(TeamID::BLUE)->units.size() + gc->TeamOf(TeamID::RED)->units.size();
    state.counters["units_at_end"] = static_cast<double>(alive);
    engine::Log::SetTerminalEnabled(true);
}
BENCHMARK(BM_FrameWith300Minions)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
