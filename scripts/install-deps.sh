#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need; only what is missing.
# With --fuzz also clang and its libFuzzer runtime, for the fuzz targets (-DLANESIEGE_FUZZ=ON).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libepoxy-dev libglm-dev librecast-dev libbullet-dev libsqlite3-dev
  nlohmann-json3-dev libpugixml-dev libstb-dev libcli11-dev fonts-dejavu-core
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libegl-mesa0 xvfb clang-format
)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo[@]}" apt-get update -qq || ! "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "install-deps: apt-get could not install: ${missing[*]}" >&2
  exit 1
fi
