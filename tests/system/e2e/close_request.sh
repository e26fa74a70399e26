#!/usr/bin/env bash
# Usage: close_request.sh PROGRAM REPO_ROOT SEND_CLOSE
# The close request that a window manager sends when the close button of the
# window is clicked ends the program with status 0.
set -euo pipefail

program="$1"
root="$2"
send_close="$3"
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

e2e_begin close_request
e2e_start_display
e2e_start_program
e2e_wait_for_window
# Let the frame loop run on the shown title menu for a moment first.
sleep 1
kill -0 "$program_pid" 2>/dev/null || e2e_fail "the program ended before the close request"

timeout 10 "$send_close" "$window" || e2e_fail "cannot send the close request"
e2e_check_clean_end
echo "close_request: passed"
