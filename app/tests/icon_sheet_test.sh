#!/usr/bin/env bash
# The contact sheet in docs/ is the one the build draws from the icon's
# drawing today, pixel for pixel (scripts/icon_sheet.sh writes it).
# Usage: icon_sheet_test.sh IMAGE_DATA MAINICON.xpm docs/icons.png
set -euo pipefail
image_data=$1 drawing=$2 sheet=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$image_data" "$drawing" --sheet "$work/icons.png"
differing=$(compare -metric AE "$work/icons.png" "$sheet" null: 2>&1) || true
if [ "$differing" != 0 ]; then
  echo "icon_sheet_test: $sheet is not the sheet the build draws ($differing pixels differ, or another size):" \
       "run scripts/icon_sheet.sh" >&2
  exit 1
fi
echo "icon_sheet_test: $sheet is the sheet of $(identify -format %wx%h "$sheet") the build draws"
