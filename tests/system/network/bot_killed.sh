#!/usr/bin/env bash
# Usage: bot_killed.sh SERVER BOT REPLAY_MIRROR
# A bot killed with SIGKILL in the middle of its match: the server goes on,
# declares the opponent the winner (which ends well, saying "won", with its
# replay saved), and then pairs and plays a new match to its end.
set -euo pipefail

server="$1"
bot="$2"
mirror="$3"
net_name=bot_killed
source "$(dirname "${BASH_SOURCE[0]}")/network_lib.sh"

readonly TURNS_BEFORE_KILL=3

net_begin

net_start_server
# Neither opponent loses within the first few turns.
net_start_pair Victim OldAI Survivor TeikeiAI
net_wait_for_lines "$net_dir/Victim.err" '^ターン開始通知受信$' "$TURNS_BEFORE_KILL"
kill -KILL "${bot_pids[Victim]}"
wait "${bot_pids[Victim]}" 2>/dev/null || true
unset "bot_pids[Victim]"

net_finish_bot Survivor
[[ "$(net_bot_says Survivor result)" == won ]] ||
  net_fail "the survivor heard '$(net_bot_says Survivor result)' instead of won"
survivor_replay="$(net_bot_says Survivor replay)"
[[ -f "$survivor_replay" ]] || net_fail "no replay of the survivor at '$survivor_replay'"
grep -qE '^match [0-9]+ ended after [0-9]+ turns?: "Victim" left, "Survivor" won$' "$server_log" ||
  net_fail "the server logged no win of the survivor"
net_server_running

net_start_pair Rin random Ren random
net_check_bot_pair Rin Ren
net_server_running
echo "bot_killed: passed"
