#!/usr/bin/env bash
# Usage: local_opponent_match.sh LOCAL_OPPONENT TOOLS_DIR REPLAY_MIRROR
#
# The play command's local opponent (scripts/local_opponent.sh), started as
# play.sh starts it, from a parent that runs on, but on a loopback address of
# its own. A tamadrop-bot in the player's place plays the computer opponent
# through the local server: both end the match well, their replays mirror
# each other, and the computer opponent asks for the next match. A second
# helper on the taken port starts nothing. When the parent is killed with
# SIGKILL, the helper, its server and its bot all end by themselves; and a
# helper that gets SIGTERM, as play.sh stops it, takes them along too.
set -euo pipefail

helper="$1"
tools="$2"
mirror="$3"
net_name=local_opponent
# The player's match against the search opponent, which may think for a
# while on a loaded machine.
NET_WAIT_BOT=240
source "$(dirname "${BASH_SOURCE[0]}")/../network/network_lib.sh"

readonly WAIT_STOP=15 # seconds

net_dir="$(mktemp -d "${TMPDIR:-/tmp}/tamadrop-local.XXXXXX")"
address="127.$((RANDOM % 254 + 1)).$((RANDOM % 254 + 1)).$((RANDOM % 253 + 2))"
port=$((20000 + RANDOM % 12000))
parent_pid=""

# Every process with the address among its arguments: the helper, its server
# and its bot, and the player's bot.
processes_of_address() {
  local cmdline pid argument
  local -a arguments
  for cmdline in /proc/[0-9]*/cmdline; do
    pid="${cmdline#/proc/}"
    pid="${pid%/cmdline}"
    mapfile -d '' -t arguments 2>/dev/null <"$cmdline" || continue
    for argument in "${arguments[@]}"; do
      if [[ "$argument" == "$address" ]]; then
        echo "$pid"
        break
      fi
    done
  done
}

cleanup() {
  local pid
  net_cleanup
  [[ -n "$parent_pid" ]] && kill -KILL "$parent_pid" 2>/dev/null
  for pid in $(processes_of_address); do
    kill -KILL "$pid" 2>/dev/null || true
  done
  rm -rf "$net_dir"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Starts the helper for PLAY_DIR from a parent process, as play.sh does, and
# sets parent_pid and helper_pid.
start_helper() {
  local play="$1"
  bash -c '"$@" & echo $! >"$0"; wait' "$net_dir/helper.pid" \
    bash "$helper" "$tools" "$play" "$address" "$port" 2>"$net_dir/helper.err" &
  parent_pid=$!
  net_wait_for_lines "$net_dir/helper.err" "^local opponent: OldAI waits for a match on $address:$port$" 1
  helper_pid="$(cat "$net_dir/helper.pid")"
  net_wait_for_lines "$play/server.log" 'asks for a random match$' 1
}

opponent_says() {
  sed -n "s/^$1: //p" "$play/bot.log"
}

await_no_process_left() {
  local waited=0 left
  while true; do
    left="$(processes_of_address)"
    [[ -z "$left" ]] && return
    ((waited++ < WAIT_STOP * 10)) || net_fail "still running after $1: ${left//$'\n'/ }"
    sleep 0.1
  done
}

play="$net_dir/play"
start_helper "$play"
server_log="$play/server.log"

# The player, against the search opponent.
"$tools/tamadrop-bot" --host "$address" --port "$port" --nickname Hanako --ai random \
  --replay-dir "$net_dir/Hanako" >"$net_dir/Hanako.out" 2>"$net_dir/Hanako.err" &
bot_pids[Hanako]=$!
net_finish_bot Hanako
net_wait_for_lines "$play/bot.log" '^replay: ' 1
[[ "$(opponent_says replay)" == "$play/bot/replay/OldAI_vs_Hanako_"* ]] ||
  net_fail "the computer opponent saved its replay as '$(opponent_says replay)'"
net_check_match Hanako "$(net_bot_says Hanako result)" "$(net_bot_says Hanako replay)" \
  OldAI "$(opponent_says result)" "$(opponent_says replay)"
net_wait_for_lines "$server_log" 'asks for a random match$' 3

status=0
bash "$helper" "$tools" "$net_dir/second" "$address" "$port" 2>"$net_dir/second.err" || status=$?
((status == 0)) || net_fail "a helper on a taken port ended with status $status"
grep -q "^local opponent: $address:$port is taken" "$net_dir/second.err" ||
  net_fail "a helper on a taken port did not say so"
[[ ! -e "$net_dir/second/bot.log" ]] || net_fail "a helper on a taken port started a bot"

kill -KILL "$parent_pid"
wait "$parent_pid" 2>/dev/null || true
parent_pid=""
await_no_process_left "the parent was killed"

start_helper "$net_dir/again"
kill -TERM "$helper_pid"
await_no_process_left "the helper got SIGTERM"
wait "$parent_pid" 2>/dev/null || true
parent_pid=""
echo "local_opponent: passed"
