#!/usr/bin/env bash
# Usage: scripts/build.sh BUILD_DIR [cmake options...]
# Configures BUILD_DIR with Ninja when it is new or the options changed, then
# builds everything in it.
set -euo pipefail

if (($# < 1)); then
  echo "usage: $0 BUILD_DIR [cmake options...]" >&2
  exit 2
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$1"
shift

# The options of the last configure, so a call with other options reconfigures.
stamp="$build_dir/.tamadrop-cmake-options"
options="$(printf '%s\n' "$@")"

if [[ ! -f "$build_dir/build.ninja" || ! -f "$stamp" || "$(cat "$stamp")" != "$options" ]]; then
  cmake -S "$root" -B "$build_dir" -G Ninja "$@"
  printf '%s' "$options" >"$stamp"
fi

ninja -C "$build_dir" -j2
