#!/usr/bin/env bash
# Builds the Release tree build/package, makes the Debian package from it with
# cpack and checks the package: lintian finds no error (its warnings are
# shown), the desktop entry is valid, and the programs unpacked from it into
# an empty folder work there: each answers --version, the game opens on its
# title menu, ends from it and makes the player's folder, and tamadrop-replay
# draws a golden replay with the packaged artwork, as a picture and as an
# animation. Exits non-zero when any check fails.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

readonly BUILD_DIR=build/package
readonly PROGRAMS=(tamadrop tamadrop-replay tamadrop-match tamadrop-server tamadrop-bot tamadrop-opponent
  tamadrop-tournament)
readonly GOLDEN_REPLAY="$root/tests/system/golden/OldAI_vs_TeikeiAI_7.rep"
readonly LIMIT=600  # seconds for cpack and lintian; the programs get less

fail() {
  echo "check_package: FAIL: $*" >&2
  exit 1
}

scratch="$(mktemp -d "${TMPDIR:-/tmp}/tamadrop-package.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

bash scripts/setup.sh

echo "-- Release build in $BUILD_DIR"
bash scripts/build.sh "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DTAMADROP_TESTS=OFF \
  -DTAMADROP_BENCHMARKS=OFF -DCMAKE_INSTALL_BINDIR=games
ninja -C "$BUILD_DIR" check_title_screen compare_screen

echo "-- cpack"
rm -f "$BUILD_DIR"/tamadrop_*.deb
if ! (cd "$BUILD_DIR" && timeout "$LIMIT" cpack -G DEB) >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log" >&2
  fail "cpack could not make the package"
fi
debs=("$BUILD_DIR"/tamadrop_*.deb)
[[ ${#debs[@]} == 1 && -f "${debs[0]}" ]] || fail "cpack made no tamadrop_*.deb, or several"
deb="${debs[0]}"
echo "$deb: $(du -k "$deb" | cut -f1) KiB"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
[[ "$depends" == *fonts-umeplus* ]] || fail "the package does not depend on fonts-umeplus"
[[ "$depends" == *libsdl2-2.0-0* ]] || fail "the libraries the programs need are not in Depends"
[[ "$depends" == *libwebpmux3* ]] || fail "the WebP animation library is not in Depends"

echo "-- lintian"
timeout "$LIMIT" lintian --fail-on error "$deb" || fail "lintian reports errors"

echo "-- unpacked package"
unpacked="$scratch/unpacked"
dpkg-deb -x "$deb" "$unpacked"
usr="$unpacked/usr"
games="$usr/games"
desktop-file-validate "$usr/share/applications/tamadrop.desktop" ||
  fail "the desktop entry is not valid"
for program in "${PROGRAMS[@]}"; do
  [[ -x "$games/$program" ]] || fail "no program usr/games/$program"
  [[ -f "$usr/share/man/man6/$program.6.gz" ]] || fail "no manual page for $program"
done
diff -r --exclude=icons data "$usr/share/tamadrop/data" ||
  fail "usr/share/tamadrop/data is not the artwork of data/"
diff -r data/icons "$usr/share/icons/hicolor" ||
  fail "usr/share/icons/hicolor does not hold the icons of data/icons"

version="$(dpkg-deb -f "$deb" Version)"
for program in "${PROGRAMS[@]}"; do
  answer="$(timeout 10 "$games/$program" --version)" ||
    fail "$program --version failed"
  [[ "$answer" == *"${version%-*}"* ]] || fail "$program --version says '$answer', not ${version%-*}"
done
echo "each program answers --version with ${version%-*}"

bash tests/system/package/installed_game.sh "$games/tamadrop" "$root" \
  "$root/$BUILD_DIR/check_title_screen" "$root/$BUILD_DIR/compare_screen"

# From a folder without data/, the replay tool draws with the packaged artwork
# what it draws with the source tree's.
nowhere="$scratch/nowhere"
mkdir "$nowhere"
render() {
  (cd "$nowhere" && timeout 60 "$games/tamadrop-replay" render "$GOLDEN_REPLAY" "$@")
}
render --out "$scratch/packaged.png" || fail "tamadrop-replay cannot render with the packaged artwork"
[[ "$(identify -format '%wx%h' "$scratch/packaged.png")" == 640x480 ]] ||
  fail "the rendered picture is not 640x480"
render --data "$root/data" --out "$scratch/source.png" || fail "tamadrop-replay cannot render"
cmp -s "$scratch/packaged.png" "$scratch/source.png" ||
  fail "the picture drawn with the packaged artwork differs from the source tree's"
# One frame for each position of the match: every turn of this one changes
# the screen.
render --animate "$scratch/match.webp" || fail "tamadrop-replay cannot draw an animation"
turns="$("$games/tamadrop-replay" info "$GOLDEN_REPLAY" | sed -n 's/^turns: //p')"
frames="$(identify -format '%n %wx%h\n' "$scratch/match.webp" | head -n 1)"
[[ "$frames" == "$((turns + 1)) 640x480" ]] ||
  fail "the animation has '$frames' frames and size, not $((turns + 1)) of 640x480"
# Drawing the same does not prove that the packaged artwork was read: without
# its background the tool must fail instead of finding another copy.
rm "$usr/share/tamadrop/data/back.png"
if render --out "$scratch/without.png" 2>/dev/null; then
  fail "tamadrop-replay took its artwork from elsewhere than the package"
fi
echo "tamadrop-replay draws with the packaged artwork"

echo "check_package: PASSED"
