#!/usr/bin/python3
"""The setup program as a Windows user meets it, under Wine in a new prefix.

Installs an older version silently, then this one over it, and checks the
system's list of installed programs; starts the installed program through
its Start-menu shortcut with no DLL path set (WINEPATH empty), so that every
DLL and plugin must come from the install folder, sees its window and has a
CPF judged; closes it (status 0), uninstalls silently and finds nothing left:
no install folder, no shortcut, no entry in the list. While the program
runs, the setup program and the uninstaller change nothing and end with
status 1618, also the uninstall command that the list gives deployment tools.
The wizard shows its own pictures, made from the icon, at 100 % and 200 %.

Usage: windows_setup_test.py --setup cpfcnpj-V-setup.exe --version V
           --makensis MAKENSIS --nsi setup.nsi --files files.nsh --icon cpfcnpj.ico
           --wizard-side side.bmp --wizard-header header.bmp
           --running-mutex NAME --wine-prefix-tool scripts/windows/wine-prefix --layout Unit1.json --shots DIR
           --status-probe exit_status_probe.exe
"""

import contextlib
import os
import pwd
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import client_geometry  # noqa: E402
from polling import Failure, expect, poll  # noqa: E402
from processes import run  # noqa: E402
from scenes import argument_parser, run_scenes  # noqa: E402
from program import CAPTION, wait_exit  # noqa: E402
from windows_e2e_test import (WindowsProgram, paste_by_portuguese_menu, portuguese_locale,  # noqa: E402
                              windows_desktop)

OLDER = "0.9.0"
KEY_PATH = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\cpfcnpj"
KEY = "HKLM\\" + KEY_PATH
SHORTCUT = r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\CPF e CNPJ.lnk"
ALPHANUMERIC_SHORTCUT = (r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs"
                         "\\CPF e CNPJ (CNPJ alfanumérico).lnk")
INSTALLED = r"C:\Program Files\cpfcnpj\cpfcnpj.exe"
INSTALL_FOLDER = r"C:\Program Files\cpfcnpj"
UNINSTALLER = INSTALL_FOLDER + r"\uninstall.exe"
# The setup program's and the uninstaller's windows and message boxes are
# captioned "CPF e CNPJ Setup", "Instalação do CPF e CNPJ" and the like.
SETUP_CAPTION = "CPF e CNPJ"
MESSAGE_BOX_HEIGHT = 250  # pixels: the wizard is higher, any message box lower
# The exit status of a setup program or uninstaller that changed nothing
# because the program runs (ERROR_INSTALL_ALREADY_RUNNING); Wine's own exit
# status of a Windows program keeps its low 8 bits (exit_status gives all).
PROGRAM_RUNNING = 1618


class Prefix:
    """A new Wine prefix in a folder of its own, with no DLL path."""

    def __init__(self, folder, tool, display, name="prefix"):
        self.path = os.path.join(folder, name)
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

    def running(self, part):
        """Whether a process of this prefix runs whose command line holds
        `part` (Wine gives each Windows process its Windows command line)."""
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/environ", "rb") as f:
                    if f"WINEPREFIX={self.path}".encode() not in f.read().split(b"\0"):
                        continue
                with open(f"/proc/{pid}/cmdline", "rb") as f:
                    if part.encode() in f.read():
                        return True
            except OSError:  # ended, or not ours to read
                continue
        return False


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


def shortcut_arguments(link):
    """The command-line arguments a shell link (.lnk) passes: its StringData
    COMMAND_LINE_ARGUMENTS, after the header, the item id list, the link
    info and the strings that come before it; "" where it has none."""
    flags = struct.unpack_from("<I", link, 0x14)[0]
    at = 0x4C
    if flags & 0x1:  # HasLinkTargetIDList
        at += 2 + struct.unpack_from("<H", link, at)[0]
    if flags & 0x2:  # HasLinkInfo
        at += struct.unpack_from("<I", link, at)[0]
    width = 2 if flags & 0x80 else 1  # IsUnicode
    for flag in (0x4, 0x8, 0x10, 0x20):  # name, relative path, working folder, arguments
        if not flags & flag:
            if flag == 0x20:
                return ""
            continue
        count = struct.unpack_from("<H", link, at)[0]
        text = link[at + 2:at + 2 + count * width]
        at += 2 + count * width
        if flag == 0x20:
            # Wine counts a string's terminating NUL in its length.
            return text.decode("utf-16-le" if width == 2 else "cp1252").rstrip("\0")
    return ""


