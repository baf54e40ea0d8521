#!/usr/bin/env bash
# Installs the Debian packages of the groups named (those that are missing):
#   run    building and running the program (run.sh);
#   tests  the unit, window and sanitizer tests, the benchmarks, the fuzzers;
#   e2e    the end-to-end tests (X and Wayland) and the package checks;
#   windows  the Windows program: the cross compiler, Qt's Debian source
#          package tools, Wine with its fonts, NSIS, wixl, osslsigncode, and
#          what its tests under Wine run (a PKCS#11 token in software and
#          OpenSC's tools among them).
# With no group it installs them all. As root it runs apt-get; otherwise
# through sudo; with neither it names the packages in one line and fails.
# Usage: scripts/setup.sh [run] [tests] [e2e] [windows]
set -euo pipefail

RUN_PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev libfontconfig-dev fonts-dejavu-core
  qt6-translations-l10n qt6-wayland
)
TEST_PACKAGES=(
  libgtest-dev libbenchmark-dev
  # The default clang, its sanitizer and libFuzzer runtimes (libclang-rt-dev
  # pulls in those of that clang's version) and its tools.
  clang libclang-rt-dev llvm
  python3-xlib time valgrind
)
E2E_PACKAGES=(
  xvfb openbox xfwm4 xdotool wmctrl x11-utils imagemagick
  dbus python3-pyatspi at-spi2-core weston xclip x11-xkb-utils x11-xserver-utils python3-xlib
  desktop-file-utils dpkg-dev lintian
  appstream appstream-compose librsvg2-common build-essential debhelper devscripts
)

WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix ninja-build dpkg-dev patch perl wine wine64 fonts-wine nsis icoutils
  locales python3 python3-pyatspi python3-xlib xvfb openbox xdotool wmctrl x11-utils xclip imagemagick
  wixl msitools osslsigncode openssl softhsm2 libengine-pkcs11-openssl opensc
)

(($#)) || set -- run tests e2e windows
wanted=()
for group in "$@"; do
  case "$group" in
    run) wanted+=("${RUN_PACKAGES[@]}") ;;
    tests) wanted+=("${TEST_PACKAGES[@]}") ;;
    e2e) wanted+=("${E2E_PACKAGES[@]}") ;;
    windows) wanted+=("${WINDOWS_PACKAGES[@]}") ;;
    *) echo "setup.sh: no package group '$group' (the groups: run, tests, e2e, windows)" >&2; exit 2 ;;
  esac
done

# One dpkg-query for all: it prints the packages it knows; the installed
# ones are left out of the list.
installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${wanted[@]}" 2>/dev/null |
            awk '$2 == "installed" { print $1 }' || true)
# Each package once, in the order first named: the groups share some.
missing=()
declare -A seen=()
for package in "${wanted[@]}"; do
  [ -n "${seen[$package]:-}" ] && continue
  seen[$package]=1
  grep -qx "$package" <<<"$installed" || missing+=("$package")
done
((${#missing[@]})) || exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "setup.sh: not root and no sudo; install these Debian packages first: ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi
echo "Installing ${#missing[@]} Debian packages: ${missing[*]}"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { "${sudo[@]}" apt-get update &&
       "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
         apt-get install -y --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "setup.sh: apt-get failed (its output above)" >&2
  exit 1
fi
