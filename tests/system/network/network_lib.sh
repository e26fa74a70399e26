# Sourced by the network scripts. Runs tamadrop-server on a free loopback
# port and tamadrop-bots against it, each process with its output in the
# scratch directory, every wait bounded, and everything started here stopped
# on any way out.
#
# The caller sets `server`, `bot` and `mirror` (the replay_mirror checker)
# and calls net_begin, which makes the scratch directory `net_dir` and stops
# everything and removes it on any way out.

readonly NET_WAIT_SERVER=10  # seconds
readonly NET_WAIT_LOG=30
readonly NET_WAIT_BOT="${NET_WAIT_BOT:-60}"  # a script may wait longer for its bots

net_name="${net_name:-network}"
server_pid=""
server_log=""
net_port=""
declare -A bot_pids=()

net_fail() {
  echo "$net_name: FAIL: $*" >&2
  net_show_logs
  exit 1
}

net_show_logs() {
  local log
  for log in "$net_dir"/*.log "$net_dir"/*.out "$net_dir"/*.err; do
    [[ -s "$log" ]] || continue
    echo "--- $(basename "$log") (last lines):" >&2
    tail -n 20 "$log" >&2
  done
}

net_begin() {
  net_dir="$(mktemp -d "${TMPDIR:-/tmp}/tamadrop-network.XXXXXX")"
  trap 'net_cleanup; rm -rf "$net_dir"' EXIT
  trap 'exit 1' INT TERM
}

net_cleanup() {
  local pid
  for pid in "${bot_pids[@]}" "$server_pid"; do
    if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then
      kill -KILL "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
}

# Waits until the file holds at least `count` lines that match the extended
# regular expression.
net_wait_for_lines() {
  local file="$1" pattern="$2" count="$3" waited=0 found
  while true; do
    found="$(grep -cE -- "$pattern" "$file" 2>/dev/null || true)"
    ((${found:-0} >= count)) && return
    ((waited++ < NET_WAIT_LOG * 10)) || net_fail "$(basename "$file") has no line like '$pattern'"
    sleep 0.1
  done
}

# Starts the server on a free loopback port, or as the options say, and sets
# `net_port`.
net_start_server() {
  server_log="$net_dir/server.log"
  "$server" --port 0 --bind 127.0.0.1 --seed 11 "$@" >"$server_log" 2>&1 &
  server_pid=$!
  local waited=0
  until [[ "$(head -n 1 "$server_log")" =~ ^listening\ on\ 127\.0\.0\.1:([0-9]+)$ ]]; do
    kill -0 "$server_pid" 2>/dev/null || net_fail "the server stopped at start"
    ((waited++ < NET_WAIT_SERVER * 10)) || net_fail "the server did not say where it listens"
    sleep 0.1
  done
  net_port="${BASH_REMATCH[1]}"
}

net_server_running() {
  kill -0 "$server_pid" 2>/dev/null || net_fail "the server has stopped"
}

# Starts a bot named NAME playing with the opponent AI, with any further
# options; it saves its replays under $net_dir/NAME/replay/ and writes
# NAME.out and NAME.err.
net_start_bot() {
  local name="$1" ai="$2"
  "$bot" --host 127.0.0.1 --port "$net_port" --nickname "$name" --ai "$ai" \
    --replay-dir "$net_dir/$name" "${@:3}" >"$net_dir/$name.out" 2>"$net_dir/$name.err" &
  bot_pids[$name]=$!
}

# Starts FIRST and then SECOND once the server has queued FIRST, so that the
# server pairs exactly these two, and waits until their match has started.
net_start_pair() {
  local first="$1" first_ai="$2" second="$3" second_ai="$4" queued
  queued="$(grep -c 'asks for a random match$' "$server_log" || true)"
  net_start_bot "$first" "$first_ai"
  net_wait_for_lines "$server_log" 'asks for a random match$' $((queued + 1))
  net_start_bot "$second" "$second_ai"
  net_wait_for_lines "$server_log" "^match [0-9]+ started: \"$first\" .* vs \"$second\" " 1
}

# Waits for the bot to end and checks that it ended with status 0.
net_finish_bot() {
  local name="$1" pid="${bot_pids[$1]}" waited=0 status=0
  while kill -0 "$pid" 2>/dev/null; do
    ((waited++ < NET_WAIT_BOT * 10)) || net_fail "bot $name still plays after ${NET_WAIT_BOT} s"
    sleep 0.1
  done
  wait "$pid" || status=$?
  unset "bot_pids[$name]"
  ((status == 0)) || net_fail "bot $name ended with status $status"
}

# The value of "KEY: VALUE" in the bot's standard output.
net_bot_says() {
  sed -n "s/^$2: //p" "$net_dir/$1.out"
}

# The server's line for the match that the two named players ended with the
# given results (seen by FIRST; SECOND's are the opposite) after TURNS turns.
net_check_server_line() {
  local first="$1" result="$2" second="$3" turns="$4" word=turns ending
  ((turns == 1)) && word=turn
  case "$result" in
    won) ending="(\"$first\" won, \"$second\" lost|\"$second\" lost, \"$first\" won)" ;;
    lost) ending="(\"$first\" lost, \"$second\" won|\"$second\" won, \"$first\" lost)" ;;
    draw) ending="draw between (\"$first\" and \"$second\"|\"$second\" and \"$first\")" ;;
    *) net_fail "no result for $first: '$result'" ;;
  esac
  grep -qE "^match [0-9]+ ended after $turns $word: $ending$" "$server_log" ||
    net_fail "the server logged no match of $first and $second that ended so after $turns turns"
}

net_opposite() {
  case "$1" in
    won) echo lost ;;
    lost) echo won ;;
    *) echo "$1" ;;
  esac
}

# Both sides of one finished match agree: FIRST's and SECOND's replays mirror
# each other, their re-run ends as the results they heard from the server,
# and the server's log line says the same.
net_check_match() {
  local first="$1" first_result="$2" first_replay="$3"
  local second="$4" second_result="$5" second_replay="$6" checked turns rerun
  [[ -f "$first_replay" ]] || net_fail "no replay of $first at $first_replay"
  [[ -f "$second_replay" ]] || net_fail "no replay of $second at $second_replay"
  [[ "$second_result" == "$(net_opposite "$first_result")" ]] ||
    net_fail "$first heard '$first_result' but $second heard '$second_result'"
  checked="$("$mirror" "$first_replay" "$second_replay" 2>"$net_dir/mirror.log")" ||
    net_fail "the replays of $first and $second do not mirror each other: $(cat "$net_dir/mirror.log")"
  turns="$(sed -n 's/^turns: //p' <<<"$checked")"
  rerun="$(sed -n 's/^result: //p' <<<"$checked")"
  [[ "$rerun" == "$first_result" ]] ||
    net_fail "the re-run of the match says $first $rerun, the server said $first_result"
  net_check_server_line "$first" "$first_result" "$second" "$turns"
}

# Both bots ended well and their match checks out (net_check_match).
net_check_bot_pair() {
  local first="$1" second="$2"
  net_finish_bot "$first"
  net_finish_bot "$second"
  local name replay
  for name in "$first" "$second"; do
    replay="$(net_bot_says "$name" replay)"
    [[ "$replay" == "$net_dir/$name/replay/"* ]] || net_fail "$name saved its replay as '$replay'"
  done
  net_check_match "$first" "$(net_bot_says "$first" result)" "$(net_bot_says "$first" replay)" \
    "$second" "$(net_bot_says "$second" result)" "$(net_bot_says "$second" replay)"
}
