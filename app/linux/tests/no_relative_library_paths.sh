#!/usr/bin/env bash
# No program built in the build tree looks for a library by a relative path
# (an empty run-time search path entry counts as the current folder).
#   - Every ELF file's RPATH and RUNPATH entries are absolute or start with
#     $ORIGIN.
#   - Every program is started in an empty folder with the loader tracing its
#     search (LD_TRACE_LOADED_OBJECTS: resolve, print, run none of its code;
#     LD_DEBUG=libs: every file tried). No file is tried by a relative path.
#     It is traced again with a copy of each library it loads planted in the
#     folder under the name it asks for: none of them is taken.
#   - The program itself (second argument) is also run for real in that
#     folder where no display can be opened, so that the libraries Qt opens
#     on its own (the platform plugin) are traced too.
# Usage: no_relative_library_paths.sh BUILD_DIR PROGRAM
set -u
build=$(realpath "$1") program=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

is_elf() { [ "$(head -c 4 "$1" 2>/dev/null)" = $'\177ELF' ]; }
has_interpreter() { readelf -lW "$1" 2>/dev/null | grep -q 'Requesting program interpreter'; }

# Prints each offending line of a loader trace read on stdin.
relative_tries() {
  local folder="$1"
  grep -E $'trying file=|search path=|^\t' | while IFS= read -r line; do
    case "$line" in
      *"trying file="*)
        path="${line#*trying file=}"
        [[ "$path" == /* ]] || echo "$line" ;;
      *"search path="*)
        entries="${line#*search path=}"
        entries="${entries%%$'\t'*}"
        IFS=: read -r -a parts <<< "$entries:"
        for part in "${parts[@]}"; do [[ "$part" == /* ]] || { echo "$line"; break; }; done ;;
      *" => "*)
        path="${line#* => }"
        path="${path%% (*}"
        [[ "$path" == /* && "$path" != "$folder"/* ]] || echo "$line" ;;
      $'\t'linux-vdso.so.*) ;;
      $'\t'/*) ;;
      $'\t'*) echo "$line" ;;  # found by the name it asked for: a relative path
    esac
  done
}

trace() {  # trace FILE: the loader's account of FILE's libraries, started in $work
  (cd "$work" && env -u LD_LIBRARY_PATH -u LD_PRELOAD LD_TRACE_LOADED_OBJECTS=1 LD_DEBUG=libs \
     "$1" 2>&1)
}

report() {  # report WHAT OFFENDING-LINES
  if [ -n "$2" ]; then
    echo "FAIL $1:"; printf '%s\n' "$2" | head -n 20; fail=1
  else
    echo "ok   $1"
  fi
}

programs=()
while IFS= read -r -d '' file; do
  is_elf "$file" || continue
  bad=$(readelf -dW "$file" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/\2/p' |
        awk -F: '$0 == "" { print "  an empty path"; next }
                 { for (i = 1; i <= NF; i++) if ($i !~ /^(\/|\$ORIGIN|\$\{ORIGIN\})/)
                     { print "  \"" $0 "\": entry " i " is \"" $i "\""; next } }')
  report "search path of ${file#"$build"/}" "$bad"
  has_interpreter "$file" && programs+=("$file")
done < <(find "$build" -path '*/CMakeFiles' -prune -o -type f -perm -u+x -print0 | sort -z)

if ((${#programs[@]} == 0)); then echo "FAIL no program found in $build"; exit 1; fi
found_program=0
for file in "${programs[@]}"; do
  [ "$file" -ef "$program" ] && found_program=1
  name="${file#"$build"/}"
  first=$(trace "$file")
  if ! grep -q ' => ' <<< "$first"; then
    report "$name: the loader's trace" "no library resolved:"$'\n'"$first"
    continue
  fi
  report "$name in an empty folder" "$(relative_tries "$work" <<< "$first")"
  # Plant every library it loads under the name it asks for.
  grep -E $'^\t[^ ]+ => /' <<< "$first" | while read -r soname _ path _; do
    ln -sf "$path" "$work/$soname"
  done
  report "$name with its libraries planted in the folder" "$(relative_tries "$work" <<< "$(trace "$file")")"
  find "$work" -mindepth 1 -delete
done
((found_program)) || { echo "FAIL the program $program is not among those found"; fail=1; }

# The program for real, where no display can be opened: it loads the platform
# plugin and its libraries, then ends.
real=$(cd "$work" && env -u LD_LIBRARY_PATH -u LD_PRELOAD -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
       DISPLAY=:31999 LD_DEBUG=libs timeout 60 "$program" 2>&1)
if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' <<< "$real"; then
  report "the program run for real" "a sanitizer report:"$'\n'"$real"
elif ! grep -q 'calling init:.*libQt6Core' <<< "$real"; then
  report "the program run for real" "the trace shows no Qt library loaded:"$'\n'"$real"
else
  report "the program run for real, with the libraries it opens itself" "$(relative_tries "$work" <<< "$real")"
fi
exit $fail
