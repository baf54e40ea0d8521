#!/usr/bin/env bash
# cmake --install into a fresh prefix: the program, a valid desktop entry
# that names the installed program and icon, the icons in the hicolor theme
# (a PNG in each size it has a folder for, the Windows icon's images made
# from the drawing MAINICON.xpm, and only those, whatever else the build
# tree's icon folder holds), the manual page and the AppStream metainfo; no
# RUNPATH in the program and no file that only a Debian package carries; in
# a release build, the program hardened as the Debian package's is
# (hardening_check.sh).
# Usage: install_test.sh CMAKE BUILD MAINICON.xpm ICON.ico BUILD_TYPE
set -u
cmake="$1" build="$2" drawing="$3" icon="$4" build_type="$5"
prefix=$(mktemp -d)
fail=0
check() { if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; fail=1; fi; }
want_pngs="16x16/apps/cpfcnpj.png 24x24/apps/cpfcnpj.png 32x32/apps/cpfcnpj.png 48x48/apps/cpfcnpj.png 64x64/apps/cpfcnpj.png 256x256/apps/cpfcnpj.png "
pngs() { (cd "$1" && find . -type f | sed 's|^\./||' | sort -n | tr '\n' ' '); }
check "the build tree's icon folder holds the icons the build makes, no other file" \
  '[ "$(pngs "$build/app/linux/hicolor")" = "$want_pngs" ]'
# An icon of a size the build does not make, as an older build's list left
# it in the build tree: it must not be installed.
stale="$build/app/linux/hicolor/20x20/apps/cpfcnpj.png"
made_stale=0
if [ ! -e "$stale" ]; then
  mkdir -p "$(dirname "$stale")" && cp "$drawing" "$stale" && made_stale=1
fi
trap 'rm -rf "$prefix"; ((made_stale)) && rm -rf "$build/app/linux/hicolor/20x20"' EXIT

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
# Each PNG of the size its folder names.
sized_as_folders() {
  local png
  for png in "$hicolor"/*x*/apps/cpfcnpj.png; do
    [ "$(identify -format %wx%h "$png")" = "$(basename "$(dirname "$(dirname "$png")")")" ] || return 1
  done
}
check "the PNG icons are 16, 24, 32, 48, 64 and 256 pixels, each in its folder, and no other" \
  '[ "$(pngs "$hicolor" | sed "s|scalable/apps/cpfcnpj.svg ||")" = "$want_pngs" ] && sized_as_folders'
# Pixel for pixel, transparency included (ImageMagick's compare).
same_pixels() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"; ((made_stale)) && rm -rf "$build/app/linux/hicolor/20x20"' EXIT
icotool -x -o "$work" "$icon"
# Each PNG the Windows icon's image of its size (icotool names them
# NAME_INDEX_WxHxBITS.png).
same_as_windows_icon() {
  local png side
  for png in "$hicolor"/*x*/apps/cpfcnpj.png; do
    side=$(identify -format %w "$png")
    same_pixels "$png" "$work"/*_"${side}x${side}x32.png" || return 1
  done
}
check "the 32 x 32 icon is the drawing, each one the Windows icon's image of its size" \
  'same_pixels "$hicolor/32x32/apps/cpfcnpj.png" "$drawing" && same_as_windows_icon'
check "the SVG icon is SVG" 'grep -q "<svg" "$prefix/share/icons/hicolor/scalable/apps/cpfcnpj.svg"'
action() { sed -n "/^\[Desktop Action cnpj-alfanumerico\]/,/^\[/s/^$1=//p" "$entry" | head -n 1; }
check "the desktop action for the alphanumeric CNPJ is listed" 'key Actions | grep -qx "cnpj-alfanumerico;"'
check "the action starts the installed program with --cnpj-alfanumerico" \
  '[ "$(action Exec)" = "cpfcnpj --cnpj-alfanumerico" ] && [ -x "$prefix/bin/$(action Exec | cut -d" " -f1)" ]'
check "the action is named CNPJ alfanumérico" '[ "$(action Name)" = "CNPJ alfanumérico" ]'
check "StartupWMClass is the window class the program sets" '[ "$(key StartupWMClass)" = cpfcnpj ]'
check "Name and Comment are Portuguese" '[ "$(key Name)" = "CPF e CNPJ" ] && key Comment | grep -q "dígitos verificadores"'
check "the manual page is compressed" 'gzip -t "$prefix/share/man/man1/cpfcnpj.1.gz"'
# A gzip header holds a flag byte (bit 3: a file name follows) and a time
# stamp: both empty, so that two checkouts build the same bytes.
check "the compressed manual page holds no file name and no time stamp" \
  '[ "$(od -An -tx1 -j3 -N5 "$prefix/share/man/man1/cpfcnpj.1.gz" | tr -d " ")" = 0000000000 ]'
check "the menu entry opens no terminal" '[ "$(key Terminal)" = false ]'
check "the action has its English name" '[ "$(action "Name\[en\]")" = "Alphanumeric CNPJ" ]'
check "the metainfo is in share/metainfo/" '[ -f "$prefix/share/metainfo/cpfcnpj.metainfo.xml" ]'
check "the program has no RUNPATH or RPATH" \
  '! readelf -d "$prefix/bin/cpfcnpj" | grep -Eq "\((RUNPATH|RPATH)\)"'
check "no Debian changelog, copyright file or lintian overrides" \
  '[ -z "$(find "$prefix" -name "changelog*" -o -name copyright -o -path "*lintian*")" ]'
exit $fail
