#!/usr/bin/env bash
# Installs dependencies, builds a sanitized Debug build with warnings as errors, runs every test, and fails
# when a source is off the project's format (scripts/format.sh fixes it).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
format=0
scripts/format.sh --check || format=$?
cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLANESIEGE_SANITIZE=ON -DLANESIEGE_WERROR=ON
cmake --build build/debug
(cd build/debug && ctest --output-on-failure -j"$(nproc)" "$@")
exit "$format"
