#!/usr/bin/env bash
# Usage: title_menu_and_quit.sh PROGRAM REPO_ROOT CHECK_TITLE_SCREEN
# The program opens on the title menu with its Japanese entries; three
# presses of Down highlight "終了", and Enter ends the program with status 0.
set -euo pipefail

program="$1"
root="$2"
check_screen="$3"
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

readonly E2E_WAIT_SCREEN=20  # seconds

# Takes screenshots until the window shows the title menu as it is after the
# given number of Down presses; the program may be a few frames behind.
expect_title_screen() {
  local presses="$1" waited=0 status
  while true; do
    e2e_screenshot "$e2e_dir/screen.png"
    status=0
    "$check_screen" "$e2e_dir/screen.png" "$window_x" "$window_y" "$presses" \
      >"$e2e_dir/check.log" 2>&1 || status=$?
    ((status == 0)) && return
    if ((status != 1)) || ((waited++ >= E2E_WAIT_SCREEN * 2)); then
      cat "$e2e_dir/check.log" >&2
      e2e_fail "the window does not show the title menu after $presses presses of Down"
    fi
    sleep 0.5
  done
}

e2e_begin title_menu_and_quit
e2e_start_display
e2e_start_program
e2e_wait_for_window
e2e_focus_window

expect_title_screen 0
for _ in 1 2 3; do e2e_press Down; done
expect_title_screen 3

e2e_press Return
e2e_check_clean_end
echo "title_menu_and_quit: passed"
