#!/usr/bin/env bash
# Usage: stalled_server_window.sh PROGRAM REPO_ROOT FULL_QUEUE_SERVER RENDER_NETWORK_SCREEN COMPARE_SCREEN CHECK_TITLE_SCREEN SEND_CLOSE
# The game pointed by setting.ini at a server that takes connections but
# never completes them (a listener whose accept queue is full). Once
# "サーバに接続" is chosen the window shows the empty network match while the
# connect is under way, and Escape brings the title menu back; chosen again,
# the close button ends the program. With CONNECT_TIMEOUT=1 the notice of a
# failed connect shows once the second has passed, with the log line of a
# failed connect, and Escape leaves it. Every wait follows the window or the
# log.
set -euo pipefail

program="$1"
root="$2"
full_queue_server="$3"
render_network_screen="$4"
compare_screen="$5"
check_title_screen="$6"
send_close="$7"
source "$root/tests/system/e2e/harness.sh"
export E2E_COMPARE_SCREEN="$compare_screen"

# Where the steered and the next pairs are drawn: their colours are drawn
# at random until the server sends the match's tables.
readonly PAIRS_BOX='100,55 510,215'
readonly FAILED_LINE='サーバへの接続が失敗'

stalled_pid=""
port=""

stop_stalled_server() {
  if [[ -n "$stalled_pid" ]] && kill -0 "$stalled_pid" 2>/dev/null; then
    kill "$stalled_pid" 2>/dev/null || true
    wait "$stalled_pid" 2>/dev/null || true
  fi
}

start_stalled_server() {
  "$full_queue_server" >"$e2e_dir/stalled.port" 2>"$e2e_dir/stalled.log" &
  stalled_pid=$!
  local deadline=$((SECONDS + 20))
  until port="$(head -n 1 "$e2e_dir/stalled.port")" && [[ "$port" =~ ^[0-9]+$ ]]; do
    kill -0 "$stalled_pid" 2>/dev/null ||
      e2e_fail "the full listener did not start: $(cat "$e2e_dir/stalled.log")"
    ((SECONDS < deadline)) || e2e_fail "the full listener named no port within 20 s"
    sleep 0.1
  done
}

# Usage: write_settings FOLDER [EXTRA_LINE]
write_settings() {
  printf '[NETWORK]\nPORT=%s\nHOSTNAME=127.0.0.1\nNICKNAME=Alice\n%b' "$port" "${2:-}" \
    >"$1/setting.ini"
}

# Usage: render_reference NAME FRAMES [EXTRA_LINE]
# The network match scene as the headless frame loop draws it FRAMES frames
# after "サーバに接続", with the same server, into $e2e_dir/NAME.png, its
# pairs' box blacked out.
render_reference() {
  local folder="$e2e_dir/reference"
  mkdir -p "$folder"
  [[ -e "$folder/data" ]] || ln -s "$root/data" "$folder/data"
  write_settings "$folder" "${3:-}"
  (cd "$folder" && "$render_network_screen" "$e2e_dir/$1.png" "$2") >"$e2e_dir/render.log" 2>&1 ||
    e2e_fail "cannot render the reference $1: $(cat "$e2e_dir/render.log")"
  convert "$e2e_dir/$1.png" -fill black -draw "rectangle $PAIRS_BOX" "$e2e_dir/$1.png" ||
    e2e_fail "cannot black out the pairs of the reference $1"
}

# Usage: window_shows NAME
# Whether the window shows the reference NAME except the pairs' box and the
# frame rate.
window_shows() {
  local status=0 left top right bottom
  e2e_screenshot "$e2e_dir/screen.png"
  read -r left top right bottom <<<"${PAIRS_BOX//,/ }"
  convert "$e2e_dir/screen.png" -fill black -draw "rectangle $((window_x + left)),$((window_y + top)) \
$((window_x + right)),$((window_y + bottom))" "$e2e_dir/screen.png" ||
    e2e_fail "cannot black out the pairs in the screenshot"
  "$compare_screen" "$e2e_dir/screen.png" "$window_x" "$window_y" "$e2e_dir/$1.png" \
    >"$e2e_dir/compare.log" 2>&1 || status=$?
  ((status <= 1)) || e2e_fail "cannot compare the window: $(cat "$e2e_dir/compare.log")"
  ((status == 0))
}

# Whether the window shows the title menu with its first entry highlighted.
title_shows() {
  local status=0
  e2e_screenshot "$e2e_dir/screen.png"
  "$check_title_screen" "$e2e_dir/screen.png" "$window_x" "$window_y" 0 \
    >"$e2e_dir/check.log" 2>&1 || status=$?
  ((status <= 1)) || e2e_fail "cannot check the title menu: $(cat "$e2e_dir/check.log")"
  ((status == 0))
}

logged() {
  grep -qx "$1" "$e2e_dir/stdout"
}

# Usage: wait_until WHAT CHECK [ARG...]
wait_until() {
  local what="$1" deadline=$((SECONDS + E2E_WAIT_SCREEN))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || e2e_fail "no $what within ${E2E_WAIT_SCREEN} s"
    sleep 0.2
  done
}

failed_lines() {
  grep -c -x "$FAILED_LINE" "$e2e_dir/stdout" || true
}

e2e_begin stalled_server_window
trap 'stop_stalled_server; e2e_cleanup' EXIT
start_stalled_server
readonly CONNECT_LINE="サーバに接続 127.0.0.1:$port"
render_reference connecting 30
render_reference cannot_connect 120 'CONNECT_TIMEOUT=1\n'

# The default time limit: the connect stays under way for the whole case.
write_settings "$e2e_dir/run"
e2e_start_display
e2e_start_program
e2e_wait_for_window
e2e_focus_window
e2e_press Down
e2e_press_until Return "empty network match in the window" window_shows connecting
logged "$CONNECT_LINE" || e2e_fail "no line '$CONNECT_LINE' in the log"
e2e_press_until Escape "title menu in the window" title_shows
(($(failed_lines) == 0)) || e2e_fail "the connect failed instead of being dropped"

e2e_press Down
e2e_press_until Return "empty network match in the window" window_shows connecting
rm "$e2e_dir/run/setting.ini"
timeout 10 "$send_close" "$window" || e2e_fail "cannot send the close request"
e2e_check_clean_end

# A time limit of one second: the notice of a failed connect.
write_settings "$e2e_dir/run" 'CONNECT_TIMEOUT=1\n'
e2e_start_program
e2e_wait_for_window
e2e_focus_window
e2e_press Down
e2e_press_until Return "line '$CONNECT_LINE' in the log" logged "$CONNECT_LINE"
wait_until "notice of a failed connect in the window" window_shows cannot_connect
(($(failed_lines) == 1)) || e2e_fail "$(failed_lines) lines '$FAILED_LINE' in the log, not 1"
e2e_press_until Escape "title menu in the window" title_shows
rm "$e2e_dir/run/setting.ini"
e2e_press Up  # 終了
e2e_press Return
e2e_check_clean_end
echo "stalled_server_window: passed"
