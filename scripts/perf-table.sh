#!/usr/bin/env bash
# Runs the performance benchmarks (Release, pinned to one core) and writes their figures into the
# "Performance" table of README.md, between its begin and end markers. Takes a few minutes.
#   scripts/perf-table.sh            # all rows
#   PERF_CORE=3 scripts/perf-table.sh  # pin to another core
#   PERF_PGO=0 scripts/perf-table.sh   # without the whole-match row of the profile-feedback build
# The drawn late match gets llvmpipe four threads on four cores from PERF_CORE on.
set -euo pipefail
cd "$(dirname "$0")/.."
core="${PERF_CORE:-0}"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target bench_match bench_frame bench_navigation bench_render bench_render_match \
    >/dev/null
pgo="${PERF_PGO:-1}"
[ "$pgo" = 0 ] || scripts/build-pgo.sh build/pgo bench_match >/dev/null

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# The rows most bent by a busy machine run this many times; the table gives the median run.
reps="${PERF_REPS:-3}"
# bench NAME FILTER TAG [REPEAT [BUILD]] -> $out/NAME-TAG.csv; REPEAT=1 keeps only the runs' medians
bench() {
    local repeat=()
    [ "${4:-0}" = 1 ] && repeat=(--benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true)
    taskset -c "$core" "${5:-build/release}/bench/$1" --benchmark_filter="$2" --benchmark_format=csv "${repeat[@]}" \
        >"$out/$1-$3.csv" 2>/dev/null
}
# value FILE ROW COLUMN [SUFFIX]: a column of the row whose name starts with ROW (and ends with SUFFIX),
# by the header's names.
value() {
    awk -F, -v row="$2" -v col="$3" -v suffix="${4:-}" '
        NR == 1 { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); idx[h] = i }; next }
        { n = $1; gsub(/"/, "", n)
          ends = suffix == "" || substr(n, length(n) - length(suffix) + 1) == suffix
          if (index(n, row) == 1 && ends && (col in idx)) { print $(idx[col]); exit } }' "$1"
}
fixed() { LC_ALL=C printf "%.${2}f" "$1"; }
middle() { sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# whole TAG COLUMN: the median of a whole-match counter over the runs of TAG
whole() { for i in $(seq "$reps"); do value "$out/bench_match-$1$i.csv" BM_WholeMatches "$2"; done | middle; }
# rates TAG: the whole-match rates of the runs of TAG, as the table gives them
rates() {
    echo "median $(fixed "$(whole "$1" median_game_s_per_wall_s)" 0)× ($(fixed "$(whole "$1" slowest_game_s_per_wall_s)" 0)–$(fixed "$(whole "$1" fastest_game_s_per_wall_s)" 0)×), $(fixed "$(whole "$1" median_game_s_per_cpu_s)" 0)× per second of its own time on the core"
}

# The two builds' whole-match runs take turns, so that both meet the same drift in the host's speed.
for i in $(seq "$reps"); do
    bench bench_match 'BM_WholeMatches' "whole$i"
    [ "$pgo" = 0 ] || bench bench_match 'BM_WholeMatches' "pgo$i" 0 build/pgo
done
bench bench_match 'BM_FrameWith' frames
bench bench_match 'BM_RebakeAfterATowerFalls' rebake
bench bench_frame 'BM_HeadlessFrame' floor 1
bench bench_render 'RenderLane' render
LP_NUM_THREADS=4 taskset -c "$core-$((core + 3))" build/release/bench/bench_render_match \
    --benchmark_filter='BM_LateMatchFrame|BM_300MinionsFrame' --benchmark_format=csv \
    --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
    >"$out/bench_render_match-late.csv" 2>/dev/null

longest=$(fixed "$(whole whole longest_frame_ms)" 1)
matchAllocs=$(fixed "$(whole whole allocations_per_frame)" 1)
pgoRow=""
if [ "$pgo" != 0 ]; then
    # Each run against the plain build's run just before it: the share of its time the feedback saves.
    saved=$(for i in $(seq "$reps"); do
        a=$(value "$out/bench_match-whole$i.csv" BM_WholeMatches median_game_s_per_wall_s)
        b=$(value "$out/bench_match-pgo$i.csv" BM_WholeMatches median_game_s_per_wall_s)
        awk -v a="$a" -v b="$b" 'BEGIN { print 100 * (1 - a / b) }'
    done | middle)
    pgoRow="| the same, built with profile feedback from training matches of other seeds | \`scripts/build-pgo.sh && build/pgo/bench/bench_match --benchmark_filter=BM_WholeMatches\` | $(rates pgo); $(fixed "$saved" 0) % less time than the plain build's run just before it; the median of ${reps} runs |"
fi
f="$out/bench_match-frames.csv"
ms300=$(fixed "$(value "$f" BM_FrameWith300Minions cpu_time)" 2)
allocs300=$(fixed "$(value "$f" BM_FrameWith300Minions allocations_per_frame)" 2)
scaling=""
for n in 50 100 200 400; do
    scaling+="$n → $(fixed "$(value "$f" "BM_FrameWithMinions/$n/" cpu_time)" 2), "
done
r="$out/bench_match-rebake.csv"
rebake=$(fixed "$(value "$r" BM_RebakeAfterATowerFalls/0/ cpu_time)" 1)
tiles=$(fixed "$(value "$r" BM_RebakeAfterATowerFalls/0/ tiles_baked)" 0)
rebakeCached=$(fixed "$(value "$r" BM_RebakeAfterATowerFalls/1/ cpu_time)" 2)
fl="$out/bench_frame-floor.csv"
floorUs=$(fixed "$(value "$fl" BM_HeadlessFrame cpu_time _median)" 1)
floorAllocs=$(fixed "$(value "$fl" BM_HeadlessFrame allocations_per_frame _median)" 2)
rd="$out/bench_render-render.csv"
fpsShadows=$(fixed "$(value "$rd" 'RenderLane/shadows:1/parts:1' fps)" 0)
fpsPlain=$(fixed "$(value "$rd" 'RenderLane/shadows:0/parts:1' fps)" 0)
lm="$out/bench_render_match-late.csv"
fpsLate=$(fixed "$(value "$lm" BM_LateMatchFrame fps _median)" 0)
lateMinions=$(fixed "$(value "$lm" BM_LateMatchFrame minions _median)" 0)
fps300=$(fixed "$(value "$lm" BM_300MinionsFrame fps _median)" 0)

cpu="$(lscpu | sed -n 's/^Model name: *//p' | head -1)"
machine="${cpu:-unknown CPU}, $(nproc) threads, pinned to one core, load ${LOAD:-$(cut -d' ' -f1 /proc/loadavg)}"
today="$(date -u +%Y-%m-%d)"
table="$out/table.md"
{
    echo "Measured on $today: $machine. Release build; every figure from the benchmark named in its row."
    echo
    echo "| measure | command | figure |"
    echo "|---|---|---|"
    echo "| whole headless match with the built-in player, levels 4–9 × 3 seeds, game s per wall s | \`build/release/bench/bench_match --benchmark_filter=BM_WholeMatches\` | $(rates whole); longest frame ${longest} ms; the median of ${reps} runs |"
    [ -z "$pgoRow" ] || echo "$pgoRow"
    echo "| frame with 300 minions alive | \`build/release/bench/bench_match --benchmark_filter=BM_FrameWith\` | ${ms300} ms; ${scaling%, } ms |"
    echo "| navmesh rebake after a tower falls (main level 5) | \`build/release/bench/bench_match --benchmark_filter=BM_RebakeAfterATowerFalls\` | ${rebake} ms (${tiles} tiles); ${rebakeCached} ms once the same tower has fallen in the process (its tiles kept) |"
    echo "| heap allocations per frame | \`build/release/bench/bench_match --benchmark_filter='BM_FrameWith300\|BM_WholeMatches'\` | ${allocs300} with 300 minions; ${matchAllocs} over whole matches (waves spawning included) |"
    echo "| engine frame floor, 1000 objects | \`build/release/bench/bench_frame\` | ${floorUs} µs, ${floorAllocs} allocations; the median of ${reps} runs |"
    echo "| offscreen 540×960, 300 units, llvmpipe | \`build/release/bench/bench_render\` | ${fpsShadows} fps with shadows, ${fpsPlain} without |"
    echo "| offscreen 540×960, late match played and drawn, llvmpipe with 4 threads on 4 cores | \`LP_NUM_THREADS=4 build/release/bench/bench_render_match --benchmark_filter='BM_LateMatchFrame\|BM_300MinionsFrame'\` | ${fpsLate} fps with ${lateMinions} minions; ${fps300} fps with 300 minions marching at each other; the median of ${reps} runs |"
} >"$table"

readme=README.md
begin='<!-- perf-table:begin -->'
end='<!-- perf-table:end -->'
grep -q "$begin" "$readme" || { echo "perf-table: $readme has no $begin marker" >&2; exit 1; }
awk -v begin="$begin" -v end="$end" -v table="$table" '
    $0 == begin { print; while ((getline line < table) > 0) print line; skip = 1; next }
    $0 == end { skip = 0 }
    !skip { print }' "$readme" >"$out/README.md"
cp "$out/README.md" "$readme"
cat "$table"
