#!/usr/bin/env bash
# Usage: scripts/setup.sh [play]
# Installs the Debian packages that building and testing Tamadrop need; with
# "play", only those that building and playing the game need, so that the
# play command brings no test tools and no services (a load balancer, a
# metrics database) onto a player's machine.
# Quiet when everything is present; needs root only when something is missing.
set -euo pipefail

# The game and its tools: compiler, build system, the kit's libraries and the
# font it prefers.
readonly PLAY_PACKAGES=(
  g++
  cmake
  ninja-build
  pkg-config
  libsdl2-dev
  libsdl2-image-dev
  libsdl2-mixer-dev
  libsdl2-ttf-dev
  libfontconfig-dev
  libc-ares-dev  # resolves the match server's name without holding the frame
  fonts-umeplus
)

# Everything the test command runs besides: the format check, unit tests,
# benchmarks, fuzzers, window tests, the package check and the hosting tests.
readonly TEST_PACKAGES=(
  git
  clang-format
  clang
  libclang-rt-14-dev
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  libwebp-dev  # tamadrop-replay's animations; for playing, libsdl2-image-dev brings it
  xvfb
  xdotool
  procps  # pgrep, for the window and cluster tests
  imagemagick
  libx11-dev
  python3
  prometheus
  haproxy
  systemd
  qemu-user
  bubblewrap  # outside opponents' --sandbox
  dpkg-dev
  file
  lintian
  desktop-file-utils
  munge  # a one-node Slurm cluster for the deploy/slurm test
  slurmctld
  slurmd
  slurm-client
  chromium  # shows tamadrop-tournament's report page headless
)

case "${1:-}" in
  play) PACKAGES=("${PLAY_PACKAGES[@]}") ;;
  "") PACKAGES=("${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  *)
    echo "usage: $0 [play]" >&2
    exit 2
    ;;
esac

is_installed() {
  [[ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" == "install ok installed" ]]
}

missing=()
for package in "${PACKAGES[@]}"; do
  is_installed "$package" || missing+=("$package")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

if ((EUID != 0)); then
  echo "setup: missing packages: ${missing[*]}" >&2
  echo "setup: run as root, or install them with: apt-get install ${missing[*]}" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
