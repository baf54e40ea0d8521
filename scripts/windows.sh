#!/usr/bin/env bash
# Builds the Windows program and its setup program, and runs its tests under
# Wine: installs what is missing, builds Qt and GoogleTest for Windows once
# (scripts/windows/deps.sh, kept in ~/.cache/cpfcnpj/), then the windows
# preset into build-windows/. The setup program is
# build-windows/app/windows/cpfcnpj-VERSION-setup.exe, the MSI package and
# the portable zip beside it. They are signed with the publisher's
# certificate where CPFCNPJ_SIGN_PKCS12 or CPFCNPJ_SIGN_PKCS11_MODULE (and
# the other CPFCNPJ_SIGN_* variables, docs/windows.md) name one.
# Usage: scripts/windows.sh [--no-tests]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tests=1
case "${1:-}" in
  --no-tests) tests=0 ;;
  "") ;;
  *) echo "usage: scripts/windows.sh [--no-tests]" >&2; exit 2 ;;
esac
"$ROOT/scripts/setup.sh" run windows
"$ROOT/scripts/windows/deps.sh" >/dev/null
# The signing settings, files named from where the script was started.
sign=()
for name in PKCS12 PASSWORD_FILE TIMESTAMP_URL TIMESTAMP_TIMEOUT PKCS11_MODULE PKCS11_KEY PKCS11_CERT; do
  variable=CPFCNPJ_SIGN_$name
  value=${!variable:-}
  case "$name:$value" in
    PKCS11_KEY:* | TIMESTAMP_*:* | *: | *:/* | *:pkcs11:*) ;;
    *) value=$PWD/$value ;;
  esac
  sign+=("-D$variable=$value")
done
cd "$ROOT"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
# CMake reads a tree's toolchain file as named at its first configure: a
# tree first configured with another one is configured afresh.
fresh=()
cache="$ROOT/build-windows/CMakeCache.txt"
if [ -f "$cache" ] &&
   ! grep -qxF "CMAKE_TOOLCHAIN_FILE:FILEPATH=$ROOT/scripts/windows/cross-build.cmake" "$cache"; then
  fresh=(--fresh)
fi
cmake --preset windows "${fresh[@]}" "${sign[@]}"
python3 "$ROOT/app/windows/sign.py" --settings "$ROOT/build-windows/app/windows/signing.json" --check
cmake --build --preset windows -j"$jobs"
if ((tests)); then
  ctest --preset windows -j"$jobs"
fi
echo "The setup program: $(ls "$ROOT"/build-windows/app/windows/cpfcnpj-*-setup.exe)"
echo "The MSI package: $(ls "$ROOT"/build-windows/app/windows/cpfcnpj-*-x64.msi)"
