#!/usr/bin/env bash
# Usage: proxy_load_and_faults.sh SERVER BOT REPLAY_MIRROR HAPROXY_CFG [PAIRS]
#
# deploy/haproxy.cfg in front of three tamadrop-servers, all on a loopback
# address of its own, played by PAIRS (default 300) pairs of tamadrop-bots in
# six waves:
#
#   waves 1, 2  all on the first server: the balancer fills one process
#               before the next;
#   wave 3      half on the first server, which then gets SIGTERM: it drains,
#               the balancer's health check takes it out, the other half goes
#               to the second server; the second server is then killed with
#               SIGKILL while the first one still runs a match of its drain;
#   waves 4-6   on the third server, the only one left.
#
# Every bot must be paired exactly once, on the server its wave belongs to.
# Every match ends with opposite results, two replays that mirror each other
# and the server's line saying the same, except on the killed server, where a
# match cut short leaves both bots with exit status 1 and the connection-lost
# line. The drain must close no waiting client and end by itself with status
# 0. Before the waves, a ninth connection from one address is refused by the
# balancer's limit of eight.
#
# A wave starts when the one before it has ended, so each fits in one
# server's maxconn and its bots cannot be split across servers, where two of
# them could wait for opponents on different processes for ever. The matches
# that must still run when a server is stopped or killed are held open by
# stopping one of their bots (SIGSTOP) once it has asked for a match, and
# continuing it afterwards.
set -euo pipefail

server="$1"
bot="$2"
mirror="$3"
proxy_config="$4"
pairs="${5:-300}"
net_name=proxy_load_and_faults
source "$(dirname "${BASH_SOURCE[0]}")/../network/network_lib.sh"

readonly WAVES=6
readonly SERVERS=3
readonly PER_ADDRESS_LIMIT=8 # in deploy/haproxy.cfg
readonly WAIT_WAVE=240       # seconds
readonly WAIT_PROXY=10
readonly WAIT_DOWN=30
readonly WAIT_DRAIN=60

if ((pairs % WAVES != 0 || pairs < 2 * WAVES)); then
  echo "$net_name: PAIRS must be a multiple of $WAVES, at least $((2 * WAVES))" >&2
  exit 2
fi
readonly WAVE_PAIRS=$((pairs / WAVES))

net_dir="$(mktemp -d "${TMPDIR:-/tmp}/tamadrop-proxy.XXXXXX")"
bots_dir="$net_dir/bots"
mkdir "$bots_dir"
# An address of its own in 127.0.0.0/8, so that no port here collides with
# anything else on the machine.
address="127.$((RANDOM % 254 + 1)).$((RANDOM % 254 + 1)).$((RANDOM % 253 + 2))"
proxy_pid=""
front_port=""
declare -a server_pids=() game_ports=() metrics_ports=()
declare -A bot_pid=() bot_status=() expected_server=()
all_bots=()
started_at=$EPOCHREALTIME

