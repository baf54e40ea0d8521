#!/usr/bin/env bash
# Builds what the Windows program links, from Debian's own source packages,
# for x86_64-w64-mingw32: Qt (Core, Gui, Widgets, Test; the windows,
# offscreen and minimal platform plugins; the windowsvista style) and
# GoogleTest. Our own patches to Qt (QT_PATCHES, beside this script) go
# on top of Debian's, applied as Debian applies its own (patch -p1). The
# result is kept under the cache folder, keyed by the source versions, the
# cross compiler's version, our patches and this script's options, so a
# second run finds it at once and a change of any of them builds it again.
# Prints the folder (the prefix to build against) on its last line, and
# links ~/.cache/cpfcnpj/windows-deps to it, where the windows preset looks
# (cross-build.cmake).
# Usage: scripts/windows/deps.sh
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
CACHE="$HOME/.cache/cpfcnpj/windows"
JOBS="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

# The versions Debian 12 builds its own Qt and GoogleTest from.
QT_SOURCE=qt6-base=6.4.2+dfsg-10
GTEST_SOURCE=googletest=1.12.1-0.2

QT_OPTIONS=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_QMAKE_TARGET_MKSPEC=win32-g++
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DINPUT_opengl=no -DFEATURE_dbus=OFF -DFEATURE_icu=OFF -DFEATURE_sql=OFF
  -DFEATURE_network=OFF -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF
  -DFEATURE_vulkan=OFF -DFEATURE_concurrent=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_system_jpeg=OFF
  # Debian's source leaves out the tablet headers.
  -DFEATURE_tabletevent=OFF
  # The plain Direct2D feature is what the windows plugin links against;
  # only the 1.1 interfaces are left out.
  -DFEATURE_direct2d1_1=OFF
)
# Each patch's header says what it changes and why.
QT_PATCHES=("$HERE/qt-gpu-query-for-opengl-windows-only.patch")
GTEST_OPTIONS=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=OFF
  -Dgtest_disable_pthreads=OFF
)

# Qt's translations are the same files on every platform: those of Debian's
# own Qt of this version.
TRANSLATIONS=/usr/share/qt6/translations
translations=qt6-translations-l10n=$(dpkg-query -W -f='${Version}' qt6-translations-l10n)

compiler=$(x86_64-w64-mingw32-g++-posix --version | head -n 1)
key=$(printf '%s\n' "$QT_SOURCE" "$GTEST_SOURCE" "$translations" "$compiler" "${QT_OPTIONS[@]}" \
        "${GTEST_OPTIONS[@]}" | cat - "$HERE/toolchain.cmake" "${QT_PATCHES[@]}" | sha256sum | cut -c1-16)
prefix="$CACHE/$key"
# One build at a time: a second checkout waits for the first and uses it.
mkdir -p "$CACHE"
exec 9>"$CACHE/../windows.lock"
flock 9
finish() {
  ln -sfn "$prefix" "$CACHE/../windows-deps"
  echo "$prefix"
  exit 0
}
[ -f "$prefix/.complete" ] && finish

echo "Building Qt and GoogleTest for Windows into $prefix (once; about 4 minutes at 13 cores, 17 to 22 at 2)" >&2
work=$(mktemp -d "${TMPDIR:-/tmp}/cpfcnpj-windows-deps.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Source packages through an apt configuration of our own that lists the
# deb-src entries, so the system's sources stay as they are.
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial"
cat >"$work/apt/sources.list" <<'EOF'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
EOF
apt=(-o Dir::Etc::SourceList="$work/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
     -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache"
     -o APT::Sandbox::User=root -o Debug::NoLocking=1)
log="$work/log"
failed_log="$CACHE/../windows-deps-failed.log"
run() {
  "$@" >>"$log" 2>&1 && return
  grep -E -e 'FAILED:|error:|Error' "$log" | head -n 40 >&2
  cp "$log" "$failed_log"
  echo "deps.sh: failed: $* (the whole output: $failed_log)" >&2
  exit 1
}
mkdir -p "$work/src"
cd "$work/src"
run apt-get "${apt[@]}" update
# apt-get source unpacks each package and applies its Debian patches.
run apt-get "${apt[@]}" source "$QT_SOURCE" "$GTEST_SOURCE"
qt_src=$(find "$work/src" -maxdepth 1 -type d -name 'qt6-base-*')
gtest_src=$(find "$work/src" -maxdepth 1 -type d -name 'googletest-*')
for patch in "${QT_PATCHES[@]}"; do
  run patch -d "$qt_src" -p1 --forward -i "$patch"
done

# A build that stopped half-way left no marker; it starts again.
rm -rf "$prefix"
start=$(date +%s)
run cmake -G Ninja -S "$qt_src" -B "$work/qt" \
  -DCMAKE_TOOLCHAIN_FILE="$HERE/toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
  "${QT_OPTIONS[@]}"
run cmake --build "$work/qt" -j"$JOBS"
run cmake --install "$work/qt"
run cmake -G Ninja -S "$gtest_src" -B "$work/gtest" \
  -DCMAKE_TOOLCHAIN_FILE="$HERE/toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
  "${GTEST_OPTIONS[@]}"
run cmake --build "$work/gtest" -j"$JOBS"
run cmake --install "$work/gtest"
mkdir -p "$prefix/translations"
cp "$TRANSLATIONS"/qtbase_*.qm "$prefix/translations/"

touch "$prefix/.complete"
# Only the newest build stays: older keys are of another compiler or source.
find "$CACHE" -mindepth 1 -maxdepth 1 -not -name "$key" -exec rm -rf {} +
echo "Built in $(( $(date +%s) - start )) s" >&2
finish
