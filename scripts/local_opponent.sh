#!/usr/bin/env bash
# Usage: scripts/local_opponent.sh TOOLS_DIR PLAY_DIR ADDRESS PORT
#
# The opponent that "サーバに接続" meets on a machine with no match server:
# starts tamadrop-server on ADDRESS:PORT and a tamadrop-bot that plays the
# search opponent there, match after match (--games 0). When something else
# already listens on that port (a server of one's own, or one that friends
# share), neither is started, so that the bot never takes a place meant for
# a person.
#
# The server logs to PLAY_DIR/server.log, the bot to PLAY_DIR/bot.log, and the
# bot's replays go to PLAY_DIR/bot/replay/. Both stop when this script gets
# SIGTERM, SIGINT or SIGHUP, and when the process that started it has ended,
# however it ended.
set -euo pipefail

if (($# != 4)); then
  echo "usage: $0 TOOLS_DIR PLAY_DIR ADDRESS PORT" >&2
  exit 2
fi

readonly TOOLS_DIR="$1" PLAY_DIR="$2" ADDRESS="$3" PORT="$4"
readonly BOT_NAME=OldAI
readonly WAIT_SERVER=10 # seconds

parent=$PPID
server_pid=""
bot_pid=""

# Whether the process that started this script still runs: once it has ended,
# this script has been handed to another parent.
parent_running() {
  local stat ppid
  read -r stat <"/proc/$$/stat"
  stat="${stat##*) }" # the fields after the command name, which may hold spaces
  read -r _ ppid _ <<<"$stat"
  [[ "$ppid" == "$parent" ]]
}

stop() {
  local pid
  # SIGINT ends the server at once; SIGTERM would drain it.
  [[ -n "$bot_pid" ]] && kill -TERM "$bot_pid" 2>/dev/null
  [[ -n "$server_pid" ]] && kill -INT "$server_pid" 2>/dev/null
  for pid in "$bot_pid" "$server_pid"; do
    [[ -n "$pid" ]] && wait "$pid" 2>/dev/null
  done
  return 0
}
trap stop EXIT
trap 'exit 0' TERM INT HUP

mkdir -p "$PLAY_DIR"
"$TOOLS_DIR/tamadrop-server" --bind "$ADDRESS" --port "$PORT" \
  </dev/null >"$PLAY_DIR/server.log" 2>&1 &
server_pid=$!

# Listening, or gone because the port is taken.
waited=0
until grep -q '^listening on ' "$PLAY_DIR/server.log"; do
  if ! kill -0 "$server_pid" 2>/dev/null; then
    wait "$server_pid" || true
    server_pid=""
    echo "local opponent: $ADDRESS:$PORT is taken, so there is no computer opponent there" \
      "($PLAY_DIR/server.log says why)" >&2
    exit 0
  fi
  if ((waited++ >= WAIT_SERVER * 10)); then
    echo "local opponent: tamadrop-server did not start (see $PLAY_DIR/server.log)" >&2
    exit 1
  fi
  sleep 0.1
done

"$TOOLS_DIR/tamadrop-bot" --games 0 --host "$ADDRESS" --port "$PORT" --nickname "$BOT_NAME" \
  --ai OldAI --replay-dir "$PLAY_DIR/bot" </dev/null >"$PLAY_DIR/bot.log" 2>&1 &
bot_pid=$!
echo "local opponent: $BOT_NAME waits for a match on $ADDRESS:$PORT" >&2

while parent_running; do
  sleep 1
done