cleanup() {
  local pid
  for pid in "${bot_pid[@]}" "${server_pids[@]}" "$proxy_pid"; do
    if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then
      kill -KILL "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$net_dir"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

log_of() {
  echo "$net_dir/server$1.log"
}

seconds_since() {
  echo "$1 $EPOCHREALTIME" | awk '{ printf "%.1f", $2 - $1 }'
}

# Server N (from 1) on free ports of the address, behind the balancer.
start_server() {
  local n="$1" log waited=0
  log="$(log_of "$n")"
  "$server" --bind "$address" --port 0 --metrics-port 0 --max-per-address 0 --seed "$n" \
    >"$log" 2>&1 &
  server_pids[n]=$!
  until grep -qs '^metrics on ' "$log"; do
    kill -0 "${server_pids[n]}" 2>/dev/null || net_fail "server $n stopped at start"
    ((waited++ < NET_WAIT_SERVER * 10)) || net_fail "server $n did not say where it listens"
    sleep 0.1
  done
  game_ports[n]="$(sed -n 's/^listening on .*:\([0-9]*\)$/\1/p' "$log")"
  metrics_ports[n]="$(sed -n 's/^metrics on .*:\([0-9]*\)$/\1/p' "$log")"
}

# The shipped configuration on this test's address and ports, logging to
# standard output, run by an unprivileged user in the foreground, with the
# limit per source address raised to LIMIT (all bots come from one address).
# Every rewritten line must be found, so that a change to the shipped file
# cannot leave this test checking something else.
write_proxy_config() {
  local limit="$1" out="$2" n
  local -a edits=(
    -e 's/^    log \/dev\/log local0$/    log stdout format raw local0\n    noreuseport/'
    -e '/^    \(chroot\|user\|group\) /d'
    -e "s/^    bind :2424\$/    bind $address:$front_port/"
    -e "s/gt $PER_ADDRESS_LIMIT }\$/gt $limit }/"
  )
  for n in 1 2 3; do
    edits+=(-e "s/127\.0\.0\.1:242$((4 + n)) check port 942$((4 + n))\$/$address:${game_ports[n]} check port ${metrics_ports[n]}/")
  done
  sed "${edits[@]}" "$proxy_config" >"$out"
  local expected
  for expected in "log stdout format raw local0" "bind $address:$front_port" "gt $limit }" \
    "$address:${game_ports[1]} check port ${metrics_ports[1]}" \
    "$address:${game_ports[2]} check port ${metrics_ports[2]}" \
    "$address:${game_ports[3]} check port ${metrics_ports[3]}"; do
    grep -qF -- "$expected" "$out" || net_fail "deploy/haproxy.cfg no longer has the line for '$expected'"
  done
  ! grep -qE '^    (chroot|user|group) ' "$out" || net_fail "could not take the privileges out"
}

# Whether something listens on ADDRESS:PORT, from /proc/net/tcp (hexadecimal,
# the address in the host's byte order).
listening() {
  local -a bytes
  IFS=. read -r -a bytes <<<"$address"
  local wanted
  wanted="$(printf '%02X%02X%02X%02X:%04X' "${bytes[3]}" "${bytes[2]}" "${bytes[1]}" "${bytes[0]}" "$1")"
  grep -qE "^ *[0-9]+: $wanted 00000000:0000 0A " /proc/net/tcp
}

stop_proxy() {
  [[ -n "$proxy_pid" ]] || return 0
  kill -TERM "$proxy_pid" 2>/dev/null || true
  wait "$proxy_pid" 2>/dev/null || true
  proxy_pid=""
}

# HAProxy with the limit per source address LIMIT, on a port that is free.
start_proxy() {
  local limit="$1" attempt waited
  stop_proxy
  for attempt in 1 2 3 4 5; do
    front_port=$((20000 + RANDOM % 12000))
    write_proxy_config "$limit" "$net_dir/haproxy.cfg"
    haproxy -db -f "$net_dir/haproxy.cfg" >"$net_dir/haproxy.log" 2>"$net_dir/haproxy.err" &
    proxy_pid=$!
    waited=0
    while kill -0 "$proxy_pid" 2>/dev/null; do
      listening "$front_port" && return 0
      ((waited++ < WAIT_PROXY * 10)) || net_fail "haproxy does not listen on port $front_port"
      sleep 0.1
    done
    wait "$proxy_pid" 2>/dev/null || true
    proxy_pid=""
  done
  net_fail "haproxy did not start in $attempt attempts"
}

# The balancer's limit: eight connections from one address pass, the ninth is
# closed at once.
check_address_limit() {
  local -a held=()
  local fd status n
  for ((n = 0; n < PER_ADDRESS_LIMIT; n++)); do
    exec {fd}<>"/dev/tcp/$address/$front_port"
    held+=("$fd")
  done
  net_wait_for_lines "$(log_of 1)" ' connected from ' "$PER_ADDRESS_LIMIT"
  exec {fd}<>"/dev/tcp/$address/$front_port"
  status=0
  read -r -t 10 -u "$fd" _ 2>/dev/null || status=$?
  ((status > 0 && status <= 128)) || net_fail "the balancer let a ninth connection from one address through"
  status=0
  read -r -t 1 -u "${held[0]}" _ 2>/dev/null || status=$?
  ((status > 128)) || net_fail "the balancer closed one of eight connections from one address"
  exec {fd}>&-
  for fd in "${held[@]}"; do
    exec {fd}>&-
  done
}

# Starts bot NAME, which is to be paired on server SERVER.
start_bot() {
  local name="$1"
  expected_server[$name]="$2"
  all_bots+=("$name")
  "$bot" --host "$address" --port "$front_port" --nickname "$name" --ai random \
    --replay-dir "$bots_dir/$name" >"$bots_dir/$name.out" 2>"$bots_dir/$name.err" &
  bot_pid[$name]=$!
}

start_pair() {
  local wave="$1" pair="$2" on="$3"
  start_bot "w${wave}p${pair}a" "$on"
  start_bot "w${wave}p${pair}b" "$on"
}

# Pair P of wave W on server SERVER, whose first bot is stopped as soon as the
# server has queued it: the match starts and then waits for that bot.
start_held_pair() {
  local wave="$1" pair="$2" on="$3" log asked
  log="$(log_of "$on")"
  asked="$(grep -c 'asks for a random match$' "$log" || true)"
  start_bot "w${wave}p${pair}a" "$on"
  net_wait_for_lines "$log" 'asks for a random match$' $((asked + 1))
  kill -STOP "${bot_pid[w${wave}p${pair}a]}"
  start_bot "w${wave}p${pair}b" "$on"
  net_wait_for_lines "$log" "^match [0-9]+ started: \"w${wave}p${pair}a\" .* vs \"w${wave}p${pair}b\" " 1
}

# Waits until every bot in NAMES has ended and keeps their exit statuses.
await_bots() {
  local name waited=0 running
  while true; do
    running=0
    for name in "$@"; do
      [[ -n "${bot_status[$name]:-}" ]] && continue
      if kill -0 "${bot_pid[$name]}" 2>/dev/null; then
        running=$((running + 1))
      else
        bot_status[$name]=0
        wait "${bot_pid[$name]}" || bot_status[$name]=$?
        unset "bot_pid[$name]"
      fi
    done
    ((running == 0)) && return
    ((waited++ < WAIT_WAVE * 5)) || net_fail "$running bots still run after ${WAIT_WAVE} s"
    sleep 0.2
  done
}

wave_bots() {
  local wave="$1" name
  for name in "${all_bots[@]}"; do
    [[ "$name" == "w${wave}p"* ]] && echo "$name"
  done
}

# A whole wave on server SERVER, its pairs started back to back.
run_wave() {
  local wave="$1" on="$2" pair
  for ((pair = 1; pair <= WAVE_PAIRS; pair++)); do
    start_pair "$wave" "$pair" "$on"
  done
  mapfile -t names < <(wave_bots "$wave")
  await_bots "${names[@]}"
}

wait_until_down() {
  local n="$1" waited=0
  until grep -q "Server match_servers/match$n is DOWN" "$net_dir/haproxy.err"; do
    ((waited++ < WAIT_DOWN * 10)) || net_fail "the balancer still takes server $n as up"
    sleep 0.1
  done
}

wait_for_server_end() {
  local n="$1" waited=0 status=0
  while kill -0 "${server_pids[n]}" 2>/dev/null; do
    ((waited++ < WAIT_DRAIN * 10)) || net_fail "server $n still runs ${WAIT_DRAIN} s into its drain"
    sleep 0.1
  done
  wait "${server_pids[n]}" || status=$?
  server_pids[n]=""
  ((status == 0)) || net_fail "server $n ended its drain with status $status"
}

# The drain of server 1 and the kill of server 2, in the middle of wave 3.
run_fault_wave() {
  local half=$((WAVE_PAIRS / 2)) pair drain_started killed_at
  start_held_pair 3 1 1
  for ((pair = 2; pair <= half; pair++)); do
    start_pair 3 "$pair" 1
  done
  net_wait_for_lines "$(log_of 1)" '^match [0-9]+ started: "w3p' "$half"

  drain_started=$EPOCHREALTIME
  kill -TERM "${server_pids[1]}"
  net_wait_for_lines "$(log_of 1)" '^draining: ' 1
  wait_until_down 1
  grep -q 'match_servers/match1 is DOWN, reason: Layer7 wrong status, code: 503' \
    "$net_dir/haproxy.err" || net_fail "server 1 was not taken out by its 503 from /healthz"

  start_held_pair 3 $((half + 1)) 2
  for ((pair = half + 2; pair <= WAVE_PAIRS; pair++)); do
    start_pair 3 "$pair" 2
  done
  net_wait_for_lines "$(log_of 2)" '^match [0-9]+ started: "w3p' $((WAVE_PAIRS - half))
  killed_at=$EPOCHREALTIME
  kill -KILL "${server_pids[2]}"
  wait "${server_pids[2]}" 2>/dev/null || true
  server_pids[2]=""
  kill -CONT "${bot_pid[w3p$((half + 1))a]}"
  # The match held on the draining server is still on; it now plays out.
  kill -CONT "${bot_pid[w3p1a]}"

  wait_for_server_end 1
  drain_seconds="$(seconds_since "$drain_started")"
  kill_to_drain_end="$(seconds_since "$killed_at")"
  grep -q '^drained: every match has ended$' "$(log_of 1)" ||
    net_fail "server 1 did not end its drain with its last match"
  drain_left="$(sed -n 's/^draining: no new connections; \([0-9]*\) match.*/\1/p' "$(log_of 1)")"
  mapfile -t names < <(wave_bots 3)
  await_bots "${names[@]}"
  wait_until_down 2
}

# The checks below run once for each of hundreds of bots and matches, so they
# read files with bash alone: a process for each would take minutes on a
# loaded machine.

# Every bot's "result:" and "replay:" lines.
declare -A result_of=() replay_of=()
read_bot_outputs() {
  local name line
  for name in "${all_bots[@]}"; do
    while IFS= read -r line; do
      case "$line" in
        "result: "*) result_of[$name]="${line#result: }" ;;
        "replay: "*) replay_of[$name]="${line#replay: }" ;;
      esac
    done <"$bots_dir/$name.out"
  done
}

