#!/usr/bin/env bash
# Sets everything up, builds the game alone (no tools, tests or benchmarks,
# so that a first start builds little) in a Release tree of its own and
# starts it.
#
# The game runs in the folder play/ of the repository (made on first use),
# which holds its settings file and the replays it saves; play/data points
# at the artwork and sounds in data/.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

readonly BUILD_DIR=build/play
readonly PROGRAM="$root/$BUILD_DIR/app/tamadrop"
readonly PLAY_DIR="$root/play"

bash scripts/setup.sh
bash scripts/build.sh "$BUILD_DIR" --target tamadrop -DCMAKE_BUILD_TYPE=Release \
  -DTAMADROP_TESTS=OFF -DTAMADROP_BENCHMARKS=OFF

if [[ ! -x "$PROGRAM" ]]; then
  echo "play: $PROGRAM was not built" >&2
  exit 1
fi
mkdir -p "$PLAY_DIR"
ln -sfn ../data "$PLAY_DIR/data"
cd "$PLAY_DIR"
exec "$PROGRAM"
