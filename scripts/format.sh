#!/usr/bin/env bash
# Formats every tracked C++ source with the repository's .clang-format.
#   scripts/format.sh          rewrite the files in place
#   scripts/format.sh --check  list the files that are off format and fail, changing nothing
# Formatting differs between clang-format releases; the project's is the one Debian 12 ships (14).
set -euo pipefail
cd "$(dirname "$0")/.."

wanted=14
tool=clang-format-$wanted
command -v "$tool" >/dev/null 2>&1 || tool=clang-format
if ! command -v "$tool" >/dev/null 2>&1; then
  echo "format: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
version=$("$tool" --version | sed -n 's/.*version \([0-9]*\).*/\1/p')

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find app bench engine fuzz game tests zelk -name '*.cpp' -o -name '*.h' | sort)
fi

if [ "${1:-}" = "--check" ]; then
  if [ "$version" != "$wanted" ]; then
    echo "format: clang-format $version is not the project's $wanted; the format check is skipped" >&2
    exit 0
  fi
  # shellcheck disable=SC2016
  mapfile -t off < <(printf '%s\0' "${files[@]}" |
    xargs -0 -P "$(nproc)" -I{} sh -c '[ ! -f "$2" ] || "$1" "$2" | cmp -s - "$2" || echo "$2"' _ "$tool" {} |
    sort)
  if [ ${#off[@]} -gt 0 ]; then
    echo "format: ${#off[@]} file(s) off format; scripts/format.sh fixes them:" >&2
    printf '  %s\n' "${off[@]}" >&2
    exit 1
  fi
  exit 0
fi

[ "$version" = "$wanted" ] || echo "format: clang-format $version, not the project's $wanted" >&2
"$tool" -i "${files[@]}"