def exit_status(prefix, probe, *command):
    """The whole exit status of `command` run under Wine as a deployment
    tool runs it (exit_status_probe: CreateProcessW, waiting for it)."""
    got = prefix.wine(probe, *command)
    text = got.stdout.decode("utf-8", "replace")
    for line in text.splitlines():
        if line.startswith("status "):
            return int(line.split()[1])
    raise Failure(f"no exit status from {' '.join(command)}: {text.strip()}")


def temporary_leftovers(prefix):
    """What the quiet uninstall command leaves in the user's temporary
    folder: its folders cpfcnpj-uninstall-*."""
    temp = prefix.unix(r"C:\users\%s\Temp" % pwd.getpwuid(os.getuid()).pw_name)
    if not os.path.isdir(temp):
        return []
    return sorted(name for name in os.listdir(temp) if name.startswith("cpfcnpj-uninstall-"))


def quiet_uninstall(desktop, prefix, probe):
    """Runs the list's QuietUninstallString as a deployment tool does and
    returns its whole exit status, once it has ended. Fails at once on any
    window of the uninstaller's: a silent command that asks questions keeps
    a deployment tool waiting for ever."""
    process = desktop.processes.start(["wine", probe, "--registry", KEY_PATH, "QuietUninstallString"],
                                      prefix.env, stdout=subprocess.PIPE)

    def ended():
        if setup_windows(desktop):
            desktop.shot("windows-setup-quiet-uninstall-window")
            raise Failure("the quiet uninstall command shows the uninstaller's window")
        return process.poll() is not None
    poll("the quiet uninstall command to end", ended, timeout=120)
    text = process.stdout.read()
    if not text.startswith("status "):
        raise Failure(f"no exit status from the quiet uninstall command: {text.strip()}")
    return int(text.split()[1])


def build_older_setup(args, folder):
    out = os.path.join(folder, f"cpfcnpj-{OLDER}-setup.exe")
    files, icon = os.path.abspath(args.files), os.path.abspath(args.icon)
    # zlib rather than the setup program's LZMA: built and unpacked in a
    # few seconds rather than half a minute; what it installs is the same.
    run(args.makensis, "-V2", "-XSetCompressor /FINAL zlib", f"-DVERSION={OLDER}", f"-DFILES={files}", f"-DICON={icon}",
        f"-DWIZARD_SIDE={os.path.abspath(args.wizard_side)}",
        f"-DWIZARD_HEADER={os.path.abspath(args.wizard_header)}",
        f"-DRUNNING_MUTEX={args.running_mutex}", f"-DOUTFILE={out}", args.nsi)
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
        for path in (INSTALLED, SHORTCUT, ALPHANUMERIC_SHORTCUT,
                     r"C:\Program Files\cpfcnpj\platforms\qwindows.dll"):
            if not os.path.exists(prefix.unix(path)):
                raise Failure(f"not installed: {path}")
        with open(prefix.unix(SHORTCUT), "rb") as link:
            link = link.read()
            target = shortcut_target(link)
            expect("the shortcut's arguments", shortcut_arguments(link), "")
        expect("the shortcut's target", target, INSTALLED)
        with open(prefix.unix(ALPHANUMERIC_SHORTCUT), "rb") as link:
            link = link.read()
            expect("the alphanumeric CNPJ shortcut's target", shortcut_target(link), INSTALLED)
            expect("the alphanumeric CNPJ shortcut's arguments", shortcut_arguments(link), "--cnpj-alfanumerico")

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

        log("the alphanumeric CNPJ, started as its Start-menu shortcut starts it")
        program = WindowsProgram(desktop, ["wine", target, "--cnpj-alfanumerico"], args.layout,
                                 env={k: prefix.env[k] for k in ("WINEPREFIX", "WINEDEBUG")},
                                 caption=CAPTION + " (CNPJ alfanumérico)")
        program.click("RadioGroup1", 1)
        program.click("Edit1")
        desktop.type("12abc34501de35")
        program.wait_text("Edit1", "12.ABC.345/01DE-35")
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
        expect("the alphanumeric CNPJ shortcut left", os.path.exists(prefix.unix(ALPHANUMERIC_SHORTCUT)), False)
    finally:
        prefix.stop()


