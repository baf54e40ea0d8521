#!/usr/bin/env bash
# The AppStream metainfo as installed: appstreamcli validate finds nothing but
# the note that the ID is not reverse-DNS, and names the release of this
# version; appstreamcli compose over the install tree yields a catalogue that
# holds the component, its launchable and an icon made from the installed ones.
set -u
cmake="$1" build="$2" version="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() { if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; fail=1; fi; }

root="$work/root"
DESTDIR="$root" "$cmake" --install "$build" --prefix /usr >/dev/null || { echo "FAIL cmake --install"; exit 1; }
metainfo="$root/usr/share/metainfo/cpfcnpj.metainfo.xml"
check "the metainfo is in share/metainfo/" '[ -f "$metainfo" ]' || exit 1

# The one issue allowed: the ID stays cpfcnpj until the project has a domain.
allowed=cid-desktopapp-is-not-rdns
appstreamcli validate --no-net --pedantic "$metainfo" >"$work/validate" 2>&1
cat "$work/validate"
tags=$(sed -n 's/^[EWIP]: [^ ]* \([a-z0-9-]*\).*/\1/p' "$work/validate" | sort -u | paste -sd' ')
check "validate reports no issue but $allowed (got: ${tags:-none})" '[ "$tags" = "$allowed" ]'
check "validate passes with that one issue taken as a note" \
  'appstreamcli validate --no-net --pedantic --override=$allowed=info "$metainfo" >/dev/null 2>&1'

check "the release of version $version is listed, with a date" \
  'grep -Eq "<release version=\"$version\" date=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\"" "$metainfo"'
check "the launchable is the installed desktop entry" \
  '[ -f "$root/usr/share/applications/$(sed -n "s:.*<launchable type=\"desktop-id\">\(.*\)</launchable>.*:\1:p" "$metainfo")" ]'
check "it provides the installed program" \
  '[ -x "$root/usr/bin/$(sed -n "s:.*<binary>\(.*\)</binary>.*:\1:p" "$metainfo")" ]'

check "the description names the alphanumeric CNPJ option" 'grep -q -- "--cnpj-alfanumerico" "$metainfo"'

out="$work/out"
appstreamcli compose --no-net --no-color --print-report=full --origin=cpfcnpj --result-root="$out" "$root" >"$work/compose" 2>&1
status=$?
cat "$work/compose"
check "compose succeeds" '[ "$status" -eq 0 ]'
# The report is coloured whatever --no-color says: drop the escapes first.
hints=$(sed 's/\x1b\[[0-9;]*m//g' "$work/compose" | sed -n 's/^ *[EWIP]: \([a-z0-9-]*\).*/\1/p' | sort -u | paste -sd' ')
check "compose gives no hint but asv-$allowed (got: ${hints:-none})" '[ "$hints" = "asv-$allowed" ]'
catalogue=$(find "$out" -name 'cpfcnpj.xml.gz' | head -n 1)
check "compose writes a catalogue" '[ -n "$catalogue" ]' || exit 1
zcat "$catalogue" >"$work/catalogue.xml"
check "the catalogue holds the component" 'grep -q "<id>cpfcnpj</id>" "$work/catalogue.xml"'
check "the catalogue names its launchable" \
  'grep -q "<launchable type=\"desktop-id\">cpfcnpj.desktop</launchable>" "$work/catalogue.xml"'
icon=$(sed -n 's:.*<icon type="cached"[^>]*>\(.*\)</icon>.*:\1:p' "$work/catalogue.xml" | head -n 1)
check "the component has a cached icon (${icon:-none})" '[ -n "$icon" ]'
check "the icon was written, 64 x 64" \
  '[ "$(identify -format %wx%h "$(find "$out" -path "*64x64/$icon" | head -n 1)" 2>/dev/null)" = 64x64 ]'
exit $fail
