#!/usr/bin/env bash
# Installs dependencies, builds Release and plays. Arguments go to lanesiege.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target lanesiege
exec build/release/app/lanesiege "$@"
