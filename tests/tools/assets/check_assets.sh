#!/usr/bin/env bash
# Usage: check_assets.sh REPO_ROOT
# Fails when the artwork, sounds and application icons in data/ differ from a
# fresh run of tools/assets/make_assets.py, or when one of them has the wrong
# size or format.
set -euo pipefail

root="$1"
fresh="$(mktemp -d)"
trap 'rm -rf "$fresh"' EXIT

failures=0
fail() {
  echo "check_assets: $*" >&2
  failures=$((failures + 1))
}

# Prints the unsigned integer of COUNT bytes at OFFSET of FILE; ENDIAN is
# "big" or "little".
read_uint() {
  local file="$1" offset="$2" count="$3" endian="$4" value=0 byte
  local -a bytes
  read -r -a bytes < <(od -An -v -tu1 -j "$offset" -N "$count" "$file" | tr '\n' ' ')
  if [[ "$endian" == little ]]; then
    for ((i = ${#bytes[@]} - 1; i >= 0; i--)); do value=$((value * 256 + bytes[i])); done
  else
    for byte in "${bytes[@]}"; do value=$((value * 256 + byte)); done
  fi
  echo "$value"
}

read_text() {
  dd if="$1" bs=1 skip="$2" count="$3" status=none
}

# name, width, height
readonly PNG_SIZES=(
  "back.png 640 480"
  "frame.png 640 480"
  "zeru.png 210 30"
  "ojama.png 168 24"
  "win.png 180 120"
  "lose.png 180 120"
  "icons/16x16/apps/tamadrop.png 16 16"
  "icons/32x32/apps/tamadrop.png 32 32"
  "icons/48x48/apps/tamadrop.png 48 48"
  "icons/64x64/apps/tamadrop.png 64 64"
  "icons/128x128/apps/tamadrop.png 128 128"
  "icons/256x256/apps/tamadrop.png 256 256"
)
readonly WAVS=(move.wav rotate.wav notice.wav drop.wav match.wav win.wav lose.wav draw.wav)
readonly MAX_WAV_MS=1500

python3 "$root/tools/assets/make_assets.py" --out "$fresh"

while IFS= read -r -d '' file; do
  name="${file#"$fresh"/}"
  cmp -s "$file" "$root/data/$name" ||
    fail "data/$name differs from what tools/assets/make_assets.py makes (run it and commit data/)"
done < <(find "$fresh" -type f -print0)

for entry in "${PNG_SIZES[@]}"; do
  read -r name width height <<<"$entry"
  file="$root/data/$name"
  if [[ ! -f "$file" ]]; then
    fail "data/$name is missing"
    continue
  fi
  if [[ "$(read_text "$file" 1 3)" != PNG || "$(read_text "$file" 12 4)" != IHDR ]]; then
    fail "data/$name is not a PNG image"
    continue
  fi
  actual="$(read_uint "$file" 16 4 big)x$(read_uint "$file" 20 4 big)"
  [[ "$actual" == "${width}x${height}" ]] || fail "data/$name is $actual, expected ${width}x${height}"
done

for name in "${WAVS[@]}"; do
  file="$root/data/$name"
  if [[ ! -f "$file" ]]; then
    fail "data/$name is missing"
    continue
  fi
  if [[ "$(read_text "$file" 0 4)" != RIFF || "$(read_text "$file" 8 4)" != WAVE ||
    "$(read_text "$file" 36 4)" != data ]]; then
    fail "data/$name is not a plain WAV file"
    continue
  fi
  format="$(read_uint "$file" 20 2 little)"
  channels="$(read_uint "$file" 22 2 little)"
  rate="$(read_uint "$file" 24 4 little)"
  bits="$(read_uint "$file" 34 2 little)"
  data_bytes="$(read_uint "$file" 40 4 little)"
  if ((format != 1 || channels != 1 || bits != 16 || rate == 0)); then
    fail "data/$name is not 16-bit mono PCM (format $format, $channels channels, $bits bits, $rate Hz)"
    continue
  fi
  ms=$((data_bytes * 1000 / (rate * 2)))
  ((ms < MAX_WAV_MS)) || fail "data/$name lasts $ms ms, more than $MAX_WAV_MS ms"
done

if ((failures > 0)); then
  exit 1
fi
echo "check_assets: data/ matches tools/assets/make_assets.py"