# Maps every bot to its match (server:id) and opponent from the servers'
# lines, and every match to its number of turns and its outcome.
declare -A match_of=() opponent=() turns_of=() outcome_of=()
read_server_logs() {
  local n line id first second
  local started='^match ([0-9]+) started: "([^"]*)" \(client [0-9]+\) vs "([^"]*)" \(client [0-9]+\)$'
  local ended='^match ([0-9]+) ended after ([0-9]+) turns?: (.*)$'
  for n in 1 2 3; do
    while IFS= read -r line; do
      if [[ "$line" =~ $started ]]; then
        id="$n:${BASH_REMATCH[1]}" first="${BASH_REMATCH[2]}" second="${BASH_REMATCH[3]}"
        [[ -z "${match_of[$first]:-}" && -z "${match_of[$second]:-}" ]] ||
          net_fail "a bot of match $id was paired twice"
        match_of[$first]="$id"
        match_of[$second]="$id"
        opponent[$first]="$second"
        opponent[$second]="$first"
      elif [[ "$line" =~ $ended ]]; then
        id="$n:${BASH_REMATCH[1]}"
        turns_of[$id]="${BASH_REMATCH[2]}"
        outcome_of[$id]="${BASH_REMATCH[3]}"
      fi
    done <"$(log_of "$n")"
  done
}

