#!/usr/bin/env bash
# Installs what building and running need, builds the program without its
# tests into build-run/ and starts it with the arguments given.
# The build's output goes to build-run/run-build.log, and is shown if the
# build fails.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD="$ROOT/build-run"
"$ROOT/scripts/setup.sh" run
cd "$ROOT"
mkdir -p "$BUILD"
log="$BUILD/run-build.log"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
# A configured tree re-runs its own configure step when a CMake file changed.
if [ -f "$BUILD/CMakeCache.txt" ] && { [ -f "$BUILD/Makefile" ] || [ -f "$BUILD/build.ninja" ]; }; then
  configure=(true)
else
  echo "Configuring and building build-run/ (log: build-run/run-build.log)"
  configure=(cmake --preset run)
fi
if ! { "${configure[@]}" && cmake --build --preset run -j"$jobs"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "run.sh: the build failed (its output above, and in build-run/run-build.log)" >&2
  exit 1
fi
exec "$BUILD/app/cpfcnpj" "$@"
