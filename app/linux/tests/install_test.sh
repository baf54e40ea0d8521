#!/usr/bin/env bash
# cmake --install into a fresh prefix: the program, a valid desktop entry
# that names the installed program and icon, the icons in the hicolor theme
# (a PNG in each size it has a folder for, from the drawing MAINICON.xpm),
# the manual page and the AppStream metainfo; no RUNPATH in the program and
# no file that only a Debian package carries; in a release build, the
# program hardened as the Debian package's is (hardening_check.sh).
# Usage: install_test.sh CMAKE BUILD MAINICON.xpm BUILD_TYPE
set -u
cmake="$1" build="$2" drawing="$3" build_type="$4"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail=0
check() { if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; fail=1; fi; }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL cmake --install"; exit 1; }
entry="$prefix/share/applications/cpfcnpj.desktop"
key() { sed -n "s/^$1=//p" "$entry" | head -n 1; }

check "the program is in bin/" '[ -x "$prefix/bin/cpfcnpj" ]'
case "$build_type" in
  Release | RelWithDebInfo | MinSizeRel)
    check "the program passes hardening-check" '"$(dirname "$0")/hardening_check.sh" "$prefix/bin/cpfcnpj"' ;;
  *) echo "--   a $build_type build: no hardening asked for" ;;
esac
check "the desktop entry passes desktop-file-validate" 'desktop-file-validate "$entry"'
check "Exec names the installed program" '[ -x "$prefix/bin/$(key Exec)" ]'
check "Icon names the installed icons" \
  '[ -f "$prefix/share/icons/hicolor/32x32/apps/$(key Icon).png" ] && [ -f "$prefix/share/icons/hicolor/scalable/apps/$(key Icon).svg" ]'
hicolor="$prefix/share/icons/hicolor"
pngs() { (cd "$hicolor" && ls -d *x*/apps/cpfcnpj.png | sort -n | tr '\n' ' '); }
# Each PNG of the size its folder names.
sized_as_folders() {
  local png
  for png in "$hicolor"/*x*/apps/cpfcnpj.png; do
    [ "$(identify -format %wx%h "$png")" = "$(basename "$(dirname "$(dirname "$png")")")" ] || return 1
  done
}
check "the PNG icons are 16, 24, 32, 48, 64 and 256 pixels, each in its folder" \
  '[ "$(pngs)" = "16x16/apps/cpfcnpj.png 24x24/apps/cpfcnpj.png 32x32/apps/cpfcnpj.png 48x48/apps/cpfcnpj.png 64x64/apps/cpfcnpj.png 256x256/apps/cpfcnpj.png " ] && sized_as_folders'
# Pixel for pixel (ImageMagick's compare; -sample enlarges with no smoothing).
same_pixels() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT
convert "$drawing" -sample 200% "$work/64.png" && convert "$drawing" -sample 800% "$work/256.png"
check "the 32 x 32 icon is the drawing, the 64 and the 256 it 2 and 8 times over" \
  'same_pixels "$hicolor/32x32/apps/cpfcnpj.png" "$drawing" &&
   same_pixels "$hicolor/64x64/apps/cpfcnpj.png" "$work/64.png" &&
   same_pixels "$hicolor/256x256/apps/cpfcnpj.png" "$work/256.png"'
check "the SVG icon is SVG" 'grep -q "<svg" "$prefix/share/icons/hicolor/scalable/apps/cpfcnpj.svg"'
action() { sed -n "/^\[Desktop Action cnpj-alfanumerico\]/,/^\[/s/^$1=//p" "$entry" | head -n 1; }
check "the desktop action for the alphanumeric CNPJ is listed" 'key Actions | grep -qx "cnpj-alfanumerico;"'
check "the action starts the installed program with --cnpj-alfanumerico" \
  '[ "$(action Exec)" = "cpfcnpj --cnpj-alfanumerico" ] && [ -x "$prefix/bin/$(action Exec | cut -d" " -f1)" ]'
check "the action is named CNPJ alfanumérico" '[ "$(action Name)" = "CNPJ alfanumérico" ]'
check "StartupWMClass is the window class the program sets" '[ "$(key StartupWMClass)" = cpfcnpj ]'
check "Name and Comment are Portuguese" '[ "$(key Name)" = "CPF e CNPJ" ] && key Comment | grep -q "dígitos verificadores"'
check "the manual page is compressed" 'gzip -t "$prefix/share/man/man1/cpfcnpj.1.gz"'
check "the metainfo is in share/metainfo/" '[ -f "$prefix/share/metainfo/cpfcnpj.metainfo.xml" ]'
check "the program has no RUNPATH or RPATH" \
  '! readelf -d "$prefix/bin/cpfcnpj" | grep -Eq "\((RUNPATH|RPATH)\)"'
check "no Debian changelog, copyright file or lintian overrides" \
  '[ -z "$(find "$prefix" -name "changelog*" -o -name copyright -o -path "*lintian*")" ]'
exit $fail