# A bot on the killed server either finished its match or lost it with the
# connection.
check_cut_bot() {
  local name="$1"
  case "${bot_status[$name]}" in
    0) [[ -n "${result_of[$name]:-}" ]] || net_fail "$name ended well without a result" ;;
    1) grep -q 'connection to the server was lost' "$bots_dir/$name.err" ||
      net_fail "$name failed for another reason than the killed server" ;;
    *) net_fail "$name ended with status ${bot_status[$name]}" ;;
  esac
}

# Both sides of a finished match agree: opposite results (or both a draw),
# replays in their own folders that mirror each other and re-run to the same
# end, and the server's line with the same turns and results.
check_played_match() {
  local first="$1" second="$2" id="$3" name opposite outcomes checked
  for name in "$first" "$second"; do
    ((bot_status[$name] == 0)) || net_fail "$name ended with status ${bot_status[$name]}"
    [[ "${replay_of[$name]:-}" == "$bots_dir/$name/replay/"* && -f "${replay_of[$name]}" ]] ||
      net_fail "$name saved no replay in its folder: '${replay_of[$name]:-}'"
  done
  case "${result_of[$first]:-}" in
    won) opposite=lost outcomes="\"$first\" won, \"$second\" lost|\"$second\" lost, \"$first\" won" ;;
    lost) opposite=won outcomes="\"$first\" lost, \"$second\" won|\"$second\" won, \"$first\" lost" ;;
    draw) opposite=draw outcomes="draw between \"$first\" and \"$second\"|draw between \"$second\" and \"$first\"" ;;
    *) net_fail "$first heard no result" ;;
  esac
  [[ "${result_of[$second]:-}" == "$opposite" ]] ||
    net_fail "$first heard '${result_of[$first]}' but $second heard '${result_of[$second]:-}'"
  checked="$("$mirror" "${replay_of[$first]}" "${replay_of[$second]}" 2>"$net_dir/mirror.err")" ||
    net_fail "the replays of $first and $second do not mirror each other"
  [[ "$checked" =~ turns:\ ([0-9]+).*result:\ ([a-z]+) ]] || net_fail "replay_mirror said '$checked'"
  [[ "${BASH_REMATCH[2]}" == "${result_of[$first]}" ]] ||
    net_fail "the re-run of the match says $first ${BASH_REMATCH[2]}, the server said ${result_of[$first]}"
  [[ "${turns_of[$id]:-}" == "${BASH_REMATCH[1]}" ]] ||
    net_fail "the replays of $first and $second have ${BASH_REMATCH[1]} turns, the server counted '${turns_of[$id]:-}'"
  [[ "|$outcomes|" == *"|${outcome_of[$id]}|"* ]] ||
    net_fail "the server ended the match of $first and $second with '${outcome_of[$id]}'"
}

