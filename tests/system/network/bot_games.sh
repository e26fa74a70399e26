#!/usr/bin/env bash
# Usage: bot_games.sh SERVER BOT REPLAY_MIRROR
# Bots that play on. Two bots with --games 3 play each other three times
# through one server, each match on a fresh connection; both end well with
# three results, and the k-th replays of the two mirror each other. Then a
# bot with --games 0 outlives a restart of the server: the drain on SIGTERM
# closes it while it waits in the queue, it tries again while nothing
# listens, and it plays the first opponent of the new server on that port.
set -euo pipefail

server="$1"
bot="$2"
mirror="$3"
net_name=bot_games
source "$(dirname "${BASH_SOURCE[0]}")/network_lib.sh"

readonly GAMES=3

net_begin

# The k-th value of "KEY: VALUE" in the bot's standard output.
nth_says() {
  net_bot_says "$1" "$2" | sed -n "$3p"
}

net_start_server
net_start_bot Ann random --games "$GAMES"
net_start_bot Ben random --games "$GAMES"
net_finish_bot Ann
net_finish_bot Ben
for name in Ann Ben; do
  count="$(net_bot_says "$name" result | wc -l)"
  ((count == GAMES)) || net_fail "$name printed $count results instead of $GAMES"
done
for ((k = 1; k <= GAMES; k++)); do
  net_check_match Ann "$(nth_says Ann result "$k")" "$(nth_says Ann replay "$k")" \
    Ben "$(nth_says Ben result "$k")" "$(nth_says Ben replay "$k")"
done
ended="$(grep -c ' ended after ' "$server_log" || true)"
((ended == GAMES)) || net_fail "the server logged $ended ended matches instead of $GAMES"

net_start_bot Loop random --games 0
net_wait_for_lines "$server_log" '"Loop"$' 1
net_wait_for_lines "$server_log" 'asks for a random match$' $((2 * GAMES + 1))
kill -TERM "$server_pid"
status=0
wait "$server_pid" || status=$?
((status == 0)) || net_fail "the server ended its drain with status $status"
grep -q '^draining: no new connections; 0 matches left, 1 waiting client closed$' "$server_log" ||
  net_fail "the server logged no drain that closed the waiting bot"
net_wait_for_lines "$net_dir/Loop.err" "^tamadrop-bot: cannot connect to 127\.0\.0\.1:$net_port; trying again in [0-9]+ s$" 1
mv "$server_log" "$net_dir/server-before-restart.log"

net_start_server --port "$net_port"
net_start_bot Once random
net_finish_bot Once
net_wait_for_lines "$net_dir/Loop.out" '^replay: ' 1
net_check_match Loop "$(net_bot_says Loop result)" "$(net_bot_says Loop replay)" \
  Once "$(net_bot_says Once result)" "$(net_bot_says Once replay)"
kill -0 "${bot_pids[Loop]}" 2>/dev/null || net_fail "the bot with --games 0 has stopped"
net_server_running
echo "bot_games: passed"
