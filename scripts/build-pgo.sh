#!/usr/bin/env bash
# Builds Release with profile feedback into build/pgo (or the directory given): first with counters, then
# plays training matches headless (every level, seeds the benchmarks do not use), then rebuilds by what
# they counted. The same matches come out, hash for hash; headless they run about a tenth faster. Takes
# about twice a Release build.
#   scripts/build-pgo.sh [build-dir] [targets...]   # default: build/pgo; lanesiege and the given targets
#                                                   # (default: the headless benchmarks)
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build/pgo}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(bench_match bench_frame bench_navigation)
profile="$(realpath -m "$dir")/pgo-profile"

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLANESIEGE_PGO=generate \
    -DLANESIEGE_PGO_DIR="$profile" >/dev/null
cmake --build "$dir" --target lanesiege
rm -rf "$profile"
train="$(mktemp -d)"
trap 'rm -rf "$train"' EXIT
# Counters of parallel runs merge under a file lock, so the matches may run side by side.
for level in 0 1 2 3 4 5 6 7 8 9; do for seed in 11 12; do echo "$level $seed"; done; done |
    xargs -P "$(nproc)" -L 1 sh -c '"$0" --headless --autoplay --log-level error --level "$2" --seed "$3" \
        --data-dir "$1/$2-$3" >/dev/null' "$dir/app/lanesiege" "$train" ||
    { echo "build-pgo: a training match failed" >&2; exit 1; }

cmake -S . -B "$dir" -DLANESIEGE_PGO=use >/dev/null
# lanesiege too, so that no counting build is left behind.
cmake --build "$dir" --target lanesiege "${targets[@]}"
echo "build-pgo: $dir/app/lanesiege"
