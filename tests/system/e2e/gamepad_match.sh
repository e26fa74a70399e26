#!/usr/bin/env bash
# Usage: gamepad_match.sh GAMEPAD_MATCH REPO_ROOT REPLAY_TOOL
# A whole match against the search opponent played with a virtual gamepad
# only (see gamepad_match.cpp): the hold counts were right on every frame, the
# game ended normally, and the replay it saved holds a finished match of as
# many turns as the pad placed or passed.
set -euo pipefail

program="$1"
root="$2"
replay_tool="$3"
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

e2e_begin gamepad_match
e2e_start_display
e2e_start_program
e2e_wait_for_window
e2e_focus_window

# The whole match runs by itself; the program's own time limit bounds it.
status=0
wait "$program_pid" || status=$?
program_pid=""
((status == 0)) || e2e_fail "the gamepad match ended with status $status"

pressed="$(sed -n 's/^gamepad turns: //p' "$e2e_dir/stdout")"
replay="$e2e_dir/run/replay/-_vs_OldAI_0000.rep"
[[ -f "$replay" ]] || e2e_fail "no replay at $replay"
info="$("$replay_tool" info "$replay")" || e2e_fail "the replay tool cannot read the replay"
grep -qx 'player 2: OldAI' <<<"$info" || e2e_fail "unexpected players: $info"
if grep -qx 'result: unfinished' <<<"$info"; then e2e_fail "the saved match is unfinished"; fi
turns="$(sed -n 's/^turns: //p' <<<"$info")"
((turns == pressed)) || e2e_fail "the replay holds $turns turns but the pad played $pressed"
rm -r "$e2e_dir/run/replay"
e2e_check_no_faults
echo "gamepad_match: passed ($turns turns)"
