#!/usr/bin/env bash
# Started where no display can be opened, the program says so in one line on
# stderr and ends with status 1 (not with an abort).
set -u
program="$1"
fail=0
check() {
  local what="$1"; shift
  local err status
  err=$("$@" 2>&1 >/dev/null)
  status=$?
  if [ "$status" -ne 1 ] || [ "$(printf '%s\n' "$err" | wc -l)" -ne 1 ] || [[ "$err" != *display* ]]; then
    echo "FAIL $what: status $status, stderr:"; printf '%s\n' "$err"; fail=1
  else
    echo "ok   $what: $err"
  fi
}
check "no display set" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program"
check "a display that does not exist" env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:31999 "$program"
exit $fail
