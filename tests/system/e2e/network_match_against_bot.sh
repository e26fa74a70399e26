#!/usr/bin/env bash
# Usage: network_match_against_bot.sh PROGRAM REPO_ROOT REPLAY_TOOL SERVER BOT REPLAY_MIRROR COMPARE_SCREEN
# A whole network match played with real key presses: setting.ini points at
# a match server on a free loopback port, a tamadrop-bot waits there as the
# opponent, and the person chooses "サーバに接続" and drops every pair
# upright in the middle column until the server ends the match. The window
# must then show the final position of the saved replay, the game's and the
# bot's replays must mirror each other and agree with the results that both
# sides and the server report; Escape returns to the title, and the program
# quits cleanly.
set -euo pipefail

program="$1"
root="$2"
replay_tool="$3"
server="$4"
bot="$5"
mirror="$6"
compare_screen="$7"
net_name=network_match_against_bot
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
source "$root/tests/system/network/network_lib.sh"

readonly NICKNAME='花子'
readonly OPPONENT=Robo
readonly END_LINE='ゲーム終了時情報受信'
readonly TURN_LIMIT=80

net_fail() {
  net_show_logs
  e2e_fail "$@"
}

# The result line that follows the game-end line, as the bot words it;
# nothing when there is none.
game_result() {
  case "$(grep -A 1 -x "$END_LINE" "$e2e_dir/stdout" | tail -n 1)" in
    '勝利！') echo won ;;
    '敗北…') echo lost ;;
    '引き分け') echo draw ;;
  esac
}

# The window must show the final position of the replay; the effects of the
# last turn may still be playing.
expect_final_position() {
  e2e_expect_replay_screen "$compare_screen" "$replay_tool" "$1" \
    "the final position of $(basename "$1")"
}

e2e_begin network_match_against_bot
net_dir="$e2e_dir/net"
mkdir "$net_dir"
trap 'net_cleanup; e2e_cleanup' EXIT

net_start_server
printf '[NETWORK]\nPORT=%s\nHOSTNAME=127.0.0.1\nNICKNAME=%s\n' "$net_port" "$NICKNAME" \
  >"$e2e_dir/run/setting.ini"
net_start_bot "$OPPONENT" TeikeiAI
net_wait_for_lines "$server_log" 'asks for a random match$' 1

e2e_start_display
e2e_start_program
e2e_wait_for_window
e2e_focus_window

e2e_press Down
e2e_press Return  # サーバに接続
net_wait_for_lines "$server_log" "^match [0-9]+ started: \"$OPPONENT\" .* vs \"$NICKNAME\" " 1

for ((turn = 0; turn < TURN_LIMIT; ++turn)); do
  grep -qx "$END_LINE" "$e2e_dir/stdout" && break
  e2e_press Down
done
grep -qx "$END_LINE" "$e2e_dir/stdout" || e2e_fail "the match did not end within $TURN_LIMIT turns"

replay="$e2e_dir/run/replay/${NICKNAME}_vs_${OPPONENT}_0000.rep"
net_wait_for_lines "$e2e_dir/stdout" "^リプレイを保存しました:\./replay/${NICKNAME}_vs_${OPPONENT}_0000\.rep$" 1
person_result="$(game_result)"
[[ -n "$person_result" ]] || e2e_fail "no result line after '$END_LINE'"
net_finish_bot "$OPPONENT"
net_check_match "$NICKNAME" "$person_result" "$replay" \
  "$OPPONENT" "$(net_bot_says "$OPPONENT" result)" "$(net_bot_says "$OPPONENT" replay)"
expect_final_position "$replay"
rm -r "$e2e_dir/run/replay" "$e2e_dir/run/setting.ini"

e2e_press Escape  # back to the title
e2e_press Up      # 終了
e2e_press Return
e2e_check_clean_end
echo "network_match_against_bot: passed (the person $person_result)"
