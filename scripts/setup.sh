#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (those that are
# missing), then configures and builds the default preset into build/.
# Used by run.sh and test.sh.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

PACKAGES=(
  cmake g++ make pkg-config
  libgtest-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev fonts-dejavu-core
  clang libclang-rt-14-dev
  xvfb openbox xdotool wmctrl x11-utils imagemagick
  dbus python3-pyatspi at-spi2-core
  python3-xlib xclip
  qt6-translations-l10n desktop-file-utils dpkg-dev lintian
)

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  "${sudo[@]}" apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

cd "$ROOT"
cmake --preset default
cmake --build --preset default -j"$(nproc)"
