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

strings=$(wrestool -x --raw -t16 "$program" |
          python3 -c 'import sys; print(sys.stdin.buffer.read().decode("utf-16-le", "replace"))' |
          tr '\0' '\n')
for want in "ProductName" "CPF e CNPJ" "ProductVersion" "FileVersion" "$version" \
            "FileDescription" "CPF e CNPJ: formata e confere números de CPF e CNPJ" \
            "LegalCopyright" "Copyright (c) 2026 the cpfcnpj developers. MIT License."; do
  grep -qF -- "$want" <<<"$strings" || fail "the version resource lacks \"$want\""
done
echo "resources_test: GUI program, icon and version $version"
