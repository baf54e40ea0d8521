#!/usr/bin/env bash
# Whether two builds of the program show the same window at start: each one
# is started on its own Xvfb with openbox, under a session bus, and its
# screen taken a few times a moment after its window is mapped, over more
# than one blink of the text caret. Every picture of each program is compared
# pixel by pixel with those of the other, and the closest match counts: the
# caret may be on in one picture and off in the next. Prints the largest
# number of pixels in which a picture differs from its closest match (0: the
# same window, caret on and caret off alike).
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
FRAMES=6
FRAME_GAP_S=0.3

pids=()
stop() {
  local pid
  for pid in "${pids[@]}"; do kill -- "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pids=()
}
trap stop EXIT

shoot() {  # PROGRAM PICTURE_PREFIX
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
  local frame
  for frame in $(seq "$FRAMES"); do
    import -window root "$2-$frame.png"
    sleep "$FRAME_GAP_S"
  done
  kill -- -"$session" 2>/dev/null || true
  wait "$session" 2>/dev/null || true
  stop
}

shoot "$1" "$OUT/a"
shoot "$2" "$OUT/b"

# The largest, over the pictures of one side, of the pixels that differ from
# the closest picture of the other side.
worst() {  # PREFIX OTHER_PREFIX
  local most=0 picture other best differ
  for picture in "$OUT/$1"-*.png; do
    best=""
    for other in "$OUT/$2"-*.png; do
      differ="$(compare -metric AE "$picture" "$other" null: 2>&1 || true)"
      if [ -z "$best" ] || [ "$differ" -lt "$best" ]; then best="$differ"; fi
    done
    if [ "$best" -gt "$most" ]; then most="$best"; fi
  done
  echo "$most"
}

differ_ab="$(worst a b)"
differ_ba="$(worst b a)"
differ=$((differ_ab > differ_ba ? differ_ab : differ_ba))
echo "pixels that differ: $differ   ($OUT/a-*.png, $OUT/b-*.png)"
[ "$differ" -eq 0 ]
