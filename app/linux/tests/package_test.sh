#!/usr/bin/env bash
# The Debian package as Debian builds it: dpkg-buildpackage on a copy of the
# source, with no display. lintian finds no error or warning; the program is
# hardened and has no RUNPATH; the package carries the metainfo, depends on
# the Qt libraries it links and recommends the Wayland platform; a second
# build, in another folder from a copy with fresh time stamps, gives the same
# bytes.
set -u
source="$1" version="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() { if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; fail=1; fi; }

# The source as a release holds it: the files git knows of (or, outside a
# git checkout, everything but build trees), not what a build left behind.
sources() {
  if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$source" ls-files -z --cached --others --exclude-standard
  else
    (cd "$source" && find . -path ./.git -prune -o -path './build*' -prune -o -path './obj-*' -prune \
       -o ! -type d -print0)
  fi
}
# copy DIR TAR-OPTION...: the source into DIR/cpfcnpj-<version>.
copy() {
  local dir="$1/cpfcnpj-$version"; shift
  mkdir -p "$dir"
  sources | (cd "$source" && xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
     tar --null -T - -cf -) | tar -C "$dir" "$@" -xf - || return 1
}
copy "$work/first" || { echo "FAIL copying the source"; exit 1; }
copy "$work/second" --touch || { echo "FAIL copying the source"; exit 1; }

# build DIR OPTION...: dpkg-buildpackage there, its log in DIR/build.log.
build() {
  local dir="$1"; shift
  (cd "$dir/cpfcnpj-$version" &&
     env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM dpkg-buildpackage -us -uc -j4 "$@") \
    >"$dir/build.log" 2>&1 || { echo "FAIL dpkg-buildpackage $*:"; tail -n 40 "$dir/build.log"; exit 1; }
}
build "$work/first"        # source and binary packages
build "$work/second" -b    # binary packages only

deb="$work/first/cpfcnpj_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb"
check "built $(basename "$deb")" '[ -f "$deb" ]' || exit 1

for first in "$work"/first/*.deb; do
  name=$(basename "$first")
  check "$name is byte-identical on a rebuild ($(sha256sum <"$first" | cut -c1-16))" \
    'cmp -s "$first" "$work/second/$name"'
done

echo "lintian --pedantic --display-info on the source and binary packages:"
lintian --pedantic --display-info --fail-on error,warning "$work"/first/*.changes
status=$?
check "lintian finds no error or warning" '[ "$status" -eq 0 ]'

depends=$(dpkg-deb -f "$deb" Depends) recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
check "the version is the project's" '[ "$(dpkg-deb -f "$deb" Version)" = "$version" ]'
check "it depends on libqt6widgets6" '[[ "$depends" == *libqt6widgets6* ]]'
check "it recommends qt6-wayland" '[[ "$recommends" == *qt6-wayland* ]]'

tree="$work/tree"
dpkg-deb -x "$deb" "$tree"
check "/usr/bin/cpfcnpj is in it" '[ -x "$tree/usr/bin/cpfcnpj" ]'
check "the metainfo is in it" '[ -f "$tree/usr/share/metainfo/cpfcnpj.metainfo.xml" ]'
check "its desktop entry starts the alphanumeric CNPJ as an action" \
  'grep -qx "Exec=cpfcnpj --cnpj-alfanumerico" "$tree/usr/share/applications/cpfcnpj.desktop"'
check "the copyright file is Expat" 'grep -q "^License: Expat" "$tree/usr/share/doc/cpfcnpj/copyright"'
check "the Debian changelog is in it" '[ -f "$tree/usr/share/doc/cpfcnpj/changelog.gz" ]'
"$(dirname "$0")/hardening_check.sh" "$tree/usr/bin/cpfcnpj"
status=$?
check "hardening-check passes" '[ "$status" -eq 0 ]'
check "the program has no RUNPATH or RPATH" \
  '! readelf -d "$tree/usr/bin/cpfcnpj" | grep -Eq "\((RUNPATH|RPATH)\)"'
exit $fail
