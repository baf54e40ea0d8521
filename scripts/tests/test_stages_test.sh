#!/usr/bin/env bash
# ./test.sh's stages, run on a copy of it whose setup, Windows script, cmake
# and ctest only write down how they were called: each stage named runs its
# own builds and tests, in the order named, all three when none is; a name
# that is no stage gives the usage line on stderr and status 2, and nothing
# runs.
set -u
test_sh="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/root/scripts" "$work/bin"
cp "$test_sh" "$work/root/test.sh"
calls="$work/calls"
stub() { printf '#!/bin/sh\necho "%s $*" >>"%s"\n' "$1" "$calls" >"$2"; chmod +x "$2"; }
stub setup.sh "$work/root/scripts/setup.sh"
stub windows.sh "$work/root/scripts/windows.sh"
stub cmake "$work/bin/cmake"
stub ctest "$work/bin/ctest"
usage="usage: ./test.sh [linux] [sanitize] [windows]"
linux="setup.sh run tests e2e
cmake --preset default
cmake --build --preset default -j3
ctest --preset default -j3"
sanitize="cmake --preset sanitize
cmake --build --preset sanitize -j3
ctest --preset sanitize -j3"

# check TAG STATUS STDERR CALLS [ARGUMENT...]: ./test.sh ARGUMENT... ends
# with STATUS, prints STDERR and makes CALLS, one a line.
fail=0
check() {
  local tag="$1" want_status="$2" want_err="$3" want_calls="$4"
  shift 4
  rm -f "$calls"; touch "$calls"
  err=$(PATH="$work/bin:$PATH" CMAKE_BUILD_PARALLEL_LEVEL=3 "$work/root/test.sh" "$@" 2>&1 >/dev/null)
  status=$?
  got_calls=$(cat "$calls")
  if [ "$status" = "$want_status" ] && [ "$err" = "$want_err" ] && [ "$got_calls" = "$want_calls" ]; then
    echo "ok   $tag"
  else
    echo "FAIL $tag (arguments: $*): status $status, want $want_status"
    echo "  stderr: $err"; echo "  want:   $want_err"
    echo "  calls:"; sed 's/^/    /' <<<"$got_calls"; echo "  want:"; sed 's/^/    /' <<<"$want_calls"
    fail=1
  fi
}
check "linux alone" 0 "" "$linux" linux
check "sanitize alone" 0 "" "setup.sh run tests e2e
$sanitize" sanitize
check "windows alone" 0 "" "setup.sh run windows
windows.sh " windows
check "two stages, in the order named" 0 "" "setup.sh run windows run tests e2e
windows.sh 
$sanitize" windows sanitize
check "no stage: all three" 0 "" "setup.sh run tests e2e run tests e2e run windows
cmake --preset default
cmake --build --preset default -j3
ctest --preset default -j3
$sanitize
windows.sh "
check "an unknown stage" 2 "$usage" "" nonsense
check "an unknown stage after a good one" 2 "$usage" "" linux nonsense
check "an option" 2 "$usage" "" --help
check "an empty name" 2 "$usage" "" ""
exit "$fail"
