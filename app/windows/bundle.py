#!/usr/bin/env python3
"""Gathers the Windows program and everything it loads into one folder.

The program, the platform plugin and the style plugin are read for the DLLs
they import (objdump -p), and those DLLs for theirs, until nothing new is
named. Each DLL named is found in the folders given (the cross-built Qt, the
MinGW run time) and copied, or is one that Windows itself has (one of Wine's
own DLLs, or an API set); any other is an error, so a bundle never lacks a
DLL its program needs. Programs and DLLs are copied without their symbols
and debugging sections (strip --strip-all: a PE file's exports and imports
are tables of their own, not symbols), which no user runs a debugger on.
Also writes Qt's Brazilian Portuguese translation,
qt.conf and files.nsh, the setup program's list of the files to install and
to remove.

Usage: bundle.py --program EXE --qt PREFIX --dlls DIR [--dlls DIR...]
                 --system DIR --translations DIR [--objdump TOOL] [--strip TOOL]
                 --out FOLDER
Exits 1 with the DLL and the file that needs it when a DLL is found nowhere.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

PLUGINS = ("platforms/qwindows.dll", "styles/qwindowsvistastyle.dll")
TRANSLATION = "qtbase_pt_BR.qm"
# Qt finds its plugins beside the program and its translation in a folder
# of its own; the prefix is the program's folder.
QT_CONF = "[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n"
API_SET = re.compile(r"^(api|ext)-ms-", re.IGNORECASE)


def imports(path, objdump):
    out = subprocess.run([objdump, "-p", path], check=True, capture_output=True, text=True).stdout
    return re.findall(r"^\s*DLL Name: (\S+)", out, re.MULTILINE)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--qt", required=True)
    parser.add_argument("--dlls", action="append", default=[])
    parser.add_argument("--system", required=True)
    parser.add_argument("--translations", required=True)
    parser.add_argument("--objdump", default="x86_64-w64-mingw32-objdump")
    parser.add_argument("--strip", default="x86_64-w64-mingw32-strip")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    ours = {}
    for folder in [os.path.join(args.qt, "bin")] + args.dlls:
        for name in sorted(os.listdir(folder)):
            if name.lower().endswith(".dll"):
                ours.setdefault(name.lower(), os.path.join(folder, name))
    system = {name.lower() for name in os.listdir(args.system)}

    if os.path.isdir(args.out):
        shutil.rmtree(args.out)
    os.makedirs(args.out)
    files = []  # relative to the bundle, in the order copied

    def copy(source, relative):
        target = os.path.join(args.out, relative)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(source, target)
        if target.lower().endswith((".exe", ".dll")):
            subprocess.run([args.strip, "--strip-all", target], check=True)
        files.append(relative)
        return target

    queue = [copy(args.program, os.path.basename(args.program))]
    for plugin in PLUGINS:
        queue.append(copy(os.path.join(args.qt, "plugins", plugin), plugin))
    copied = set()
    missing = []
    while queue:
        binary = queue.pop(0)
        for dll in imports(binary, args.objdump):
            key = dll.lower()
            if key in copied:
                continue
            if key in ours:
                copied.add(key)
                queue.append(copy(ours[key], os.path.basename(ours[key])))
            elif key not in system and not API_SET.match(dll):
                missing.append(f"{dll}, needed by {os.path.relpath(binary, args.out)}")
    if missing:
        for line in missing:
            print(f"bundle.py: found nowhere: {line}", file=sys.stderr)
        return 1

    copy(os.path.join(args.translations, TRANSLATION), os.path.join("translations", TRANSLATION))
    with open(os.path.join(args.out, "qt.conf"), "w", newline="\r\n") as conf:
        conf.write(QT_CONF)
    files.append("qt.conf")

    # The setup program installs exactly these files and removes exactly
    # these, never a folder's other contents.
    folders = sorted({os.path.dirname(f) for f in files if os.path.dirname(f)})
    with open(os.path.join(os.path.dirname(os.path.abspath(args.out)), "files.nsh"), "w") as nsh:
        nsh.write("!macro InstallFiles\n")
        for folder in [""] + folders:
            nsh.write(f'  SetOutPath "$INSTDIR{win(folder)}"\n')
            for f in files:
                if os.path.dirname(f) == folder:
                    nsh.write(f'  File "{os.path.join(os.path.abspath(args.out), f)}"\n')
        nsh.write('  SetOutPath "$INSTDIR"\n!macroend\n\n!macro RemoveFiles\n')
        for f in files:
            nsh.write(f'  Delete "$INSTDIR{win(f)}"\n')
        for folder in reversed(folders):
            nsh.write(f'  RMDir "$INSTDIR{win(folder)}"\n')
        nsh.write("!macroend\n")
    return 0


def win(relative):
    """A path below the install folder as NSIS writes it: "\\a\\b", "" for the folder."""
    return "".join("\\" + part for part in relative.split("/") if part)


if __name__ == "__main__":
    sys.exit(main())
