#!/usr/bin/env bash
# Started where no window can be shown, the program says why in one line on
# stderr and ends with status 1 (not with an abort): no display at all, a
# display that cannot be opened, a platform that does not exist, a platform
# plugin that is not installed.
# Usage: no_display_test.sh PROGRAM QT_PLATFORM_PLUGIN_FOLDER
set -u
program="$1"
plugins="$2"
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runtime="$work/runtime"
mkdir -m 700 "$runtime"

# A copy of the program whose Qt finds only the platform plugins that are
# not Wayland's, as on a machine without qt6-wayland (qt.conf beside the
# program names its plugin folder).
mkdir -p "$work/no-wayland/plugins/platforms"
cp "$program" "$work/no-wayland/cpfcnpj"
printf '[Paths]\nPlugins = plugins\n' >"$work/no-wayland/qt.conf"
for plugin in "$plugins"/*.so; do
  case "${plugin##*/}" in
    *wayland*) ;;
    *) ln -s "$plugin" "$work/no-wayland/plugins/platforms/" ;;
  esac
done

# check WHAT WANT COMMAND...: COMMAND ends with status 1 and its stderr is
# one line that matches the pattern WANT.
check() {
  local what="$1" want="$2"; shift 2
  local err status
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u QT_PLUGIN_PATH \
            -u QT_QPA_PLATFORM_PLUGIN_PATH XDG_RUNTIME_DIR="$runtime" "$@" 2>&1 >/dev/null)
  status=$?
  if [ "$status" -ne 1 ] || [ "$(printf '%s\n' "$err" | wc -l)" -ne 1 ] || [[ "$err" != $want ]]; then
    echo "FAIL $what: status $status, stderr:"; printf '%s\n' "$err"; echo "want: $want"; fail=1
  else
    echo "ok   $what: $err"
  fi
}
cannot_show="so the window cannot be shown"
check "no display set" \
  "cpfcnpj: no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not set)" \
  "$program"
check "a display that does not exist" \
  "cpfcnpj: the display :31999 cannot be opened, $cannot_show" \
  env DISPLAY=:31999 "$program"
check "-platform=NAME is no Qt option: the display is tried" \
  "cpfcnpj: the display :31999 cannot be opened, $cannot_show" \
  env DISPLAY=:31999 "$program" -platform=nosuch
check "a Wayland display that does not exist" \
  "cpfcnpj: the Wayland display cpfcnpj-none-$$ cannot be opened, $cannot_show" \
  env QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="cpfcnpj-none-$$" "$program"
check "QT_QPA_PLATFORM names no platform" \
  "cpfcnpj: the platform \"nosuch\" asked for by QT_QPA_PLATFORM does not exist (the Qt platform plugins installed are: *offscreen*xcb*)" \
  env DISPLAY=:31999 QT_QPA_PLATFORM=nosuch "$program"
check "-platform names no platform, with no display set" \
  "cpfcnpj: the platform \"nosuch\" asked for by -platform does not exist (*)" \
  "$program" -platform nosuch
check "--platform names no platform, over QT_QPA_PLATFORM" \
  "cpfcnpj: the platform \"nosuch\" asked for by -platform does not exist (*)" \
  env QT_QPA_PLATFORM=xcb "$program" --platform nosuch
check "the Wayland plugin not installed" \
  "cpfcnpj: Qt's platform plugin \"wayland\" is not installed, $cannot_show (install the Debian package qt6-wayland)" \
  env QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="cpfcnpj-none-$$" "$work/no-wayland/cpfcnpj"
check "the Wayland plugin not installed, -platform over QT_QPA_PLATFORM" \
  "cpfcnpj: Qt's platform plugin \"wayland-egl\" is not installed, $cannot_show (install the Debian package qt6-wayland)" \
  env QT_QPA_PLATFORM=xcb "$work/no-wayland/cpfcnpj" -platform wayland-egl
check "without the Wayland plugin, the X display is still tried" \
  "cpfcnpj: the display :31999 cannot be opened, $cannot_show" \
  env DISPLAY=:31999 QT_QPA_PLATFORM=xcb "$work/no-wayland/cpfcnpj"
exit $fail
