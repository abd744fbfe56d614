// CSV parsing on a table of 100 000 rows shaped like a level table (six columns, "|" for commas in
// text): rows per second for the three read forms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "zelk/file_io/CSVReader.h"

namespace {
constexpr int kRows = 100000;

// Row 0 reads "x,row note 0,x,1,0.5,Win level 0| then the next", while row 1 leaves off and bonus
// empty, so the parser meets both filled and empty cells.
std::string Table() {
    std::string t = "off,notes,bonus,id,weight,objective\n";
    for (int i = 0; i < kRows; ++i) {
        t += i % 7 == 0 ? "x" : "";
        t += ",row note " + std::to_string(i) + ",";
        t += i % 5 == 0 ? "x" : "";
        // The ids run from 1 to kRows without a repeat.
        t += "," + std::to_string(i + 1) + "," + std::to_string(i % 100) + ".5,Win level " +
             std::to_string(i) + "| then the next\n";
    }
    t.pop_back();  // no empty last line
    return t;
}

struct LevelRow {
    std::string off;
    std::string notes;
    std::string bonus;
    int id = 0;
    float weight = 0;
    std::string objective;
    template <class V>
    void Fields(V& v) {
        // These names must stay the same as those in the header line that Table writes.
        v("off", off);
        v("notes", notes);
        v("bonus", bonus);
        v("id", id);
        v("weight", weight);
        v("objective", objective);
    }
};

void BM_CsvRows(benchmark::State& state) {
    // Built ahead of the loop, so making the text is not part of the timing.
    const std::string table = Table();
    for (auto _ : state) {
        auto rows = ZELK::CSVReader::ReadCSVText(table, u'|', false);
        // Keeps the compiler from dropping a parse whose result nothing else reads.
        benchmark::DoNotOptimize(rows.data());
    }
    // Counts data rows only; the header line is parsed too but is not an item.
    state.SetItemsProcessed(state.iterations() * kRows);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(table.size()));
}
BENCHMARK(BM_CsvRows)->Unit(benchmark::kMillisecond);

void BM_CsvKeyed(benchmark::State& state) {
    const std::string table = Table();
    for (auto _ : state) {
        auto map = ZELK::CSVReader::ReadCSVText(table, "bench.csv", 3, u'|');
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_CsvKeyed)->Unit(benchmark::kMillisecond);

void BM_CsvObjects(benchmark::State& state) {
    const std::string table = Table();
    // Declared outside the loop, so every iteration parses into the same list, whereas the other
    // two benchmarks receive a new container each time.
    std::vector<LevelRow> list;
    for (auto _ : state) {
        ZELK::CSVReader::Parse_toClassWithBasicConstructor(list, table, "bench.csv");
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_CsvObjects)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
