#!/usr/bin/env bash
# Runs Debian's hardening-check (devscripts) on PROGRAM: PIE, stack
# protector, fortified functions, read-only relocations, immediate binding.
# Control-flow protection needs every object linked in to carry the x86 IBT
# and SHSTK property; where the C library's start file lacks it (Debian 12),
# no program can have it, so only there is it not asked for. Ends with
# hardening-check's status.
# Usage: hardening_check.sh PROGRAM
set -u
program="$1"
start_file=$(c++ -print-file-name=Scrt1.o)
cfi=()
if ! readelf -n "$start_file" | grep -q 'x86 feature: IBT, SHSTK'; then
  cfi=(--nocfprotection)
  echo "$start_file has no IBT and SHSTK property: control-flow protection not asked for"
fi
echo "hardening-check ${cfi[*]}:"
hardening-check "${cfi[@]}" "$program"
