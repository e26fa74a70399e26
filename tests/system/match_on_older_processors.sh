#!/usr/bin/env bash
# Usage: match_on_older_processors.sh TAMADROP_MATCH SANITIZED
# Plays seeded matches natively, natively on the portable search
# (TAMADROP_CPU=baseline), and under qemu-user's models of older processors:
# qemu64 (plain x86-64: no POPCNT, no SSE4), Nehalem (POPCNT and SSE4.2, no
# AVX) and Haswell (AVX2 and BMI2: the fast search runs there). Each must end
# exactly as the native match, with the same lines and the same replay bytes.
# SANITIZED is ON when the tool was built with the sanitizers, which qemu-user
# cannot run: the check is then skipped (exit 77).
set -euo pipefail

readonly SKIP=77
readonly LIMIT=120 # seconds for one match; an emulated one takes a few
readonly MATCHES=("OldAI TeikeiAI 7" "OldAI random 7" "ChainAI OldAI 7")
readonly CPUS=(qemu64 Nehalem Haswell)

tool="$1"
sanitized="$2"

if [[ "$sanitized" == ON ]]; then
  echo "skipped: qemu-user cannot run a program built with AddressSanitizer;"
  echo "scripts/test.sh runs this check on a Release build"
  exit "$SKIP"
fi
if ! command -v qemu-x86_64 >/dev/null; then
  echo "qemu-x86_64 is missing: install qemu-user (bash scripts/setup.sh)"
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# play NAME P1 P2 SEED [COMMAND PREFIX...]: NAME.txt gets the printed lines
# but the replay path, NAME.rep the replay.
play() {
  local name="$1" p1="$2" p2="$3" seed="$4"
  shift 4
  local start=$SECONDS status=0
  timeout "$LIMIT" "$@" "$tool" --p1 "$p1" --p2 "$p2" --seed "$seed" \
    --out "$work/$name.rep" >"$work/$name.out" 2>"$work/$name.err" || status=$?
  if ((status == 124)); then
    echo "$name: did not finish within $LIMIT s"
    return 1
  elif ((status != 0)); then
    echo "$name: failed with exit status $status"
    cat "$work/$name.err"
    return 1
  fi
  grep -v '^replay: ' "$work/$name.out" >"$work/$name.txt"
  echo "$name: $(grep '^result: ' "$work/$name.txt"), $((SECONDS - start)) s"
}

failed=0
for match in "${MATCHES[@]}"; do
  read -r p1 p2 seed <<<"$match"
  stem="${p1}_vs_${p2}_$seed"
  play "$stem.native" "$p1" "$p2" "$seed" || { failed=1; continue; }
  variants=("portable env TAMADROP_CPU=baseline")
  for cpu in "${CPUS[@]}"; do variants+=("$cpu qemu-x86_64 -cpu $cpu"); done
  for variant in "${variants[@]}"; do
    read -r -a words <<<"$variant"
    name="$stem.${words[0]}"
    play "$name" "$p1" "$p2" "$seed" "${words[@]:1}" || { failed=1; continue; }
    if ! diff "$work/$stem.native.txt" "$work/$name.txt" ||
      ! cmp "$work/$stem.native.rep" "$work/$name.rep"; then
      echo "$name: the match ends otherwise than natively"
      failed=1
    fi
  done
done
exit "$failed"
