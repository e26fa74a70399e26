#!/usr/bin/env bash
# Usage: match_against_computer.sh PROGRAM REPO_ROOT REPLAY_TOOL
# A whole match against the template opponent, played with real key presses:
# the person drops every pair upright in the middle column until the match
# ends, and the replay it saved tells the same story as the log.
set -euo pipefail

program="$1"
root="$2"
replay_tool="$3"
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

readonly SAVED_LINE='リプレイを保存しました:'
readonly TURN_LIMIT=80

e2e_begin match_against_computer
e2e_start_display
e2e_start_program
e2e_wait_for_window
e2e_focus_window

e2e_press Return  # ローカルで対戦
e2e_press Down
e2e_press Down
e2e_press Return  # Player1 vs AI_02（未実装）: the template opponent

for ((turn = 0; turn < TURN_LIMIT; ++turn)); do
  grep -q "$SAVED_LINE" "$e2e_dir/stdout" && break
  e2e_press Down
done
grep -q "$SAVED_LINE" "$e2e_dir/stdout" || e2e_fail "the match did not end within $TURN_LIMIT turns"

replay="$e2e_dir/run/replay/-_vs_TeikeiAI_0000.rep"
[[ -f "$replay" ]] || e2e_fail "no replay at $replay"
info="$("$replay_tool" info "$replay")" || e2e_fail "the replay tool cannot read the replay"
grep -qx 'player 2: TeikeiAI' <<<"$info" || e2e_fail "unexpected players: $info"
grep -q '^result: ' <<<"$info" || e2e_fail "no result: $info"
if grep -qx 'result: unfinished' <<<"$info"; then e2e_fail "the saved match is unfinished"; fi
turns="$(sed -n 's/^turns: //p' <<<"$info")"
asked="$(grep -c '^Action(' "$e2e_dir/stdout")"
((turns == asked)) || e2e_fail "the replay holds $turns turns but the opponent was asked $asked times"
rm -r "$e2e_dir/run/replay"

e2e_press Escape  # back to the local menu
e2e_press Escape  # back to the title
e2e_press Up      # 終了
e2e_press Return
e2e_check_clean_end
echo "match_against_computer: passed ($turns turns)"