def portuguese_session(folder):
    """The environment of a Brazilian Portuguese session (portuguese_locale),
    its locale made into `folder`'s locales/ where it must be."""
    locales = os.path.join(folder, "locales")
    os.makedirs(locales, exist_ok=True)
    return portuguese_locale(locales)


def installed_state(prefix):
    """What installing or uninstalling changes: each file of the install
    folder with its size and time, the shortcuts, the list's entry."""
    folder = prefix.unix(INSTALL_FOLDER)
    files = []
    for where, _, names in os.walk(folder):
        for name in names:
            info = os.stat(os.path.join(where, name))
            files.append((os.path.relpath(os.path.join(where, name), folder), info.st_size,
                          info.st_mtime_ns))
    return (sorted(files), os.path.exists(prefix.unix(SHORTCUT)),
            os.path.exists(prefix.unix(ALPHANUMERIC_SHORTCUT)), prefix.registry("DisplayVersion"))


def setup_windows(desktop):
    """The setup program's or the uninstaller's windows on the screen: id,
    width and height of each."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", SETUP_CAPTION],
                           env=desktop.env, capture_output=True, text=True).stdout.split()
    return [(w, *client_geometry(desktop.env, w)[2:]) for w in found]


def setup_box(desktop, not_this=None):
    """The id of the setup program's or the uninstaller's message box (a
    window other than `not_this`): a window of theirs too low to be their
    wizard. Wine's message box copies no text, so what it says is seen on
    the screenshots alone."""
    def found():
        return [w for w, _, height in setup_windows(desktop) if height < MESSAGE_BOX_HEIGHT and w != not_this]
    box = poll("the setup program's message box", found, timeout=120)[0]
    desktop.xdotool("windowactivate", "--sync", box)
    return box


def uninstall_silently(prefix, uninstaller=UNINSTALLER):
    """`uninstall.exe /S`, as the list's QuietUninstallString gave it
    before: it starts a copy of itself from the temporary folder and ends
    with 0; returns once that copy has ended too."""
    got = prefix.wine(prefix.unix(uninstaller), "/S")
    expect("the uninstaller's exit status (it hands over to its copy)", got.returncode, 0)
    poll("the uninstaller's copy to end", lambda: not prefix.running("~nsu"), timeout=120)


def running_copy_scene(desktop, folder, args, log):
    """While the program runs, the setup program and the uninstaller change
    nothing: silently they end with status 1618, the uninstaller also when
    started by the list's quiet uninstall command, which leaves nothing
    behind; interactively they ask for the program to be closed (Retry,
    Cancel). Once it is closed both work."""
    prefix = Prefix(folder, args.wine_prefix_tool, desktop.env["DISPLAY"], "running-copy")
    try:
        install(prefix, args.setup, args.version)
        program = WindowsProgram(desktop, ["wine", INSTALLED], args.layout,
                                 env={k: prefix.env[k] for k in ("WINEPREFIX", "WINEDEBUG")})
        before = installed_state(prefix)

        log("the program running: a silent install refuses")
        expect("the setup program's exit status", exit_status(prefix, args.status_probe, args.setup, "/S"),
               PROGRAM_RUNNING)
        expect("what is installed", installed_state(prefix), before)

        log("a silent uninstall refuses, run in place (_?=); by its handover it changes nothing")
        # _?= takes the rest of the command line, unquoted, as the folder: so
        # many arguments as it has words, which Wine joins with blanks.
        got = exit_status(prefix, args.status_probe, prefix.unix(UNINSTALLER), "/S",
                          *("_?=" + INSTALL_FOLDER).split(" "))
        expect("the uninstaller's exit status", got, PROGRAM_RUNNING)
        uninstall_silently(prefix)
        expect("what is installed", installed_state(prefix), before)

        log("the list's quiet uninstall command refuses with the uninstaller's status, and leaves nothing")
        expect("the quiet uninstall command's exit status", quiet_uninstall(desktop, prefix, args.status_probe),
               PROGRAM_RUNNING)
        expect("what is installed", installed_state(prefix), before)
        expect("left in the temporary folder", temporary_leftovers(prefix), [])

        log("interactively, in Portuguese: a message asks for the program to be closed; Retry asks again")
        setup = desktop.processes.start(["wine", args.setup], {**prefix.env, **portuguese_session(folder)},
                                        stderr=subprocess.DEVNULL)
        box = setup_box(desktop)
        desktop.shot("windows-setup-02-running-copy-message")
        desktop.keys("Return")  # Retry, the first button
        box = setup_box(desktop, not_this=box)

        log("Cancel: status 1618, nothing changed")
        desktop.keys("Escape")
        expect("the setup program's exit status", wait_exit(setup, 120), PROGRAM_RUNNING & 0xFF)
        expect("what is installed", installed_state(prefix), before)

        log("the uninstaller asks the same")
        uninstaller = desktop.processes.start(["wine", prefix.unix(UNINSTALLER)], prefix.env,
                                              stderr=subprocess.DEVNULL)
        setup_box(desktop)
        desktop.shot("windows-setup-03-running-copy-uninstaller")
        desktop.keys("Escape")
        wait_exit(uninstaller, 120)
        poll("the uninstaller's copy to end", lambda: not prefix.running("~nsu"), timeout=120)
        expect("what is installed", installed_state(prefix), before)

        log("closed: a silent install and uninstall work and leave nothing")
        program.close()
        install(prefix, args.setup, args.version)
        uninstall_silently(prefix)
        expect("the install folder left", os.path.exists(prefix.unix(INSTALL_FOLDER)), False)
        expect("the shortcut left", os.path.exists(prefix.unix(SHORTCUT)), False)
        expect("the entry in the list", prefix.registry("DisplayName"), None)
    finally:
        prefix.stop()


# Folders the setup program makes for the install folder, and what the
# uninstaller leaves of them: the tag, the folders there before, whether an
# older version is installed there first, a file put in after installing,
# the install folder, the folders left and the folders gone.
MADE_FOLDER_ROWS = [
    ("every folder made", [], False, None, r"C:\Programas\Empresa\cpfcnpj",
     [], [r"C:\Programas"]),
    ("an empty folder that was there stays", [r"C:\Vazia"], False, None, r"C:\Vazia\Nova\cpfcnpj",
     [r"C:\Vazia"], [r"C:\Vazia\Nova"]),
    ("a made folder with a file of its own stays", [], False, r"C:\Programas\leia.txt",
     r"C:\Programas\Empresa\cpfcnpj", [r"C:\Programas"], [r"C:\Programas\Empresa"]),
    ("over an older version", [], True, None, r"C:\Programas\Empresa\cpfcnpj",
     [], [r"C:\Programas"]),
]


def made_folders_scene(desktop, folder, args, log):
    """The uninstaller removes the folders that the setup program made for
    the install folder, where they are empty, and no folder that was there
    before."""
    prefix = Prefix(folder, args.wine_prefix_tool, desktop.env["DISPLAY"], "made-folders")
    older = build_older_setup(args, folder)
    failures = []
    try:
        for tag, before, over_older, put, target, left, gone in MADE_FOLDER_ROWS:
            log(f"made folders: {tag}")
            for path in before:
                os.makedirs(prefix.unix(path))
            # /D= is the last argument, unquoted.
            if over_older:
                expect("the older setup program's exit status",
                       prefix.wine(older, "/S", "/D=" + target).returncode, 0)
            expect("the setup program's exit status", prefix.wine(args.setup, "/S", "/D=" + target).returncode, 0)
            expect("the install folder", prefix.registry("InstallLocation"), target)
            if put:
                open(prefix.unix(put), "w").close()
            uninstall_silently(prefix, target + r"\uninstall.exe")
            present = {path: os.path.isdir(prefix.unix(path)) for path in left + gone + [target]}
            want = {path: path in left for path in present}
            if present != want:
                failures.append(f"{tag}: folders there {present}, want {want}")
            for path in before + left:
                shutil.rmtree(prefix.unix(path), ignore_errors=True)
    finally:
        prefix.stop()
    if failures:
        raise Failure("; ".join(failures))


def windows_processes(prefix):
    """The prefix's Windows processes as Windows lists them (wmic): a row of
    name, id and parent's id each."""
    text = prefix.wine("wmic", "process", "get", "Caption,ParentProcessId,ProcessId").stdout
    lines = text.decode("utf-16").splitlines()
    header = lines[0].split()
    rows = []
    for line in lines[1:]:
        fields = dict(zip(header, line.split()))
        if len(fields) == 3:
            rows.append((fields["Caption"], int(fields["ProcessID"]), int(fields["ParentProcessID"])))
    return rows


