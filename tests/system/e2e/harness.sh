# Sourced by the end-to-end scripts. Runs the real program on a private
# virtual display from a scratch working directory, with every wait bounded
# and everything it started stopped on any way out.
#
# The caller sets `program` and `root`, then calls e2e_begin NAME.

readonly E2E_WAIT_DISPLAY=20   # seconds
readonly E2E_WAIT_WINDOW=30
readonly E2E_WAIT_EXIT=15
readonly E2E_WAIT_SCREEN=20
readonly E2E_WAIT_REACTION=30  # for the program to act on a key press
readonly E2E_WAIT_KEY=3        # a key held this long unseen is pressed again
readonly E2E_PROGRAM_LIMIT=200  # the program is killed after this, whatever happens

e2e_name=""
e2e_dir=""
xvfb_pid=""
program_pid=""
program_status=""
window=""
window_x=""
window_y=""
match_turns=""

e2e_fail() {
  echo "$e2e_name: FAIL: $*" >&2
  e2e_show_logs
  exit 1
}

e2e_show_logs() {
  [[ -n "$e2e_dir" ]] || return 0
  local log
  for log in "$e2e_dir/stdout" "$e2e_dir/stderr" "$e2e_dir/xvfb.log"; do
    [[ -s "$log" ]] || continue
    echo "--- $(basename "$log"):" >&2
    cat "$log" >&2
  done
}

e2e_cleanup() {
  if [[ -n "$program_pid" ]] && kill -0 "$program_pid" 2>/dev/null; then
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
  fi
  if [[ -n "$xvfb_pid" ]] && kill -0 "$xvfb_pid" 2>/dev/null; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  [[ -n "$e2e_dir" ]] && rm -rf "$e2e_dir"
}

e2e_begin() {
  e2e_name="$1"
  [[ -x "$program" ]] || e2e_fail "no program at $program"
  program="$(realpath "$program")"
  e2e_dir="$(mktemp -d "${TMPDIR:-/tmp}/tamadrop-e2e.XXXXXX")"
  trap e2e_cleanup EXIT
  trap 'exit 1' INT TERM
  # The program reads data/ from its working directory and writes replays
  # there; the scratch directory keeps them out of the repository.
  mkdir "$e2e_dir/run"
  ln -s "$root/data" "$e2e_dir/run/data"
  # As scripts/test.sh runs every test, so ctest alone gives the same result:
  # the virtual display has no GPU and Mesa's software GL leaks at exit, and
  # the known leaks of system libraries are suppressed.
  export SDL_RENDER_DRIVER="${SDL_RENDER_DRIVER:-software}"
  export SDL_FRAMEBUFFER_ACCELERATION="${SDL_FRAMEBUFFER_ACCELERATION:-0}"
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp}"
}

# Starts Xvfb on the first free display number and exports DISPLAY. Without
# -noreset the server resets whenever its last client leaves, and a program
# that connects during the reset is turned away.
e2e_start_display() {
  local tool
  for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing (run scripts/setup.sh)"
  done
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$e2e_dir/display" \
    >"$e2e_dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local waited=0
  until [[ -s "$e2e_dir/display" ]]; do
    kill -0 "$xvfb_pid" 2>/dev/null || e2e_fail "Xvfb stopped"
    ((waited++ < E2E_WAIT_DISPLAY * 10)) || e2e_fail "Xvfb did not start"
    sleep 0.1
  done
  DISPLAY=":$(head -n 1 "$e2e_dir/display")"
  export DISPLAY
  timeout 10 xdotool getdisplaygeometry >/dev/null || e2e_fail "cannot reach Xvfb on $DISPLAY"
}

# Starts the program in the scratch directory; its output goes to
# $e2e_dir/stdout and $e2e_dir/stderr.
e2e_start_program() {
  (cd "$e2e_dir/run" && exec timeout --kill-after=5 "$E2E_PROGRAM_LIMIT" "$program") \
    >"$e2e_dir/stdout" 2>"$e2e_dir/stderr" &
  program_pid=$!
}

# Waits for the program's window and sets `window`, `window_x`, `window_y`.
e2e_wait_for_window() {
  local waited=0
  until window="$(timeout 10 xdotool search --onlyvisible --name '^Tamadrop$' | head -n 1)" &&
    [[ -n "$window" ]]; do
    kill -0 "$program_pid" 2>/dev/null || e2e_fail "the program ended before its window showed"
    ((waited++ < E2E_WAIT_WINDOW * 10)) || e2e_fail "no window named Tamadrop within ${E2E_WAIT_WINDOW} s"
    sleep 0.1
  done
  local X="" Y=""
  eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^[XY]=[0-9]+$')"
  [[ -n "$X" && -n "$Y" ]] || e2e_fail "cannot find where window $window is"
  window_x="$X"
  window_y="$Y"
}