check_matches() {
  local name first second n half=$((WAVE_PAIRS / 2 + 1))
  cut_matches=0
  finished_matches=0
  for name in "${all_bots[@]}"; do
    [[ -n "${match_of[$name]:-}" ]] || net_fail "$name was never paired"
    n="${match_of[$name]%%:*}"
    ((n == expected_server[$name])) ||
      net_fail "$name was paired on server $n instead of server ${expected_server[$name]}"
  done
  for first in "${all_bots[@]}"; do
    second="${opponent[$first]}"
    [[ "$first" < "$second" ]] || continue
    n="${match_of[$first]%%:*}"
    if ((n == 2)) && ((bot_status[$first] != 0 || bot_status[$second] != 0)); then
      check_cut_bot "$first"
      check_cut_bot "$second"
      cut_matches=$((cut_matches + 1))
    else
      check_played_match "$first" "$second" "${match_of[$first]}"
      finished_matches=$((finished_matches + 1))
    fi
  done
  ((bot_status[w3p1a] == 0 && bot_status[w3p1b] == 0)) ||
    net_fail "the match held through the drain did not end well"
  [[ "${bot_status[w3p${half}a]}" == 1 && "${bot_status[w3p${half}b]}" == 1 ]] ||
    net_fail "the match held on the killed server did not end with it"
}

for ((n = 1; n <= SERVERS; n++)); do
  start_server "$n"
done

start_proxy "$PER_ADDRESS_LIMIT"
check_address_limit
start_proxy 100000

declare -A wave_seconds=()
for wave in 1 2; do
  wave_started=$EPOCHREALTIME
  run_wave "$wave" 1
  wave_seconds[$wave]="$(seconds_since "$wave_started")"
done
run_fault_wave
for ((wave = 4; wave <= WAVES; wave++)); do
  wave_started=$EPOCHREALTIME
  run_wave "$wave" 3
  wave_seconds[$wave]="$(seconds_since "$wave_started")"
done
! grep -q 'match_servers/match3 is DOWN' "$net_dir/haproxy.err" ||
  net_fail "the balancer took the third server out"

read_bot_outputs
read_server_logs
check_matches

# Turns per second over the waves that ran undisturbed.
load_turns=0
load_seconds=0
for wave in "${!wave_seconds[@]}"; do
  load_seconds="$(echo "$load_seconds ${wave_seconds[$wave]}" | awk '{ print $1 + $2 }')"
  while IFS= read -r name; do
    [[ "$name" == *a ]] || continue
    load_turns=$((load_turns + ${turns_of[${match_of[$name]}]}))
  done < <(wave_bots "$wave")
done
rate="$(echo "$load_turns $load_seconds" | awk '{ printf "%.0f", $1 / $2 }')"
echo "$net_name: passed: $pairs pairs ($finished_matches played out, $cut_matches cut by the kill);" \
  "waves 1, 2, 4-$WAVES: $load_turns turns in $load_seconds s ($rate turns/s through the balancer);" \
  "drain of server 1: $drain_left matches left at SIGTERM, ended by itself after $drain_seconds s" \
  "(its held match released when server 2 was killed, $kill_to_drain_end s before the end);" \
  "whole test $(seconds_since "$started_at") s"
