#!/usr/bin/env bash
# Writes docs/icons.png, the contact sheet of the program icon's images at
# every size, as the build draws them from app/MAINICON.xpm (image_data of
# the default build, built first). The test icon_sheet fails while the
# sheet in docs/ is not what the build draws.
# Usage: scripts/icon_sheet.sh
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
[ -f build/CMakeCache.txt ] || cmake --preset default >/dev/null
cmake --build build --target image_data >/dev/null
build/platform/widgets/image_data app/MAINICON.xpm --sheet docs/icons.png
echo "docs/icons.png"
