#!/usr/bin/python3
"""The setup program as a Windows user meets it, under Wine in a new prefix.

Installs an older version silently, then this one over it, and checks the
system's list of installed programs; starts the installed program through
its Start-menu shortcut with no DLL path set (WINEPATH empty), so that every
DLL and plugin must come from the install folder, sees its window and has a
CPF judged; closes it (status 0), uninstalls silently and finds nothing left:
no install folder, no shortcut, no entry in the list.

Usage: windows_setup_test.py --setup cpfcnpj-V-setup.exe --version V
           --makensis MAKENSIS --nsi setup.nsi --files files.nsh --icon cpfcnpj.ico
           --wine-prefix-tool scripts/windows/wine-prefix --layout Unit1.json --shots DIR
"""

import argparse
import contextlib
import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Failure, expect, poll, run, run_scenes  # noqa: E402
from windows_e2e_test import WindowsProgram, windows_desktop  # noqa: E402

OLDER = "0.9.0"
KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\cpfcnpj"
SHORTCUT = r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\CPF e CNPJ.lnk"
INSTALLED = r"C:\Program Files\cpfcnpj\cpfcnpj.exe"


class Prefix:
    """A new Wine prefix in a folder of its own, with no DLL path."""

    def __init__(self, folder, tool, display):
        self.path = os.path.join(folder, "prefix")
        self.env = {k: v for k, v in os.environ.items() if not k.startswith(("WINE", "QT_"))}
        self.env.update(WINEPREFIX=self.path, WINEDEBUG="-all", DISPLAY=display,
                        WINEDLLOVERRIDES="winemenubuilder.exe=d")
        run(tool, self.path, env=self.env)

    def unix(self, windows_path):
        drive, rest = windows_path.split(":", 1)
        return os.path.join(self.path, "drive_" + drive.lower(), *rest.strip("\\").split("\\"))

    def wine(self, *args):
        """Runs `args` under Wine; its output together as stdout. Through a
        file: Wine's server and system processes hold the streams of the
        program that started them open for seconds after it ends."""
        with tempfile.TemporaryFile() as out:
            got = subprocess.run(["wine", *args], env=self.env, stdin=subprocess.DEVNULL,
                                 stdout=out, stderr=subprocess.STDOUT, timeout=300)
            out.seek(0)
            return subprocess.CompletedProcess(got.args, got.returncode, out.read())

    def registry(self, name):
        """The value `name` of the program's entry in the list of installed
        programs, or None where there is no such entry or value."""
        got = self.wine("reg", "query", KEY, "/v", name)
        if got.returncode != 0:
            return None
        for line in got.stdout.decode("utf-8", "replace").splitlines():
            fields = line.strip().split(None, 2)  # name, type, value
            if len(fields) == 3 and fields[0] == name:
                return fields[2]
        return None

    def stop(self):
        subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True)


def shortcut_target(link):
    """The local path a shell link (.lnk) points at: its LinkInfo's
    LocalBasePath, after the header and the optional item id list."""
    flags = struct.unpack_from("<I", link, 0x14)[0]
    at = 0x4C
    if flags & 0x1:  # HasLinkTargetIDList
        at += 2 + struct.unpack_from("<H", link, at)[0]
    if not flags & 0x2:  # HasLinkInfo
        raise Failure("the shortcut has no local target")
    base = at + struct.unpack_from("<I", link, at + 16)[0]
    return link[base:link.index(b"\0", base)].decode("cp1252")


def build_older_setup(args, folder):
    out = os.path.join(folder, f"cpfcnpj-{OLDER}-setup.exe")
    files, icon = os.path.abspath(args.files), os.path.abspath(args.icon)
    # zlib rather than the setup program's LZMA: built and unpacked in a
    # few seconds rather than half a minute; what it installs is the same.
    run(args.makensis, "-V2", "-XSetCompressor /FINAL zlib", f"-DVERSION={OLDER}", f"-DFILES={files}", f"-DICON={icon}",
        f"-DOUTFILE={out}", args.nsi)
    return out


def install(prefix, setup, version):
    got = prefix.wine(setup, "/S")
    expect(f"the exit status of the setup program {version}", got.returncode, 0)
    expect("the version in the list of installed programs", prefix.registry("DisplayVersion"), version)


def scenes(desktop, folder, args, log):
    prefix = Prefix(folder, args.wine_prefix_tool, desktop.env["DISPLAY"])
    try:
        log(f"the setup program {OLDER}, silently into a new prefix")
        install(prefix, build_older_setup(args, folder), OLDER)

        log(f"the setup program {args.version} over it")
        install(prefix, args.setup, args.version)
        expect("the publisher", prefix.registry("Publisher"), "Os desenvolvedores do cpfcnpj")
        expect("the program's name in the list", prefix.registry("DisplayName"), "CPF e CNPJ")
        expect("the program's icon in the list", prefix.registry("DisplayIcon"),
               r"C:\Program Files\cpfcnpj\cpfcnpj.exe,0")
        expect("the uninstaller", prefix.registry("UninstallString"),
               r'"C:\Program Files\cpfcnpj\uninstall.exe"')
        for path in (INSTALLED, SHORTCUT, r"C:\Program Files\cpfcnpj\platforms\qwindows.dll"):
            if not os.path.exists(prefix.unix(path)):
                raise Failure(f"not installed: {path}")
        with open(prefix.unix(SHORTCUT), "rb") as link:
            target = shortcut_target(link.read())
        expect("the shortcut's target", target, INSTALLED)

        log("the installed program, started as its Start-menu shortcut starts it")
        program = WindowsProgram(desktop, ["wine", target], args.layout,
                                 env={k: prefix.env[k] for k in ("WINEPREFIX", "WINEDEBUG")})
        desktop.shot("windows-setup-01-installed-program")
        program.click("RadioGroup1", 0)
        program.click("Edit1")
        desktop.type("12345678900")
        program.wait_text("Edit1", "123.456.789-00")
        program.click("Edit2")
        program.close_box("O CPF Nº 12345678900, não é válido ", "Return")
        program.close()

        log("silent uninstall: nothing left")
        got = prefix.wine(prefix.unix(r"C:\Program Files\cpfcnpj\uninstall.exe"), "/S")
        expect("the uninstaller's exit status", got.returncode, 0)
        # The uninstaller runs on from a copy of itself in the temporary folder.
        folder_path = prefix.unix(r"C:\Program Files\cpfcnpj")
        poll("the install folder to go", lambda: not os.path.exists(folder_path), timeout=60)
        poll("the entry in the list of installed programs to go",
             lambda: prefix.registry("DisplayName") is None, timeout=60)
        expect("the shortcut left", os.path.exists(prefix.unix(SHORTCUT)), False)
    finally:
        prefix.stop()


def main():
    parser = argparse.ArgumentParser()
    for name in ("setup", "version", "makensis", "nsi", "files", "icon", "wine-prefix-tool",
                 "layout", "shots"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    os.makedirs(args.shots, exist_ok=True)

    @contextlib.contextmanager
    def setup(processes, log):
        desktop = windows_desktop(processes, args.shots)
        folder = tempfile.mkdtemp(prefix="cpfcnpj-setup-test.")
        desktop.folder = folder
        try:
            yield desktop
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    return run_scenes("windows_setup",
                      [("windows_setup", lambda desktop, log: scenes(desktop, desktop.folder, args, log))],
                      setup, needs_session_bus=False)


if __name__ == "__main__":
    sys.exit(main())
