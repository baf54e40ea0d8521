#!/usr/bin/env bash
# The Windows program as Explorer sees it: a GUI program (no console window
# opens with it), whose icon resource is the icon file made from the
# program's image, with an image of each size Windows asks for in 32 bits
# with alpha (the 256 as PNG), as is the setup program's; whose resources are
# all labelled Brazilian Portuguese; whose version resource names the product, its version,
# what it is and its licence; and whose application manifest names Windows
# 10 and 11 and the DPI awareness Qt sets, and nothing else.
# Usage: resources_test.sh PROGRAM.exe ICON.ico VERSION OBJDUMP SETUP.exe
set -euo pipefail
program=$1 icon=$2 version=$3 objdump=$4 setup=$5
fail() { echo "resources_test: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

subsystem=$("$objdump" -p "$program" | grep '^Subsystem')
grep -Eq '^Subsystem[[:space:]]+00000002' <<<"$subsystem" || fail "not a GUI program: $subsystem"

# The icon file's sizes; the program's and the setup program's icon
# resources, written out as icon files, have the same images, pixel for
# pixel.
sizes() { icotool -l "$1" | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\) .*/\1x\2/p' | sort -n | tr '\n' ' '; }
want_sizes="16x16 20x20 24x24 32x32 40x40 48x48 64x64 256x256 "
[ "$(sizes "$icon")" = "$want_sizes" ] || fail "the icon file's sizes: $(sizes "$icon")"
# (icotool names the images it writes out after the file they come from.)
mkdir "$work/file"
icotool -x -o "$work/file" "$icon"
for exe in "$program" "$setup"; do
  name=$(basename "$exe" .exe)
  mkdir "$work/$name" "$work/$name-images"
  wrestool -x -t14 "$exe" > "$work/$name/$(basename "$icon")"
  [ "$(sizes "$work/$name/$(basename "$icon")")" = "$want_sizes" ] ||
    fail "$name's icon sizes: $(sizes "$work/$name/$(basename "$icon")")"
  icotool -x -o "$work/$name-images" "$work/$name/$(basename "$icon")"
  for png in "$work/file"/*.png; do
    [ "$(compare -metric AE "$png" "$work/$name-images/$(basename "$png")" null: 2>&1)" = 0 ] ||
      fail "$name's icon image $(basename "$png") is not the icon file's"
  done
  # Each image resource as Windows reads it: 32 bits a pixel with alpha, as
  # a bitmap, the 256 alone as PNG (a PNG's header, its width and height).
  forms=$(for n in $(wrestool -l -t3 "$exe" | sed -n 's/.*--name=\([0-9]*\) .*/\1/p'); do
    wrestool -x --raw -t3 -n"$n" "$exe" | python3 -c '
import struct, sys
data = sys.stdin.buffer.read()
if data[:8] == b"\x89PNG\r\n\x1a\n":
    print("png %dx%d" % struct.unpack(">II", data[16:24]))
else:
    size, width, height, planes, bits = struct.unpack("<IiiHH", data[:16])
    print("bitmap %dx%d %d" % (width, height // 2, bits))'
  done | sort -k2,2n | tr '\n' ' ')
  want_forms="bitmap 16x16 32 bitmap 20x20 32 bitmap 24x24 32 bitmap 32x32 32 bitmap 40x40 32 bitmap 48x48 32 bitmap 64x64 32 png 256x256 "
  [ "$forms" = "$want_forms" ] || fail "$name's icon images: $forms
want: $want_forms"
done

# Every resource of the program is labelled Brazilian Portuguese (1046,
# 0x0416), which Explorer shows its version strings under.
languages=$(wrestool -l "$program" | sed -n 's/.*--language=\([0-9]*\) .*/\1/p' | sort -u | tr '\n' ' ')
[ "$languages" = "1046 " ] || fail "the program's resources are in the languages $languages, want 1046"

# The application manifest, resource 1 of type 24: its elements and their
# values, each one.
manifest=$(wrestool -x --raw -t24 -n1 "$program" | python3 -c '
import sys, xml.etree.ElementTree as tree
for e in tree.fromstring(sys.stdin.buffer.read()).iter():
    name = e.tag.split("}")[-1]
    print(name, *(f"{k}={v}" for k, v in sorted(e.attrib.items()) if k != "xmlns"), (e.text or "").strip())
' | sed 's/ *$//') || fail "no application manifest"
want_manifest="assembly manifestVersion=1.0
assemblyIdentity name=cpfcnpj processorArchitecture=amd64 type=win32 version=$version.0
compatibility
application
supportedOS Id={8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}
application
windowsSettings
dpiAware true/pm
dpiAwareness PerMonitorV2"
[ "$manifest" = "$want_manifest" ] || fail "the manifest reads:
$manifest
want:
$want_manifest"

# The version resource's strings as NAME=VALUE lines: in each String block
# the name, as UTF-16 ending in a zero, zeros to align, then the value.
strings=$(wrestool -x --raw -t16 "$program" | python3 -c '
import re, sys
text = sys.stdin.buffer.read().decode("utf-16-le", "replace")
for name, value in re.findall(r"([A-Za-z]+)\x00+([^\x00]+)\x00", text):
    print(f"{name}={value}")')
# Each name's exact value, not a string that merely holds the wanted text
# (the description begins with the product's name).
check_value() {
  local got
  got=$(grep -m1 "^$1=" <<<"$strings" | cut -d= -f2-)
  [ "$got" = "$2" ] || fail "the version resource's $1 is \"$got\", want \"$2\""
}
check_value ProductName "CPF e CNPJ"
check_value ProductVersion "$version"
check_value FileVersion "$version"
check_value FileDescription "CPF e CNPJ: formata e confere números de CPF e CNPJ"
check_value LegalCopyright "Copyright (c) 2026 the cpfcnpj developers. MIT License."
echo "resources_test: GUI program, icon of ${want_sizes% } in 32 bits (256 as PNG) in the program and the setup program, resources in 1046, version $version, manifest"
