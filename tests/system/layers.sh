#!/usr/bin/env bash
# Usage: layers.sh ROOT
# The tree's includes all point down the layer map, and the check refuses a
# tree with one planted include up, one sideways and one into another test
# folder.
set -euo pipefail

root="$1"
check="$root/scripts/check_layers.py"
python3 "$check" "$root"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

plant() {
  mkdir -p "$scratch/$(dirname "$1")"
  printf '#include "%s"\n' "$2" >"$scratch/$1"
}
plant engine/field.h shell/scene.h
plant ai/chain/chain_ai.h ai/lookahead/old_ai.h
plant tests/game/menu_test.cpp tests/shell/screen_fixture.h
plant game/scenes/scene_title.h base/log.h

if python3 "$check" "$scratch" >"$scratch/out"; then
  echo "layers: the check passed a tree with wrong includes" >&2
  exit 1
fi
expected=(
  'engine/field.h: #include "shell/scene.h" points up: shell stands on engine'
  'ai/chain/chain_ai.h: #include "ai/lookahead/old_ai.h" points sideways: ai/chain does not stand on ai/lookahead'
  'tests/game/menu_test.cpp: #include "tests/shell/screen_fixture.h" reaches into another test folder'
)
for line in "${expected[@]}"; do
  if ! grep -qF "$line" "$scratch/out"; then
    echo "layers: the check did not say: $line" >&2
    cat "$scratch/out" >&2
    exit 1
  fi
done
if grep -q 'scene_title' "$scratch/out"; then
  echo "layers: the check refused an include that points down" >&2
  exit 1
fi
echo "layers: the check refuses includes up, sideways and across test folders"