# There is no window manager to hand out the keyboard focus.
e2e_focus_window() {
  timeout 10 xdotool windowfocus --sync "$window" || e2e_fail "cannot focus window $window"
}

# Usage: e2e_press_until KEY WHAT CHECK [ARG...]
# Presses the key and holds it until `CHECK ARG...` succeeds (the program
# has acted on it) or the program has ended. The program reads the keyboard
# once a frame, however long its frames take on a busy machine: a press it
# did not see (the key went up and down again between two of its frames) is
# let go and pressed again. WHAT names the awaited effect in the failure.
e2e_press_until() {
  local key="$1" what="$2" deadline=$((SECONDS + E2E_WAIT_REACTION)) pressed
  shift 2
  while true; do
    timeout 10 xdotool keydown "$key" || e2e_fail "cannot press $key"
    pressed=$SECONDS
    while kill -0 "$program_pid" 2>/dev/null && ! "$@"; do
      ((SECONDS < deadline)) || e2e_fail "no $what within ${E2E_WAIT_REACTION} s of pressing $key"
      ((SECONDS - pressed < E2E_WAIT_KEY)) || break
      sleep 0.1
    done
    timeout 10 xdotool keyup "$key" || e2e_fail "cannot release $key"
    if ! kill -0 "$program_pid" 2>/dev/null || "$@"; then return; fi
    sleep 0.2
  done
}

# Whether the window shows anything but the frame rate otherwise than in
# $e2e_dir/before.png.
e2e_window_changed() {
  local status=0
  e2e_screenshot "$e2e_dir/after.png"
  "$E2E_COMPARE_SCREEN" "$e2e_dir/after.png" "$window_x" "$window_y" "$e2e_dir/before.png" \
    >"$e2e_dir/change.log" 2>&1 || status=$?
  ((status <= 1)) || e2e_fail "cannot compare the window with itself: $(cat "$e2e_dir/change.log")"
  ((status == 1))
}

# Presses a key until the window shows that the program acted on it (or the
# program ended). First waits until the window holds still, so that the end
# of what an earlier key started is not taken for the program's answer.
e2e_press() {
  local deadline=$((SECONDS + E2E_WAIT_SCREEN))
  [[ -x "${E2E_COMPARE_SCREEN:-}" ]] || e2e_fail "E2E_COMPARE_SCREEN names no program"
  while true; do
    timeout 20 import -window "$window" "$e2e_dir/before.png" ||
      e2e_fail "cannot take a screenshot of the window"
    e2e_window_changed || break
    ((SECONDS < deadline)) || e2e_fail "the window does not hold still before $1"
  done
  e2e_press_until "$1" "change in the window" e2e_window_changed
}

# Writes a screenshot of the whole screen to the file.
e2e_screenshot() {
  timeout 20 import -window root "$1" || e2e_fail "cannot take a screenshot"
}

# Usage: e2e_expect_title_screen CHECK_TOOL DOWN_PRESSES
# Takes screenshots until the window shows the title menu as it is after the
# given number of Down presses; the program may be a few frames behind.
e2e_expect_title_screen() {
  local check_tool="$1" presses="$2" waited=0 status
  while true; do
    e2e_screenshot "$e2e_dir/screen.png"
    status=0
    "$check_tool" "$e2e_dir/screen.png" "$window_x" "$window_y" "$presses" \
      >"$e2e_dir/check.log" 2>&1 || status=$?
    ((status == 0)) && return
    if ((status != 1)) || ((waited++ >= E2E_WAIT_SCREEN * 2)); then
      cat "$e2e_dir/check.log" >&2
      e2e_fail "the window does not show the title menu after $presses presses of Down"
    fi
    sleep 0.5
  done
}

# Usage: e2e_walk_title_menu_and_quit CHECK_TOOL
# On the title menu: checks its highlight at the first entry and, after three
# Down presses, at "終了"; chooses it and checks that the program ends cleanly.
e2e_walk_title_menu_and_quit() {
  local check_tool="$1"
  e2e_expect_title_screen "$check_tool" 0
  for _ in 1 2 3; do e2e_press Down; done
  e2e_expect_title_screen "$check_tool" 3
  e2e_press Return
  e2e_check_clean_end
}

