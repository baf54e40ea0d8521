#!/usr/bin/env bash
# The start-up work the program's link does, read from the built program:
#   - its first libraries are Qt's core, the C and the C++ library, the order
#     in which the dynamic loader searches them for every symbol at start;
#   - the icon is ready pixels: it imports no image decoder of Qt's (neither
#     the XPM array constructor nor QImageReader).
# Usage: program_link_test.sh PROGRAM
set -u
program="$1"
fail=0
complain() { echo "program_link: $*" >&2; fail=1; }

needed=$(readelf -dW "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | head -3 | tr '\n' ' ')
[ "$needed" = "libQt6Core.so.6 libc.so.6 libstdc++.so.6 " ] ||
  complain "the first libraries are $needed, not Qt's core, the C and the C++ library"

imports=$(nm -DC --undefined-only "$program")
grep -E 'QImage::QImage\(char const\* const\*\)|QImageReader' <<<"$imports" &&
  complain "the program imports an image decoder"

exit $fail
