#!/usr/bin/env bash
# Sets up, builds and runs every test; exits non-zero on any failure.
#   1. the default build: unit, window and end-to-end tests;
#   2. the sanitize preset: the whole program and every test (unit, window,
#      end-to-end) under ASan, UBSan and LeakSanitizer, and a few seconds of
#      each fuzz target;
#   3. the Windows program (scripts/windows.sh): Qt for Windows built once
#      and cached, the program, its tests under Wine, the setup program.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$ROOT/scripts/setup.sh" run tests e2e windows
cd "$ROOT"
cmake --preset default
cmake --build --preset default -j"$(nproc)"
ctest --preset default -j"$(nproc)"
cmake --preset sanitize
cmake --build --preset sanitize -j"$(nproc)"
ctest --preset sanitize -j"$(nproc)"
"$ROOT/scripts/windows.sh"
