#!/usr/bin/env bash
# Usage: bot_against_stalled_server.sh BOT FULL_QUEUE_SERVER
# tamadrop-bot pointed at a server that takes connections but never
# completes them (a listener whose accept queue is full) gives up once its
# connect time limit has passed, 10 s by default, instead of waiting minutes
# for the system: it ends with status 1, the log line of a failed connect
# and its own line saying that it cannot connect.
set -euo pipefail

bot="$1"
full_queue_server="$2"
readonly BOT_PATIENCE=60  # seconds, far below the system's own give-up

dir="$(mktemp -d "${TMPDIR:-/tmp}/tamadrop-stalled-bot.XXXXXX")"
stalled_pid=""
cleanup() {
  if [[ -n "$stalled_pid" ]]; then
    kill "$stalled_pid" 2>/dev/null || true
    wait "$stalled_pid" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT

fail() {
  echo "bot_against_stalled_server: FAIL: $*" >&2
  local log
  for log in "$dir/stderr" "$dir/stdout" "$dir/stalled.log"; do
    [[ -s "$log" ]] && { echo "--- $(basename "$log"):" >&2; cat "$log" >&2; }
  done
  exit 1
}

"$full_queue_server" >"$dir/stalled.port" 2>"$dir/stalled.log" &
stalled_pid=$!
deadline=$((SECONDS + 20))
until port="$(head -n 1 "$dir/stalled.port")" && [[ "$port" =~ ^[0-9]+$ ]]; do
  kill -0 "$stalled_pid" 2>/dev/null || fail "the full listener did not start"
  ((SECONDS < deadline)) || fail "the full listener named no port within 20 s"
  sleep 0.1
done

mkdir "$dir/run"
status=0
(cd "$dir/run" && exec timeout --kill-after=5 "$BOT_PATIENCE" "$bot" --host 127.0.0.1 \
  --port "$port" --replay-dir "$dir/replays") >"$dir/stdout" 2>"$dir/stderr" || status=$?
((status != 124 && status != 137)) || fail "the bot still waited after ${BOT_PATIENCE} s"
((status == 1)) || fail "the bot ended with status $status, not 1"
grep -qx 'サーバへの接続が失敗' "$dir/stderr" || fail "no log line of a failed connect"
grep -qx "tamadrop-bot: cannot connect to 127.0.0.1:$port" "$dir/stderr" ||
  fail "no line saying that the bot cannot connect"
echo "bot_against_stalled_server: passed"
