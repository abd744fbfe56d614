#!/usr/bin/env bash
# Plays every main level with the built-in player over several seeds and prints, per level, the median
# match length and how many the player won. Usage: scripts/balance.sh [seeds (10)] [parallel jobs (8)]
# LEVELS="0 1 2 3" picks other level indices; LANESIEGE=path runs another build.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-10}
jobs=${2:-8}
exe=${LANESIEGE:-build/release/app/lanesiege}
[ -x "$exe" ] || { echo "balance: build Release first (./play.sh or cmake --build build/release)" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
levels=${LEVELS:-4 5 6 7 8 9}
for level in $levels; do
  for seed in $(seq 1 "$seeds"); do echo "$level $seed"; done
done | xargs -P "$jobs" -n 2 sh -c \
  '"$0" --headless --autoplay --log-level error --level "$1" --seed "$2" --data-dir "'"$out"'/d$1-$2" > "'"$out"'/r$1-$2" 2>&1' "$exe"
printf "%-6s %-8s %-10s %-10s %s\n" level matches "median s" "blue wins" timeouts
for level in $levels; do
  results=$(cat "$out"/r"$level"-* | awk '/^result:/ { r = $2 } /^game time:/ { print $3, r }')
  n=$(echo "$results" | wc -l)
  wins=$(echo "$results" | grep -c " Success$" || true)
  timeouts=$(echo "$results" | grep -c " timeout$" || true)
  median=$(echo "$results" | sort -n | awk -v n="$n" '{ t[NR] = $1 } END { printf "%.0f", n % 2 ? t[(n + 1) / 2] : (t[n / 2] + t[n / 2 + 1]) / 2 }')
  printf "%-6d %-8d %-10s %-10s %d\n" "$level" "$n" "$median" "$wins/$n" "$timeouts"
done
all=$(cat "$out"/r* | awk '/^result:/ { r = $2 } /^game time:/ { print $3, r }')
n=$(echo "$all" | wc -l)
wins=$(echo "$all" | grep -c " Success$" || true)
median=$(echo "$all" | sort -n | awk -v n="$n" '{ t[NR] = $1 } END { printf "%.0f", n % 2 ? t[(n + 1) / 2] : (t[n / 2] + t[n / 2 + 1]) / 2 }')
printf "%-6s %-8d %-10s %-10s\n" all "$n" "$median" "$wins/$n"
