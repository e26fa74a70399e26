#!/usr/bin/env bash
# Sets everything up, builds the release tree and starts Tamadrop from the
# repository root, passing on the script's arguments.
# Until the game window exists this starts the replay tool.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

readonly BUILD_DIR=build/release
readonly PROGRAM="$BUILD_DIR/tools/tamadrop-replay"
readonly DEFAULT_ARGS=(--help)

bash scripts/setup.sh
bash scripts/build.sh "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DTAMADROP_TESTS=OFF

if (($# == 0)); then
  set -- "${DEFAULT_ARGS[@]}"
fi
if [[ ! -x "$PROGRAM" ]]; then
  echo "play: $PROGRAM was not built" >&2
  exit 1
fi
exec "$PROGRAM" "$@"
