#!/usr/bin/env bash
# Configured with BUILD_TESTING=OFF, the project looks for neither GoogleTest,
# Google Benchmark nor Qt Test (find_package leaves a <name>_DIR entry in the
# cache for every package it looks for, found or not) and registers no test.
set -u
cmake="$1" source="$2"
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
fail=0
"$cmake" -S "$source" -B "$build" -DBUILD_TESTING=OFF >"$build/configure.log" 2>&1 ||
  { echo "FAIL configure:"; cat "$build/configure.log"; exit 1; }
echo "ok   configures with BUILD_TESTING=OFF"
for package in GTest benchmark Qt6Test; do
  if grep -q "^${package}_DIR:" "$build/CMakeCache.txt"; then
    echo "FAIL it looks for $package: $(grep "^${package}_DIR:" "$build/CMakeCache.txt")"; fail=1
  else
    echo "ok   it does not look for $package"
  fi
done
grep -q "^Qt6Widgets_DIR:" "$build/CMakeCache.txt" || { echo "FAIL the cache names no Qt6Widgets_DIR: the check above proves nothing"; fail=1; }
tests=$(cd "$build" && ctest -N | sed -n 's/^Total Tests: //p')
if [ "$tests" = 0 ]; then echo "ok   no test is registered"; else echo "FAIL $tests tests are registered"; fail=1; fi
exit $fail
