#!/usr/bin/env bash
# The program's and the setup program's icons as Windows (Wine) hands them
# out (icon_probe): for each side, the image Windows picks is of that side,
# not another one to scale, and loaded its alpha (which an image of 4 bits
# with a mask has none of) fills its square as the drawing fills its own:
# its card, from column 1 to 30 and row 5 to 26 of the 32, at least half
# opaque within a pixel of that box scaled to the side. The 256 is a PNG,
# which Windows' own decoder reads here.
# Usage: icon_probe_test.sh PROBE.exe PROGRAM.exe SETUP.exe EMULATOR...
set -euo pipefail
probe=$1 program=$2 setup=$3
shift 3
fail() { echo "icon_probe_test: $*" >&2; exit 1; }
sides=(16 20 24 32 40 48 64 256)
for exe in "$program" "$setup"; do
  lines=$("$@" "$probe" "$exe" "${sides[@]}" | tr -d '\r') || fail "$(basename "$exe"): the probe failed"
  for side in "${sides[@]}"; do
    line=$(grep "^$side: " <<<"$lines") || fail "$(basename "$exe"): no line for $side"
    grep -q "^$side: picked ${side}x$side, loaded ${side}x$side 32 bits, box " <<<"$line" ||
      fail "$(basename "$exe"): $line"
    read -r left top right bottom <<<"${line##*box }"
    awk -v s="$side" -v l="$left" -v t="$top" -v r="$right" -v b="$bottom" 'BEGIN {
      k = s / 32
      d1 = l - 1 * k; d2 = t - 5 * k; d3 = (r + 1) - 31 * k; d4 = (b + 1) - 27 * k
      exit !(d1 * d1 <= 1 && d2 * d2 <= 1 && d3 * d3 <= 1 && d4 * d4 <= 1) }' ||
      fail "$(basename "$exe"): the $side's card covers $left, $top to $right, $bottom"
  done
  echo "icon_probe_test: $(basename "$exe"): ${sides[*]} each picked at its side, filling its square"
done
