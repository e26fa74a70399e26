#!/usr/bin/env bash
# Usage: installed_game.sh PROGRAM REPO_ROOT CHECK_TITLE_SCREEN COMPARE_SCREEN
# The game as unpacked from the Debian package (PROGRAM, with its artwork in
# ../share/tamadrop/data from its folder), started from a working directory
# without data/, with an empty HOME and no XDG_DATA_HOME, opens on the title
# menu; three presses of Down and Enter end it with status 0. Its log names
# the packaged artwork's folder, and it has made the player's folder
# ~/.local/share/tamadrop. Run by scripts/check_package.sh.
set -euo pipefail

program="$1"
root="$2"
check_screen="$3"
export E2E_COMPARE_SCREEN="$4"
source "$root/tests/system/e2e/harness.sh"

e2e_begin installed_game
packaged_data="$(realpath -m "$(dirname "$program")/../share/tamadrop/data")"
# An installed game finds its artwork beside its own folder, so the working
# directory gets none.
rm "$e2e_dir/run/data"
export HOME="$e2e_dir/home"
mkdir "$HOME"
unset XDG_DATA_HOME

e2e_start_display
e2e_start_program
e2e_wait_for_window
e2e_focus_window

e2e_walk_title_menu_and_quit "$check_screen"
grep -qF "$packaged_data" "$e2e_dir/stdout" ||
  e2e_fail "the game does not say that it reads its artwork from $packaged_data"
[[ -d "$HOME/.local/share/tamadrop" ]] ||
  e2e_fail "the game has not made the player's folder ~/.local/share/tamadrop"
echo "installed_game: passed"
