#!/usr/bin/env bash
# The Windows program as Explorer sees it: a GUI program (no console window
# opens with it), whose icon resource is the icon file made from the
# program's image, with an image of each size Windows asks for, as is the
# setup program's; whose version resource names the product, its version,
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
# resources, written out as icon files, have the same images.
sizes() { icotool -l "$1" | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\) .*/\1x\2/p' | sort -n | tr '\n' ' '; }
want_sizes="16x16 20x20 24x24 32x32 40x40 48x48 64x64 256x256 "
[ "$(sizes "$icon")" = "$want_sizes" ] || fail "the icon file's sizes: $(sizes "$icon")"
# (icotool names the images it writes out after the file they come from.)
mkdir "$work/file" "$work/program" "$work/program-images"
icotool -x -o "$work/file" "$icon"
wrestool -x -t14 "$program" > "$work/program/$(basename "$icon")"
icotool -x -o "$work/program-images" "$work/program/$(basename "$icon")"
diff -r "$work/file" "$work/program-images" >/dev/null || fail "the icon resource is not the images of $icon"
wrestool -x -t14 "$setup" > "$work/setup.ico"
[ "$(sizes "$work/setup.ico")" = "$want_sizes" ] || fail "the setup program's icon sizes: $(sizes "$work/setup.ico")"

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
echo "resources_test: GUI program, icon of ${want_sizes% }, version $version, manifest"
