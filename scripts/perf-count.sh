#!/usr/bin/env bash
# Counts the instructions a whole headless match costs, under callgrind: unlike timings they come out the
# same on a busy machine, so two builds compare fairly. Only frames are counted (Application::Step), not
# loading. Takes a few minutes a match.
#   scripts/perf-count.sh [level (8)] [seed (1)]
#   scripts/perf-count.sh --all     # main levels 1-6 (4-9) x seeds 1-3, in parallel, and their total
#   LANESIEGE=other/build/app/lanesiege scripts/perf-count.sh   # another build
# Two builds play different matches once their results differ, so compare per game second and per frame,
# and over all eighteen matches when a change moves units differently: one match alone can come out much
# longer or shorter, with more or fewer units alive.
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${LANESIEGE:-build/release/app/lanesiege}
[ -x "$exe" ] || { echo "perf-count: build Release first (cmake --build build/release)" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "perf-count: valgrind is not installed" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Prints "level seed game-seconds instructions" for one match.
count() {
    local level=$1 seed=$2 dir="$out/$1-$2"
    mkdir -p "$dir"
    valgrind --tool=callgrind --callgrind-out-file="$dir/cg" --toggle-collect='engine::Application::Step()' \
        "$exe" --headless --autoplay --log-level error --level "$level" --seed "$seed" --data-dir "$dir/data" \
        >"$dir/run" 2>"$dir/valgrind"
    local instructions seconds
    instructions=$(sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "$dir/valgrind" | tail -1)
    seconds=$(sed -n 's/^game time: *\([0-9.]*\) s$/\1/p' "$dir/run")
    [ -n "$instructions" ] && [ -n "$seconds" ] || { echo "perf-count: level $level seed $seed did not finish" >&2; return 1; }
    echo "$level $seed $seconds $instructions"
}
report='{ printf "level %d seed %d: %.1f game s, %.1f M instructions per game second, %.0f k per frame\n",
          $1, $2, $3, $4 / $3 / 1e6, $4 / ($3 * 60) / 1e3; s += $3; i += $4; n++ }'

if [ "${1:-}" = "--all" ]; then
    export -f count
    export exe out
    for level in 4 5 6 7 8 9; do for seed in 1 2 3; do echo "$level $seed"; done; done |
        xargs -P "$(nproc)" -n 2 bash -c 'count "$0" "$1"' | sort -n -k1,1 -k2,2 >"$out/all"
    awk "$report"' END { printf "all %d matches: %.1f game s, %.1f M instructions per game second, %.0f k per frame\n",
        n, s, i / s / 1e6, i / (s * 60) / 1e3 }' "$out/all"
else
    count "${1:-8}" "${2:-1}" | awk "$report"
fi
