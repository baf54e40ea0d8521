#!/usr/bin/env python3
"""The bundle bundle.py gathers, as the setup program and the zip hand it
out: the windows platform plugin and the windowsvista style are in it (the
program draws its controls with Windows's own look only with the style),
files.nsh installs and removes exactly its files, and every program and DLL
in it is stripped: no COFF symbol table, no debugging section.

Usage: bundle_test.py BUNDLE FILES.nsh OBJDUMP
Exits 1 with a line for each fault.
"""
import os
import re
import struct
import subprocess
import sys

PLUGINS = ("platforms/qwindows.dll", "styles/qwindowsvistastyle.dll")


def bundle_files(bundle):
    """Each file of the bundle, by its path below it with "/"."""
    found = set()
    for where, _, names in os.walk(bundle):
        for name in names:
            found.add(os.path.relpath(os.path.join(where, name), bundle).replace(os.sep, "/"))
    return found


def nsh_files(nsh, bundle):
    """What files.nsh installs (its File lines, below the bundle) and what it
    removes (its Delete lines, below $INSTDIR), each by its path with "/"."""
    with open(nsh) as f:
        text = f.read()
    root = os.path.abspath(bundle) + "/"
    installed = {path[len(root):] if path.startswith(root) else "outside the bundle: " + path
                 for path in re.findall(r'^\s*File "([^"]+)"', text, re.MULTILINE)}
    removed = {path.replace("\\", "/") for path in re.findall(r'^\s*Delete "\$INSTDIR\\([^"]+)"', text, re.MULTILINE)}
    return installed, removed


def symbol_count(path):
    """The COFF header's count of symbols (0 where the symbol table was stripped)."""
    with open(path, "rb") as f:
        data = f.read(1024)
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError(f"{path} is not a PE file")
    return struct.unpack_from("<I", data, pe + 4 + 12)[0]


def debug_sections(path, objdump):
    out = subprocess.run([objdump, "-h", path], check=True, capture_output=True, text=True).stdout
    return re.findall(r"^\s*\d+\s+(\.debug\S*)", out, re.MULTILINE)


def main():
    if len(sys.argv) != 4:
        print("usage: bundle_test.py BUNDLE FILES.nsh OBJDUMP", file=sys.stderr)
        return 2
    bundle, nsh, objdump = sys.argv[1:]
    faults = []
    files = bundle_files(bundle)
    installed, removed = nsh_files(nsh, bundle)
    for plugin in PLUGINS:
        if plugin not in files:
            faults.append(f"not in the bundle: {plugin}")
    if installed != files:
        faults.append(f"files.nsh installs {sorted(installed ^ files)} otherwise than the bundle holds them")
    if removed != files:
        faults.append(f"files.nsh removes {sorted(removed ^ files)} otherwise than the bundle holds them")
    for relative in sorted(files):
        if not relative.lower().endswith((".exe", ".dll")):
            continue
        path = os.path.join(bundle, relative)
        if symbol_count(path):
            faults.append(f"not stripped: {relative} has {symbol_count(path)} symbols")
        debug = debug_sections(path, objdump)
        if debug:
            faults.append(f"not stripped: {relative} has {' '.join(debug)}")
    for fault in faults:
        print(f"bundle_test: {fault}", file=sys.stderr)
    if not faults:
        print(f"bundle_test: {len(files)} files, the plugins among them, installed and removed, stripped")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
