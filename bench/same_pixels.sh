#!/usr/bin/env bash
# Whether two builds of the program show the same window at start: each one
# is started on its own Xvfb with openbox, under a session bus, its screen
# taken a moment after its window is mapped, and the two pictures compared
# pixel by pixel. Prints the number of pixels that differ (0: the same).
#
# Usage: bench/same_pixels.sh PROGRAM_A PROGRAM_B [OUT_DIR]
set -euo pipefail

if (($# < 2)); then
  echo "usage: $0 PROGRAM_A PROGRAM_B [OUT_DIR]" >&2
  exit 2
fi
OUT="${3:-$(mktemp -d)}"
mkdir -p "$OUT"
SETTLE_S=1.5

pids=()
stop() {
  local pid
  for pid in "${pids[@]}"; do kill -- "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pids=()
}
trap stop EXIT

shoot() {  # PROGRAM PICTURE
  local fifo display
  fifo="$(mktemp -u)"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  pids+=($!)
  read -r display <"$fifo"
  rm -f "$fifo"
  export DISPLAY=":$display"
  openbox --sm-disable >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
  env -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM=xcb \
    setsid dbus-run-session -- "$1" >/dev/null 2>&1 &
  local session=$!
  xdotool search --sync --onlyvisible --name . >/dev/null
  sleep "$SETTLE_S"
  import -window root "$2"
  kill -- -"$session" 2>/dev/null || true
  wait "$session" 2>/dev/null || true
  stop
}

shoot "$1" "$OUT/a.png"
shoot "$2" "$OUT/b.png"
differ="$(compare -metric AE "$OUT/a.png" "$OUT/b.png" "$OUT/difference.png" 2>&1 || true)"
echo "pixels that differ: $differ   ($OUT/a.png, $OUT/b.png)"
[ "$differ" = 0 ]
