// Committed key-value writes: every Set is one fully synced transaction, so this measures the disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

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
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void BM_SetIntCommitted(benchmark::State& state) {
    BenchFolder folder;
    engine::KeyValueStore store(folder.path());
    int i = 0;
    for (auto _ : state) store.SetInt("CURRENT_LEVEL_INDEX", ++i);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntCommitted)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_SetStringCommittedManyKeys(benchmark::State& state) {
    BenchFolder folder;
    engine::KeyValueStore store(folder.path());
    std::string value(static_cast<std::size_t>(state.range(0)), 'v');
    int i = 0;
    for (auto _ : state) {
        // A changed value each time: SQLite skips the commit of a write that changes no byte.
        value[static_cast<std::size_t>(i) % value.size()] ^= 1;
        store.SetString("BALANCE_" + std::to_string(++i % 1000), value);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetStringCommittedManyKeys)->Arg(16)->Arg(1024)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_GetIntCached(benchmark::State& state) {
    BenchFolder folder;
    engine::KeyValueStore store(folder.path());
    for (int i = 0; i < 1000; ++i) store.SetInt("key" + std::to_string(i), i);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("key500"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetIntCached);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetTerminalMinimumLevel(engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