def finish_page_scene(desktop, folder, args, log):
    """Interactively over a running copy: Retry, once the program is
    closed, goes on to the wizard; installed, the finish page's "Executar"
    starts the program through the shell: its parent is not the setup
    program (which on Windows runs as administrator; Wine runs every process
    as the one user, so that the program is not elevated it cannot show)."""
    prefix = Prefix(folder, args.wine_prefix_tool, desktop.env["DISPLAY"], "finish-page")
    try:
        install(prefix, args.setup, args.version)
        program = WindowsProgram(desktop, ["wine", INSTALLED], args.layout,
                                 env={k: prefix.env[k] for k in ("WINEPREFIX", "WINEDEBUG")})
        setup = desktop.processes.start(["wine", args.setup], prefix.env, stderr=subprocess.DEVNULL)
        box = setup_box(desktop)

        log("the program closed, Retry goes on to the wizard")
        program.close()
        desktop.xdotool("windowactivate", "--sync", box)
        desktop.keys("Return")
        wizard = poll("the setup program's wizard", lambda: [
            w for w, _, height in setup_windows(desktop) if height >= MESSAGE_BOX_HEIGHT], timeout=120)[0]
        setups = [row for row in windows_processes(prefix) if row[0].endswith("-setup.exe")]
        expect("setup programs running", len(setups), 1)
        desktop.shot("windows-setup-04-wizard")

        log("Instalar, then Concluir with Executar checked: the program starts")
        desktop.xdotool("windowactivate", "--sync", wizard)
        desktop.keys("Return")
        # Return until the program's window shows: on the finish page it is
        # Concluir, while the files are being installed it does nothing.
        for attempt in range(10):
            try:
                poll("the program's window", lambda: desktop.windows_named(CAPTION), timeout=10)
                break
            except Failure:
                if attempt == 9:
                    raise
            if setup.poll() is None:
                desktop.shot("windows-setup-05-finish-page")
                desktop.xdotool("windowactivate", "--sync", wizard)
                desktop.keys("Return")
        expect("the setup program's exit status", wait_exit(setup, 120), 0)
        started = [row for row in windows_processes(prefix) if row[0].lower() == "cpfcnpj.exe"]
        expect("copies of the program running", len(started), 1)
        if started[0][2] == setups[0][1]:
            raise Failure("the program was started by the setup program itself")
        desktop.shot("windows-setup-06-started-from-finish-page")
        run("wmctrl", "-c", CAPTION, env=desktop.env)
        poll("the program's window to close", lambda: not desktop.windows_named(CAPTION))
    finally:
        prefix.stop()


