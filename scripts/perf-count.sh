#!/usr/bin/env bash
# Counts the instructions a whole headless match costs, under callgrind: unlike timings they come out the
# same on a busy machine, so two builds compare fairly. Only frames are counted (Application::Step), not
# loading. Takes a few minutes a match.
#   scripts/perf-count.sh [level (8)] [seed (1)]
#   LANESIEGE=other/build/app/lanesiege scripts/perf-count.sh   # another build
# Two builds play different matches once their results differ, so compare per game second and per frame.
set -euo pipefail
cd "$(dirname "$0")/.."
level=${1:-8}
seed=${2:-1}
exe=${LANESIEGE:-build/release/app/lanesiege}
[ -x "$exe" ] || { echo "perf-count: build Release first (cmake --build build/release)" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "perf-count: valgrind is not installed" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/cg" --toggle-collect='engine::Application::Step()' \
    "$exe" --headless --autoplay --log-level error --level "$level" --seed "$seed" --data-dir "$out/data" \
    >"$out/run" 2>"$out/valgrind"
instructions=$(sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "$out/valgrind" | tail -1)
seconds=$(sed -n 's/^game time: *\([0-9.]*\) s$/\1/p' "$out/run")
[ -n "$instructions" ] && [ -n "$seconds" ] || { echo "perf-count: the match did not finish" >&2; exit 1; }
awk -v i="$instructions" -v s="$seconds" -v l="$level" -v r="$seed" 'BEGIN {
    printf "level %d seed %d: %.1f game s, %.1f M instructions per game second, %.0f k per frame\n",
        l, r, s, i / s / 1e6, i / (s * 60) / 1e3 }'
