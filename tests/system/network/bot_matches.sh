#!/usr/bin/env bash
# Usage: bot_matches.sh SERVER BOT REPLAY_MIRROR
# Two matches at once through one server: OldAI against TeikeiAI and random
# against random, four tamadrop-bots with their own replay folders. Each
# pair must end with opposite results (or both a draw), replays that mirror
# each other and re-run to the same end, and the server's line for the match
# saying the same.
set -euo pipefail

server="$1"
bot="$2"
mirror="$3"
net_name=bot_matches
source "$(dirname "${BASH_SOURCE[0]}")/network_lib.sh"

net_begin

net_start_server
net_start_pair Alice OldAI Bob TeikeiAI
net_start_pair Carol random Dave random
net_check_bot_pair Alice Bob
net_check_bot_pair Carol Dave
net_server_running

# The checker tells the two sides of one match from those of two matches.
if "$mirror" "$(net_bot_says Alice replay)" "$(net_bot_says Dave replay)" >/dev/null 2>&1; then
  net_fail "replays of different matches pass for the two sides of one"
fi
echo "bot_matches: passed ($(grep -c ' ended after ' "$server_log") matches)"
