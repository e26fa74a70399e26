#!/usr/bin/env bash
# Usage: sdl_kit_on_display.sh PLATFORM_TESTS REPO_ROOT
# Runs the SDL kit's tests that need a display, which skip themselves in a
# run without one, on a private virtual display; none of them may skip.
set -euo pipefail

program="$1"
root="$2"
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

e2e_begin sdl_kit_on_display
e2e_start_display
status=0
(cd "$e2e_dir/run" && timeout --kill-after=5 "$E2E_PROGRAM_LIMIT" "$program" \
  --gtest_filter='SdlKitTest.*:SdlKitPadAtStartTest.*') >"$e2e_dir/stdout" \
  2>"$e2e_dir/stderr" || status=$?
((status == 0)) || e2e_fail "the SDL kit's tests failed with status $status"
if grep -q '^\[  SKIPPED \]' "$e2e_dir/stdout"; then e2e_fail "some of them were skipped"; fi
grep -q '^\[  PASSED  \] [1-9]' "$e2e_dir/stdout" || e2e_fail "none of them ran"
echo "sdl_kit_on_display: passed"
