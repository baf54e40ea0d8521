#!/usr/bin/env bash
# The bundle's qt.conf as Qt under Wine reads it: a probe program, put in a
# copy of the bundle beside the program, finds Qt's Brazilian Portuguese
# translation where qt.conf sends Qt (qt_paths_probe.cpp).
# Usage: qt_conf_test.sh BUNDLE PROBE.exe EMULATOR...
set -euo pipefail
bundle=$1 probe=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$bundle"/. "$work/"
cp "$probe" "$work/"
"$@" "$work/$(basename "$probe")"
