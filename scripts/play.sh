#!/usr/bin/env bash
# Sets everything up, builds the game and the two network tools it starts
# beside it (no other tools, no tests or benchmarks, so that a first start
# builds little) in a Release tree of its own and starts it.
#
# The game runs in the folder play/ of the repository (made on first use),
# which holds its settings file and the replays it saves; play/data points
# at the artwork and sounds in data/.
#
# For "サーバに接続", a match server and a computer opponent run beside the
# game on the default 127.0.0.1:2424 unless that port is taken
# (scripts/local_opponent.sh), and stop with it; their logs are
# play/server.log and play/bot.log.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

readonly BUILD_DIR=build/play
readonly PROGRAM="$root/$BUILD_DIR/bin/tamadrop"
readonly TOOLS_DIR="$root/$BUILD_DIR/bin"
readonly PLAY_DIR="$root/play"

bash scripts/setup.sh play
bash scripts/build.sh "$BUILD_DIR" --target tamadrop --target tamadrop-server \
  --target tamadrop-bot -DCMAKE_BUILD_TYPE=Release \
  -DTAMADROP_TESTS=OFF -DTAMADROP_BENCHMARKS=OFF

for built in "$PROGRAM" "$TOOLS_DIR/tamadrop-server" "$TOOLS_DIR/tamadrop-bot"; do
  if [[ ! -x "$built" ]]; then
    echo "play: $built was not built" >&2
    exit 1
  fi
done
mkdir -p "$PLAY_DIR"
ln -sfn ../data "$PLAY_DIR/data"

bash scripts/local_opponent.sh "$TOOLS_DIR" "$PLAY_DIR" 127.0.0.1 2424 &
opponent_pid=$!
trap 'kill -TERM "$opponent_pid" 2>/dev/null; wait "$opponent_pid" || true' EXIT

cd "$PLAY_DIR"
"$PROGRAM"