def installed_in_portuguese_scene(desktop, folder, args, log):
    """The installed program finds Qt's translation by the path its qt.conf
    gives: in a Portuguese session Qt's own texts are Portuguese."""
    prefix = Prefix(folder, args.wine_prefix_tool, desktop.env["DISPLAY"], "portuguese")
    try:
        install(prefix, args.setup, args.version)
        program = WindowsProgram(desktop, ["wine", INSTALLED], args.layout,
                                 env={**portuguese_session(folder),
                                      **{k: prefix.env[k] for k in ("WINEPREFIX", "WINEDEBUG")}})
        paste_by_portuguese_menu(desktop, program)
        program.close()
    finally:
        prefix.stop()


class Pixels:
    """An image's pixels from a binary PPM (P6, 8 bits a channel, as
    ImageMagick writes it with -depth 8): width,
    height, and (r, g, b) of the pixel at x, y by calling it."""

    def __init__(self, ppm):
        _, width, height, _, self.data = ppm.split(maxsplit=4)
        self.width, self.height = int(width), int(height)

    def __call__(self, x, y):
        at = 3 * (y * self.width + x)
        return tuple(self.data[at:at + 3])

    @staticmethod
    def of_file(path):
        return Pixels(subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True,
                                     check=True).stdout)

    @staticmethod
    def of_screen(desktop, x, y, width, height):
        return Pixels(subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}",
                                      "+repage", "-depth", "8", "ppm:-"], env=desktop.env,
                                     capture_output=True, check=True).stdout)


