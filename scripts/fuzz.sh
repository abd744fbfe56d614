#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UBSan) into build/fuzz and runs each one for
# the given number of seconds, seeded from assets/. Not part of ./test.sh.
#   scripts/fuzz.sh [seconds per target, default 60] [parallel jobs, default 4] [target names...]
# Crashes land in build/fuzz/findings/<target>/; turn each into a case of the normal tests.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
jobs="${2:-4}"
shift $(( $# > 2 ? 2 : $# )) || true

scripts/install-deps.sh --fuzz
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DLANESIEGE_FUZZ=ON -DLANESIEGE_TESTS=OFF -DLANESIEGE_BENCH=OFF >/dev/null
cmake --build build/fuzz -j"$jobs"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

# Seeds: the real files of each kind, copied fresh from assets/, or the target's own seeds in
# fuzz/corpus/<target>/ (the corpus grows in build/fuzz only).
seed() {
  local target="$1" dir="build/fuzz/corpus/$1"
  mkdir -p "$dir"
  case "$target" in
    fuzz_scene_file) cp assets/scenes/*.json "$dir"/ ;;
    fuzz_template_file) find assets/templates -name '*.json' -exec cp {} "$dir"/ \; ;;
    fuzz_asset_file) cp assets/profiles/*.json assets/matchups/*.json assets/materials/b*.json "$dir"/ ;;
    fuzz_layers_file) cp assets/layers.json "$dir"/ ;;
    fuzz_build_list) cp assets/build.json "$dir"/ ;;
    fuzz_picture_file)
      # The game's own screenshot is a real PNG of ours.
      build/fuzz/app/lanesiege --headless --frames 2 --screen 32x48 --screenshot "$dir/frame.png" \
        --data-dir "$(mktemp -d)" >/dev/null 2>&1 || true ;;
    fuzz_key_value_store)
      local store
      store="$(mktemp -d)"
      build/fuzz/app/lanesiege --headless --frames 5 --data-dir "$store" >/dev/null 2>&1 || true
      [ -f "$store/prefs.sqlite" ] && cp "$store/prefs.sqlite" "$dir/store.sqlite"
      rm -rf "$store" ;;
    *) find fuzz/corpus/"$target" -type f -exec cp {} "$dir"/ \; 2>/dev/null || true ;;
  esac
}

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
run() {
  local target="$1"
  seed "$target"
  mkdir -p "build/fuzz/findings/$target"
  local dict=()
  case "$target" in fuzz_scene_file | fuzz_template_file | fuzz_asset_file | fuzz_layers_file | fuzz_build_list)
    dict=(-dict=fuzz/json.dict) ;;
  esac
  build/fuzz/fuzz/"$target" "build/fuzz/corpus/$target" "${dict[@]}" \
    -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=65536 \
    -artifact_prefix="build/fuzz/findings/$target/" -print_final_stats=1 \
    >"build/fuzz/findings/$target.log" 2>&1 || echo "fuzz: $target stopped with a finding (see build/fuzz/findings/$target.log)"
  echo "fuzz: $target: $(grep -E '^stat::number_of_executed_units' "build/fuzz/findings/$target.log" | awk '{print $2}') runs"
}
export -f run seed
export seconds
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run {}'
