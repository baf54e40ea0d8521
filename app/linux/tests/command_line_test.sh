#!/usr/bin/env bash
# --help and --version as the real program answers them, with no display to
# open: the text on stdout and status 0; one line on stderr and status 1 when
# stdout is closed or full; every other argument still goes to the window,
# which here says that there is no display. The options that --help names
# are the ones the manual page's OPÇÕES names.
set -u
program="$1" manual="$2" version="$3"
fail=0
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

# run ARG...: the program with no display; sets status, stdout in $out, stderr in $err.
run() { "${nodisplay[@]}" "$program" "$@" >"$out" 2>"$err"; status=$?; }
report() { echo "FAIL $1: status $status"; echo "stdout:"; cat "$out"; echo "stderr:"; cat "$err"; fail=1; }
lines() { awk 'END { print NR }' "$1"; }

run --version
if [ "$status" -eq 0 ] && [ "$(cat "$out")" = "cpfcnpj $version" ] && [ ! -s "$err" ]; then
  echo "ok   --version prints: $(cat "$out")"
else report "--version"; fi

run --help
if [ "$status" -eq 0 ] && [ ! -s "$err" ] && head -n 1 "$out" | grep -q '^Uso: cpfcnpj' &&
   grep -q -- '-style' "$out"; then
  echo "ok   --help prints $(lines "$out") lines of usage"
else report "--help"; fi

# Answered wherever they stand among Qt's options, before a display is sought.
for args in "-style fusion --help" "--version -platform xcb" "--help --version"; do
  # shellcheck disable=SC2086
  run $args
  if [ "$status" -eq 0 ] && [ -s "$out" ] && [ ! -s "$err" ]; then echo "ok   $args"
  else report "$args"; fi
done

# Unwritable stdout: closed, or a device that is always full.
for option in --help --version; do
  for how in closed full; do
    if [ "$how" = closed ]; then
      "${nodisplay[@]}" "$program" "$option" >&- 2>"$err"; status=$?; want="Bad file descriptor"
    else
      "${nodisplay[@]}" "$program" "$option" >/dev/full 2>"$err"; status=$?; want="No space left on device"
    fi
    : >"$out"
    if [ "$status" -eq 1 ] && [ "$(lines "$err")" -eq 1 ] && [ "$(cat "$err")" = "cpfcnpj: write error: $want" ]; then
      echo "ok   $option with stdout $how: $(cat "$err")"
    else report "$option with stdout $how"; fi
  done
done

# Not ours: the program goes on to open its window, as without arguments.
for args in "" "-h" "--hel" "--help=1" "--HELP" "-- --help" "-- --version" "foo" "--cnpj-alfanumerico" \
            "--cnpj-alfanumerico=1"; do
  # shellcheck disable=SC2086
  run $args
  if [ "$status" -eq 1 ] && [ ! -s "$out" ] && [ "$(lines "$err")" -eq 1 ] && grep -q display "$err"; then
    echo "ok   '$args' goes on to the window: $(cat "$err")"
  else report "'$args' goes on to the window"; fi
done

# Options named by --help and by the manual's OPÇÕES section: words that
# begin with a dash, the manual's \- read as a dash.
options() { grep -oE '(^|[[:space:]])--?[a-z][a-z-]*|(^|[[:space:]])--([[:space:]]|$)' | sed 's/[[:space:]]//g' | sort -u | paste -sd' '; }
run --help
from_help=$(options <"$out")
from_manual=$(sed -n '/^\.SH OPÇÕES/,/^\.SH /{/^\.SH /!p}' "$manual" | sed 's/\\-/-/g' | options)
if [ -n "$from_help" ] && [ "$from_help" = "$from_manual" ]; then
  echo "ok   --help and the manual name the same options: $from_help"
else
  echo "FAIL --help names: $from_help"; echo "     the manual names: $from_manual"; fail=1
fi
if grep -q "\"cpfcnpj $version\"" "$manual"; then echo "ok   the manual is of version $version"
else echo "FAIL the manual's .TH names another version than $version"; fail=1; fi
exit $fail