def card_blue(pixel):
    """Whether `pixel` is of the blues of the icon's card, its outline and
    band (#000080, #0000ff and their mixes), which no other part of the
    wizard's pictures or pages has."""
    r, g, b = pixel
    return r <= 8 and g <= 8 and b >= 100


# LogPixels of 100 % and 200 %, and the least share of the icon's pixels
# on the screen that are colours of the picture. The wizard stretches its
# pictures (made at 200 %) to its controls: at 96 DPI exactly by half, at
# 192 by 1 in width but under Wine by 0.955 in height (its dialog font's
# line is 25 pixels high there, not twice 13), which mixes 17 % of them.
WIZARD_SCALES = ((96, 1.0), (192, 0.75))


def card_box(pixels):
    """The box (left, top, right, bottom, all included) of the icon's card
    among `pixels`, or None where there is none."""
    at = [(x, y) for y in range(pixels.height) for x in range(pixels.width) if card_blue(pixels(x, y))]
    if not at:
        return None
    return (min(x for x, _ in at), min(y for _, y in at), max(x for x, _ in at), max(y for _, y in at))


def check_wizard_picture(name, grab, picture, scale, exact_share):
    """The icon's card of `picture` (the wizard's picture as made at 200 %)
    stands in the screen's pixels that `grab` returns, once it shows there,
    at `scale` (0.5 at 100 %, 1 at 200 %) of its size,
    within 5 % and a pixel, and at least `exact_share` of its pixels on the
    screen are colours of the picture near the same place: the picture made
    from the icon, not NSIS's stock one, and sharp, where every pixel is,
    with no colour mixed by a smoothing stretch."""
    def shown():
        screen = grab()
        box = card_box(screen)
        return box and (screen, box)
    screen, on_screen = poll(f"{name} on the screen", shown)
    drawn = card_box(picture)
    sides = [(on_screen[2] - on_screen[0] + 1, drawn[2] - drawn[0] + 1),
             (on_screen[3] - on_screen[1] + 1, drawn[3] - drawn[1] + 1)]
    for got, made in sides:
        if abs(got - made * scale) > 0.05 * made * scale + 1:
            raise Failure(f"{name}: the icon's card is {sides[0][0]} x {sides[1][0]} on the screen, "
                          f"want {sides[0][1] * scale:g} x {sides[1][1] * scale:g}")
    mixed = []
    for y in range(on_screen[1], on_screen[3] + 1):
        py = drawn[1] + (y - on_screen[1]) * (sides[1][1] - 1) // max(sides[1][0] - 1, 1)
        for x in range(on_screen[0], on_screen[2] + 1):
            px = drawn[0] + (x - on_screen[0]) * (sides[0][1] - 1) // max(sides[0][0] - 1, 1)
            near = {picture(i, j) for i in range(max(px - 2, 0), min(px + 3, picture.width))
                    for j in range(max(py - 2, 0), min(py + 3, picture.height))}
            if screen(x, y) not in near:
                mixed.append((x, y, screen(x, y), px, py))
    share = 1 - len(mixed) / (sides[0][0] * sides[1][0])
    if share < exact_share:
        x, y, got, px, py = mixed[0]
        raise Failure(f"{name}: {share:.3f} of the card's pixels are the picture's colours, want {exact_share}; "
                      f"the first other, at {x}, {y}, is {got}, none of the picture's near {px}, {py}")
    return share


