#!/usr/bin/env bash
# Sets up, builds and runs the tests of the stages named, in turn; all three
# when none is named. Exits non-zero on any failure.
#   linux     the default build: unit, window, end-to-end and packaging tests;
#   sanitize  the sanitize preset: the whole program and every test (unit,
#             window, end-to-end) under ASan, UBSan and LeakSanitizer, and a
#             few seconds of each fuzz target;
#   windows   the Windows program (scripts/windows.sh): Qt for Windows built
#             once and cached, the program, its tests under Wine, the setup
#             program.
# CMAKE_BUILD_PARALLEL_LEVEL sets the number of build and test jobs (by
# default one per core).
# Usage: ./test.sh [linux] [sanitize] [windows]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
usage="usage: ./test.sh [linux] [sanitize] [windows]"
(($#)) || set -- linux sanitize windows
groups=()
for stage in "$@"; do
  case "$stage" in
    linux | sanitize) groups+=(run tests e2e) ;;
    windows) groups+=(run windows) ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
"$ROOT/scripts/setup.sh" "${groups[@]}"
cd "$ROOT"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
for stage in "$@"; do
  case "$stage" in
    linux)
      cmake --preset default
      cmake --build --preset default -j"$jobs"
      ctest --preset default -j"$jobs"
      ;;
    sanitize)
      cmake --preset sanitize
      cmake --build --preset sanitize -j"$jobs"
      ctest --preset sanitize -j"$jobs"
      ;;
    windows)
      "$ROOT/scripts/windows.sh"
      ;;
  esac
done
