#!/usr/bin/env bash
# Usage: scripts/build.sh BUILD_DIR [--target NAME]... [cmake options...]
# Configures BUILD_DIR with Ninja when it is new or the options changed, then
# builds the named Ninja targets, or everything when none is named.
set -euo pipefail

usage() {
  echo "usage: $0 BUILD_DIR [--target NAME]... [cmake options...]" >&2
  exit 2
}

(($# >= 1)) || usage

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$1"
shift

targets=()
cmake_options=()
while (($# > 0)); do
  if [[ "$1" == "--target" ]]; then
    (($# >= 2)) || usage
    targets+=("$2")
    shift 2
  else
    cmake_options+=("$1")
    shift
  fi
done

# The options of the last configure, so a call with other options reconfigures.
stamp="$build_dir/.tamadrop-cmake-options"
options="$(printf '%s\n' "${cmake_options[@]}")"

if [[ ! -f "$build_dir/build.ninja" || ! -f "$stamp" || "$(cat "$stamp")" != "$options" ]]; then
  cmake -S "$root" -B "$build_dir" -G Ninja "${cmake_options[@]}"
  printf '%s' "$options" >"$stamp"
fi

ninja -C "$build_dir" -j2 "${targets[@]}"