def side_picture_shown(desktop, x, y, height):
    """Whether the wizard whose client area's top left is `x`, `y` shows the
    side picture's blue ground at its left edge: the finish page."""
    r, g, b = Pixels.of_screen(desktop, x + 4, y + height // 2, 1, 1)(0, 0)
    return b >= 0x70 and b - r >= 0x40 and b - g >= 0x30


def wizard_pictures_scene(desktop, folder, args, log):
    """The wizard's own pictures, made from the icon at build time, in a
    Portuguese session at 100 % and 200 % (each in a prefix of its own): the
    header's on the folder page, the side picture on the finish page."""
    header, side = Pixels.of_file(args.wizard_header), Pixels.of_file(args.wizard_side)
    for dpi, exact_share in WIZARD_SCALES:
        prefix = Prefix(folder, args.wine_prefix_tool, desktop.env["DISPLAY"], f"wizard-{dpi}")
        try:
            for key in (r"HKCU\Control Panel\Desktop",
                        r"HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts"):
                got = prefix.wine("reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f")
                expect(f"reg add {key} LogPixels", got.returncode, 0)
            scale = dpi / 192
            setup = desktop.processes.start(["wine", args.setup], {**prefix.env, **portuguese_session(folder)},
                                            stderr=subprocess.DEVNULL)
            wizard, width, height = poll("the setup program's wizard", lambda: [
                row for row in setup_windows(desktop) if row[2] >= MESSAGE_BOX_HEIGHT], timeout=120)[0]
            x, y = client_geometry(desktop.env, wizard)[:2]
            desktop.shot(f"windows-setup-wizard-{dpi}-folder-page")
            share = check_wizard_picture(
                f"the header at {dpi} DPI",
                lambda: Pixels.of_screen(desktop, x + width // 2, y, width // 2, height // 5),
                header, scale, exact_share)
            log(f"{dpi} DPI, the folder page: {share:.3f} of the header's icon in the picture's colours")

            desktop.xdotool("windowactivate", "--sync", wizard)
            desktop.keys("Return")  # Instalar
            poll("the finish page", lambda: side_picture_shown(desktop, x, y, height), timeout=120)
            desktop.shot(f"windows-setup-wizard-{dpi}-finish-page")
            share = check_wizard_picture(
                f"the side picture at {dpi} DPI",
                lambda: Pixels.of_screen(desktop, x, y, width * 2 // 5, height * 4 // 5),
                side, scale, exact_share)
            log(f"{dpi} DPI, the finish page: {share:.3f} of the side picture's icon in the picture's colours")
            if setup.poll() is not None:
                raise Failure(f"the setup program ended on its finish page, status {setup.returncode}")
        finally:
            prefix.stop()


def desktop_with_folder(shots, prefix):
    """The setup of run_scenes for the setup programs' tests: a Windows
    desktop (windows_desktop) with desktop.folder a new folder named from
    `prefix`, removed after each scene."""
    @contextlib.contextmanager
    def setup(processes, log):
        desktop = windows_desktop(processes, shots)
        desktop.folder = tempfile.mkdtemp(prefix=prefix)
        try:
            yield desktop
        finally:
            shutil.rmtree(desktop.folder, ignore_errors=True)
    return setup


def main():
    parser = argument_parser()
    for name in ("setup", "version", "makensis", "nsi", "files", "icon", "wizard-side", "wizard-header",
                 "running-mutex", "wine-prefix-tool", "layout", "shots", "status-probe"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    os.makedirs(args.shots, exist_ok=True)

    setup = desktop_with_folder(args.shots, "cpfcnpj-setup-test.")

    return run_scenes("windows_setup",
                      [("windows_setup", lambda desktop, log: scenes(desktop, desktop.folder, args, log)),
                       ("running_copy", lambda desktop, log: running_copy_scene(desktop, desktop.folder, args, log)),
                       ("made_folders", lambda desktop, log: made_folders_scene(desktop, desktop.folder, args, log)),
                       ("finish_page", lambda desktop, log: finish_page_scene(desktop, desktop.folder, args, log)),
                       ("installed_in_portuguese",
                        lambda desktop, log: installed_in_portuguese_scene(desktop, desktop.folder, args, log)),
                       ("wizard_pictures",
                        lambda desktop, log: wizard_pictures_scene(desktop, desktop.folder, args, log))],
                      setup, needs_session_bus=False, only=args.scenes)


if __name__ == "__main__":
    sys.exit(main())