# Usage: e2e_expect_replay_screen COMPARE_TOOL REPLAY_TOOL REPLAY WHAT [RENDER OPTION...]
# Renders the replay with the replay tool (the options choose the turn) and
# takes screenshots until the window shows exactly that, except the frame-rate
# corner; the program may be a few frames behind. WHAT names the position in
# the failure message. The artwork comes from $root/data.
e2e_expect_replay_screen() {
  local compare_tool="$1" replay_tool="$2" replay="$3" what="$4" deadline status
  shift 4
  "$replay_tool" render "$replay" "$@" --data "$root/data" --out "$e2e_dir/reference.png" ||
    e2e_fail "the replay tool cannot render $what"
  deadline=$((SECONDS + E2E_WAIT_SCREEN))
  while true; do
    e2e_screenshot "$e2e_dir/screen.png"
    status=0
    "$compare_tool" "$e2e_dir/screen.png" "$window_x" "$window_y" "$e2e_dir/reference.png" \
      >"$e2e_dir/compare.log" 2>&1 || status=$?
    ((status == 0)) && return
    if ((status != 1)) || ((SECONDS >= deadline)); then
      cat "$e2e_dir/compare.log" >&2
      e2e_fail "the window does not show $what"
    fi
    sleep 0.5
  done
}

# Waits for the program to end and sets `program_status`.
e2e_wait_for_exit() {
  local waited=0
  while kill -0 "$program_pid" 2>/dev/null; do
    ((waited++ < E2E_WAIT_EXIT * 10)) || e2e_fail "the program still runs after ${E2E_WAIT_EXIT} s"
    sleep 0.1
  done
  program_status=0
  wait "$program_pid" || program_status=$?
  program_pid=""
}

# The program has ended with status 0, and e2e_check_no_faults.
e2e_check_clean_end() {
  e2e_wait_for_exit
  ((program_status == 0)) || e2e_fail "the program ended with status $program_status"
  e2e_check_no_faults
}

# The ended program reported no error and no sanitizer finding, and left
# nothing behind in its working directory.
e2e_check_no_faults() {
  if grep -q '^error:' "$e2e_dir/stdout"; then e2e_fail "the log reports an error"; fi
  # LeakSanitizer's list of the suppressions it used is no finding.
  if grep -qE 'ERROR: [A-Za-z]+Sanitizer|runtime error:' "$e2e_dir/stderr"; then
    e2e_fail "the sanitizers reported a fault"
  fi
  local left
  left="$(find "$e2e_dir/run" -mindepth 1 -maxdepth 1 ! -name data -printf '%f ')"
  [[ -z "$left" ]] || e2e_fail "the program left files behind: $left"
}

# Usage: e2e_play_against_computer REPLAY_TOOL DOWN_PRESSES OPPONENT
# From the title menu, opens the entry of the local menu that many Down
# presses below the first and plays its match against the computer to the
# end: the person drops every pair upright in the middle column, so the
# match ends however the opponent plays. Then checks the replay the game
# saved: player 2 is OPPONENT, the match is finished, and the log holds one
# answer of the opponent for every turn. Sets `match_turns` and removes the
# replay, so that the working directory is left as it was.
e2e_play_against_computer() {
  local replay_tool="$1" presses="$2" opponent="$3" press turn info asked
  local -r saved_line='リプレイを保存しました:' turn_limit=80
  e2e_press Return  # ローカルで対戦
  for ((press = 0; press < presses; ++press)); do e2e_press Down; done
  e2e_press Return
  for ((turn = 0; turn < turn_limit; ++turn)); do
    grep -q "$saved_line" "$e2e_dir/stdout" && break
    e2e_press Down
  done
  grep -q "$saved_line" "$e2e_dir/stdout" || e2e_fail "the match did not end within $turn_limit turns"

  local replay="$e2e_dir/run/replay/-_vs_${opponent}_0000.rep"
  [[ -f "$replay" ]] || e2e_fail "no replay at $replay"
  info="$("$replay_tool" info "$replay")" || e2e_fail "the replay tool cannot read the replay"
  grep -qx "player 2: $opponent" <<<"$info" || e2e_fail "unexpected players: $info"
  grep -q '^result: ' <<<"$info" || e2e_fail "no result: $info"
  if grep -qx 'result: unfinished' <<<"$info"; then e2e_fail "the saved match is unfinished"; fi
  match_turns="$(sed -n 's/^turns: //p' <<<"$info")"
  asked="$(grep -c '^Action(' "$e2e_dir/stdout")"
  ((match_turns == asked)) ||
    e2e_fail "the replay holds $match_turns turns but the opponent was asked $asked times"
  rm -r "$e2e_dir/run/replay"
}

# From a match of the local menu: back to the title, "終了", and
# e2e_check_clean_end.
e2e_quit_from_local_match() {
  e2e_press Escape  # back to the local menu
  e2e_press Escape  # back to the title
  e2e_press Up      # 終了
  e2e_press Return
  e2e_check_clean_end
}
