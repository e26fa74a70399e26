#!/usr/bin/env bash
# Usage: full_screen_switch.sh PROGRAM REPO_ROOT FULL_SCREEN_WM CHECK_TITLE_SCREEN
# F11 and Alt+Enter each switch the 640 x 480 window to the whole screen
# (1024 x 768 here) and back, with a stand-in window manager that carries out
# full-screen requests as a desktop's does, and neither reaches the game: the
# title menu still shows its first entry highlighted, not the menu that Enter
# would have chosen.
set -euo pipefail

program="$1"
root="$2"
window_manager="$3"
check_screen="$4"
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

# Usage: expect_window_size WIDTH HEIGHT WHAT
# The program may take a few frames to ask and the window manager to answer.
expect_window_size() {
  local deadline=$((SECONDS + 10)) WIDTH="" HEIGHT=""
  while true; do
    eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT)=[0-9]+$')"
    [[ "$WIDTH" == "$1" && "$HEIGHT" == "$2" ]] && return
    ((SECONDS < deadline)) || e2e_fail "$3: the window is ${WIDTH}x$HEIGHT, not $1x$2"
    sleep 0.2
  done
}

e2e_begin full_screen_switch
e2e_start_display
# It ends with the display.
"$window_manager" >"$e2e_dir/wm.log" 2>&1 &
waited=0
until grep -qx ready "$e2e_dir/wm.log"; do
  ((waited++ < 100)) || e2e_fail "the stand-in window manager did not start"
  sleep 0.1
done
e2e_start_program
e2e_wait_for_window
e2e_focus_window

expect_window_size 640 480 "at start"
# Usage: window_size_is WIDTH HEIGHT
window_size_is() {
  local WIDTH="" HEIGHT=""
  eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT)=[0-9]+$')"
  [[ "$WIDTH" == "$1" && "$HEIGHT" == "$2" ]]
}

for keys in F11 alt+Return; do
  e2e_press_until "$keys" "full screen" window_size_is 1024 768
  expect_window_size 1024 768 "after $keys"
  e2e_press_until "$keys" "window of 640 x 480" window_size_is 640 480
  expect_window_size 640 480 "after $keys twice"
done
e2e_focus_window
e2e_expect_title_screen "$check_screen" 0

e2e_press Up  # 終了
e2e_press Return
e2e_check_clean_end
echo "full_screen_switch: passed"
