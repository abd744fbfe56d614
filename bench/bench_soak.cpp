// Soak: many whole headless matches in one process (main levels 4-9 in turn, seeds 1, 2, ...), played by
// the built-in player as --autoplay does, with the resident memory after each. Reports the peak and the
// growth from the first ten matches to the last ten; run it in the sanitized Debug tree (with few matches) to
// have LeakSanitizer check for leaks at exit.
//   bench_soak [--matches N (default 100)] [--max-game-seconds T (default 900)] [--quiet]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <system_error>
#include <vector>

#include "app/autoplay/Autoplayer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/MatchRunner.h"

namespace {

double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double Mean(const std::vector<double>& v, size_t from, size_t count) {
    if (count == 0) return 0;
    return std::accumulate(v.begin() + static_cast<long>(from), v.begin() + static_cast<long>(from + count),
                           0.0) /
           static_cast<double>(count);
}

}  // namespace

int main(int argc, char** argv) {
    int matches = 100;
    float maxGameSeconds = 900;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--matches") && i + 1 < argc)
            matches = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--max-game-seconds") && i + 1 < argc)
            maxGameSeconds = std::max(1.0f, static_cast<float>(std::atof(argv[++i])));
        else if (!std::strcmp(argv[i], "--quiet"))
            quiet = true;
        else {
            std::fprintf(stderr, "bench_soak: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    engine::Log::SetTerminalEnabled(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "lanesiege-soak-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    const std::filesystem::path data = pattern;

    std::vector<double> resident;
    int ended = 0;
    double gameSeconds = 0;
    auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < matches; ++i) {
        engine::ApplicationOptions o;
        o.seed = static_cast<uint32_t>(i + 1);
        o.dataDir = data.string();
        MatchSummary s;
        {
            engine::Application app(o);
            MatchRunner::Options run;
            run.levelIndex = 4 + i % 6;
            run.maxGameSeconds = maxGameSeconds;
            std::string error;
            if (!MatchRunner::Load(app, run, &error)) {
                std::fprintf(stderr, "bench_soak: level %d: %s\n", run.levelIndex, error.c_str());
                return 1;
            }
            // Without a player the first upgrade card would keep the match paused.
            std::unique_ptr<Autoplayer> player = Autoplayer::Seat("");
            s = MatchRunner::Play(app, run);
        }
        ended += s.result != MatchSummary::Result::Timeout ? 1 : 0;
        gameSeconds += s.gameSeconds;
        resident.push_back(ResidentMiB());
        if (!quiet)
            std::printf("match %3d  level %d  seed %3d  %-7s %7.1f game s  resident %7.1f MiB\n", i + 1,
                        4 + i % 6, i + 1, MatchSummary::ResultName(s.result), s.gameSeconds, resident.back());
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Ten at each end; with fewer than twenty matches, the two halves.
    size_t ten = std::max<size_t>(1, std::min<size_t>(10, resident.size() / 2));
    double first = Mean(resident, 0, ten), last = Mean(resident, resident.size() - ten, ten);
    std::printf("matches: %d (%d ended, %d at the time limit), %.0f game s in %.0f wall s\n", matches, ended,
                matches - ended, gameSeconds, wall);
    std::printf("max RSS: %.1f MiB\n", PeakMiB());
    std::printf(
        "resident after the first %zu matches: %.1f MiB, after the last %zu: %.1f MiB, growth %.1f MiB\n",
        ten, first, ten, last, last - first);
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return 0;
}
