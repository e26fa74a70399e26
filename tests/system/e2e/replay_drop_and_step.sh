#!/usr/bin/env bash
# Usage: replay_drop_and_step.sh PROGRAM REPO_ROOT REPLAY_TOOL SEND_DROP COMPARE_SCREEN
# Watching saved replays with real key presses and real drag and drop:
# "リプレイ鑑賞" on the title menu, a golden replay dropped on the window and
# stepped through with Right; back to the selection with Escape, a second
# golden replay dropped from a folder whose names hold spaces, Japanese and
# characters that URIs escape, stepped forwards with Right and back with
# Left. Every position shown must be the replay tool's rendering of the same
# turn. Then Escape twice to the title, and quit.
set -euo pipefail

program="$1"
root="$2"
replay_tool="$3"
send_drop="$4"
compare_screen="$5"
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

readonly LOADED_LINE='リプレイをロードしました:'
readonly E2E_WAIT_LOAD=10    # seconds

# Drops the file on the window and waits until the program has loaded it
# under exactly its path.
drop_replay() {
  local file="$1" waited=0
  timeout 60 "$send_drop" "$window" "$file" 2>"$e2e_dir/drop.log" || {
    cat "$e2e_dir/drop.log" >&2
    e2e_fail "cannot drop $file on the window"
  }
  until grep -qxF "$LOADED_LINE$file" "$e2e_dir/stdout"; do
    ((waited++ < E2E_WAIT_LOAD * 10)) || e2e_fail "the program did not load $file"
    sleep 0.1
  done
}

# The window must show the position after this many turns of the replay.
expect_turn() {
  e2e_expect_replay_screen "$compare_screen" "$replay_tool" "$1" "turn $2 of $(basename "$1")" \
    --turn "$2"
}

press_times() {
  local key="$1" count="$2" pressed
  for ((pressed = 0; pressed < count; ++pressed)); do e2e_press "$key"; done
}

e2e_begin replay_drop_and_step
e2e_start_display
e2e_start_program
e2e_wait_for_window
e2e_focus_window

press_times Down 2
e2e_press Return  # リプレイ鑑賞

first="$e2e_dir/OldAI_vs_random_7.rep"
cp "$root/tests/system/golden/OldAI_vs_random_7.rep" "$first"
drop_replay "$first"
expect_turn "$first" 0
press_times Right 3
expect_turn "$first" 3
e2e_press Escape  # back to the selection

# "%41" stays itself only when the sender escapes the percent sign.
folder="$e2e_dir/リプレイ 置き場 #1"
second="$folder/OldAI vs TeikeiAI %41.rep"
mkdir "$folder"
cp "$root/tests/system/golden/OldAI_vs_TeikeiAI_7.rep" "$second"
drop_replay "$second"
press_times Right 12
expect_turn "$second" 12
press_times Left 2
expect_turn "$second" 10

e2e_press Escape  # back to the selection
e2e_press Escape  # back to the title
e2e_press Up      # 終了
e2e_press Return
e2e_check_clean_end
echo "replay_drop_and_step: passed"
