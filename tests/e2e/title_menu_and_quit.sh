#!/usr/bin/env bash
# Usage: title_menu_and_quit.sh PROGRAM REPO_ROOT CHECK_TITLE_SCREEN
# The program opens on the title menu with its Japanese entries; three
# presses of Down highlight "終了", and Enter ends the program with status 0.
set -euo pipefail

program="$1"
root="$2"
check_screen="$3"
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

e2e_begin title_menu_and_quit
e2e_start_display
e2e_start_program
e2e_wait_for_window
e2e_focus_window

e2e_expect_title_screen "$check_screen" 0
for _ in 1 2 3; do e2e_press Down; done
e2e_expect_title_screen "$check_screen" 3

e2e_press Return
e2e_check_clean_end
echo "title_menu_and_quit: passed"
