#!/usr/bin/env bash
# Installs the Debian packages that building and testing Tamadrop need.
# Quiet when everything is present; needs root only when something is missing.
set -euo pipefail

readonly PACKAGES=(
  g++
  cmake
  ninja-build
  pkg-config
  git
  clang-format
  clang
  libclang-rt-14-dev
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  libsdl2-dev
  libsdl2-image-dev
  libsdl2-mixer-dev
  libsdl2-ttf-dev
  libfontconfig-dev
  fonts-umeplus
  xvfb
  xdotool
  imagemagick
  libx11-dev
  python3
  qemu-user
  dpkg-dev
  file
  lintian
  desktop-file-utils
)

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
