#!/usr/bin/env bash
# Usage: match_tool_reproduces.sh TAMADROP_MATCH GOLDEN_DIR
# Plays every golden match again with tamadrop-match, its players and seed
# taken from the file name (P1_vs_P2_SEED.rep), and checks that the replay
# comes out byte for byte the same.
set -euo pipefail

tool="$1"
golden_dir="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failed=0
for golden in "$golden_dir"/*.rep; do
  stem="$(basename "$golden" .rep)"
  IFS=_ read -r player1 vs player2 seed <<<"$stem"
  if [[ "$vs" != vs || -z "$seed" ]]; then
    echo "$stem.rep: not named P1_vs_P2_SEED.rep"
    failed=1
    continue
  fi
  "$tool" --p1 "$player1" --p2 "$player2" --seed "$seed" --out "$work/$stem.rep" >/dev/null
  if ! cmp "$golden" "$work/$stem.rep"; then
    echo "$stem: tamadrop-match now plays this match differently"
    failed=1
  fi
done
exit "$failed"
