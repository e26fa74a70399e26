#!/usr/bin/env bash
# Usage: tests/system/golden/regenerate.sh BUILD_DIR
# Plays every golden match again with BUILD_DIR's tamadrop-match and rewrites
# its replay and its tamadrop-replay dump. Only for a deliberate change of the
# rules or of an opponent: review the difference before committing it.
set -euo pipefail

if (($# != 1)); then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
tools="$1/bin"
golden_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

for golden in "$golden_dir"/*.rep; do
  stem="$(basename "$golden" .rep)"
  IFS=_ read -r player1 _ player2 seed <<<"$stem"
  "$tools/tamadrop-match" --p1 "$player1" --p2 "$player2" --seed "$seed" --out "$golden" \
    | sed -n "s/^result: /$stem: /p"
  "$tools/tamadrop-replay" dump "$golden" >"$golden_dir/$stem.dump"
done
