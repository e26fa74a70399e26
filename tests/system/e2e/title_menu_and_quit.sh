#!/usr/bin/env bash
# Usage: title_menu_and_quit.sh PROGRAM REPO_ROOT CHECK_TITLE_SCREEN
# The program opens on the title menu with its Japanese entries; three
# presses of Down highlight "終了", and Enter ends the program with status 0.
# With an audio driver that cannot open, it runs silently and says so in one
# log line. A press made while the program is held up for a moment (as on a
# busy machine, where one frame may take longer than a key is held) still
# counts once.
set -euo pipefail

program="$1"
root="$2"
check_screen="$3"
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

e2e_begin title_menu_and_quit
e2e_start_display
export SDL_AUDIODRIVER=nonexistent
e2e_start_program
e2e_wait_for_window
e2e_focus_window

e2e_expect_title_screen "$check_screen" 0
game_pid="$(pgrep -P "$program_pid")"  # under the time limit's watch
kill -STOP "$game_pid"
(sleep 1 && kill -CONT "$game_pid") &
e2e_press Down
wait $!
e2e_expect_title_screen "$check_screen" 1
e2e_press Up
e2e_walk_title_menu_and_quit "$check_screen"
silence_lines="$(grep -c '^音声を再生できません(' "$e2e_dir/stdout" || true)"
((silence_lines == 1)) || e2e_fail "$silence_lines log lines say that there is no sound, not 1"
echo "title_menu_and_quit: passed"
