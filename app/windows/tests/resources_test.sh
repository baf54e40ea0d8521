#!/usr/bin/env bash
# The Windows program as Explorer sees it: a GUI program (no console window
# opens with it), whose icon resource is the icon file made from the
# program's image and whose version resource names the product, its version,
# what it is and its licence.
# Usage: resources_test.sh PROGRAM.exe ICON.ico VERSION OBJDUMP
set -euo pipefail
program=$1 icon=$2 version=$3 objdump=$4
fail() { echo "resources_test: $*" >&2; exit 1; }

subsystem=$("$objdump" -p "$program" | grep '^Subsystem')
grep -Eq '^Subsystem[[:space:]]+00000002' <<<"$subsystem" || fail "not a GUI program: $subsystem"

# The icon resource holds the icon file's one image, after its 22-byte
# header and directory entry.
wrestool -x --raw -t3 "$program" | cmp -s - <(tail -c +23 "$icon") ||
  fail "the icon resource is not the image of $icon"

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
echo "resources_test: GUI program, icon and version $version"
