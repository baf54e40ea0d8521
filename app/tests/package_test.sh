#!/usr/bin/env bash
# CPack builds the Debian package from the install rules; lintian finds no
# error in it, and it depends on the Qt libraries the program links.
set -u
build="$1"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null || { echo "FAIL cpack"; exit 1; }
deb=$(ls "$out"/cpfcnpj_*.deb)
echo "built $(basename "$deb")"
fail=0
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
[[ "$depends" == *libqt6widgets6* ]] || { echo "FAIL no dependency on libqt6widgets6"; fail=1; }
dpkg-deb -c "$deb" | grep -q './usr/bin/cpfcnpj$' || { echo "FAIL /usr/bin/cpfcnpj missing"; fail=1; }
lintian --fail-on error "$deb" || { echo "FAIL lintian"; fail=1; }
exit $fail
