#!/usr/bin/env bash
# Usage: no_display.sh PROGRAM REPO_ROOT
# Without a display the program ends with a nonzero status and says why on
# standard error.
set -euo pipefail

program="$1"
root="$2"
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

e2e_begin no_display
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
e2e_start_program
e2e_wait_for_exit
((program_status != 0)) || e2e_fail "the program ended with status 0"
grep -q '^tamadrop: cannot ' "$e2e_dir/stderr" ||
  e2e_fail "standard error does not say what the program cannot do"
e2e_check_no_faults
echo "no_display: passed"
