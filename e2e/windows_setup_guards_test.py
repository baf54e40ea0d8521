#!/usr/bin/python3
"""What the setup program refuses, under Wine in new prefixes: to go ahead
over a copy of the program that runs in another session (seen by its global
name alone, or there but not to be opened, as another user's is), to
install into a folder that holds another program's files (silently with
status 145, interactively with a message and the folder page again), and to
run a DLL planted beside it; and what the uninstaller removes: only the
files the installation wrote. Also that neither the setup program nor the
uninstaller claims ASLR without the relocations that make it movable.

Usage: windows_setup_guards_test.py --setup cpfcnpj-V-setup.exe --version V
           --running-mutex NAME --wine-prefix-tool scripts/windows/wine-prefix --shots DIR
           --status-probe exit_status_probe.exe --other-session-copy other_session_copy.exe
           --planted-dll planted_dll.dll
"""

import contextlib
import os
import shutil
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from polling import Failure, expect, poll  # noqa: E402
from program import wait_exit  # noqa: E402
from scenes import argument_parser, run_scenes  # noqa: E402
from windows_setup_test import (INSTALL_FOLDER, MESSAGE_BOX_HEIGHT, PROGRAM_RUNNING, SHORTCUT,  # noqa: E402
                                UNINSTALLER, Prefix, desktop_with_folder, exit_status, install,
                                installed_state,
                                portuguese_session, quiet_uninstall, setup_windows,
                                temporary_leftovers)

FOLDER_NOT_OURS = 145  # ERROR_DIR_NOT_EMPTY: the setup program's status for another program's folder


def windows_path(path):
    """A Unix path as a Windows program under Wine names it (drive Z:)."""
    return "Z:" + path.replace("/", "\\")


@contextlib.contextmanager
def other_session_copy(desktop, prefix, args, folder, *options):
    """A copy of the program as the setup program sees one in another
    session (other_session_copy), held while the block runs."""
    ready = os.path.join(folder, "other-session-copy-ready")
    if os.path.exists(ready):
        os.remove(ready)
    holder = desktop.processes.start(["wine", args.other_session_copy, args.running_mutex, windows_path(ready),
                                      *options], prefix.env)

    def held():
        if holder.poll() is not None:
            raise Failure(f"other_session_copy ended with {holder.returncode}: {holder.stderr.read()}")
        return os.path.exists(ready)
    poll("the copy in another session to hold its name", held, timeout=60)
    try:
        yield
    finally:
        holder.kill()
        holder.wait()


# A copy of the program that the setup program's own session sees only as
# this: the tag, and other_session_copy's options.
OTHER_SESSION_ROWS = [
    ("a copy in another session: its global name alone", []),
    ("another user's copy: a name there that cannot be opened", ["--not-openable"]),
]


def another_session_scene(desktop, folder, args, log):
    """A copy of the program in another session (another user's, or the
    user's beside a deployment tool in session 0) stops the setup program
    and the list's quiet uninstall command with status 1618, and nothing
    changes; once it has ended, the quiet command uninstalls and leaves
    nothing."""
    prefix = Prefix(folder, args.wine_prefix_tool, desktop.env["DISPLAY"], "another-session")
    try:
        install(prefix, args.setup, args.version)
        before = installed_state(prefix)
        for tag, options in OTHER_SESSION_ROWS:
            log(tag)
            with other_session_copy(desktop, prefix, args, folder, *options):
                expect(f"{tag}: the setup program's exit status",
                       exit_status(prefix, args.status_probe, args.setup, "/S"), PROGRAM_RUNNING)
                expect(f"{tag}: the quiet uninstall command's exit status",
                       quiet_uninstall(desktop, prefix, args.status_probe), PROGRAM_RUNNING)
                expect(f"{tag}: what is installed", installed_state(prefix), before)

        log("the copy ended: the quiet uninstall command leaves nothing")
        expect("the quiet uninstall command's exit status", quiet_uninstall(desktop, prefix, args.status_probe), 0)
        expect("the install folder left", os.path.exists(prefix.unix(INSTALL_FOLDER)), False)
        expect("the shortcut left", os.path.exists(prefix.unix(SHORTCUT)), False)
        expect("the entry in the list", prefix.registry("DisplayName"), None)
        expect("left in the temporary folder", temporary_leftovers(prefix), [])
    finally:
        prefix.stop()


SHARED = r"C:\Compartilhada"
# Another program's files in SHARED, with names the program's own files
# have too: the path below it and what it holds.
OTHER_PROGRAM_FILES = {
    "Qt6Core.dll": b"Qt6Core.dll de outro programa",
    "qt.conf": b"[Paths]\r\nPrefix = outro\r\n",
    "platforms/qwindows.dll": b"qwindows.dll de outro programa",
}


def folder_contents(path):
    """Each file below `path`, by its path below it, with its bytes."""
    found = {}
    for where, _, names in os.walk(path):
        for name in names:
            with open(os.path.join(where, name), "rb") as f:
                found[os.path.relpath(os.path.join(where, name), path)] = f.read()
    return found


def press_until(desktop, window, key, what, found, attempts=6):
    """Presses `key` in `window` until found() returns something true, and
    returns that; waits 20 seconds after each press."""
    for attempt in range(attempts):
        desktop.xdotool("windowactivate", "--sync", window)
        desktop.keys(key)
        try:
            return poll(what, found, timeout=20)
        except Failure:
            if attempt == attempts - 1:
                raise


def nothing_installed(prefix, what):
    expect(f"{what}: the entry in the list", prefix.registry("DisplayName"), None)
    expect(f"{what}: the shortcut", os.path.exists(prefix.unix(SHORTCUT)), False)


def foreign_folder_scene(desktop, folder, args, log):
    """Into a folder that holds another program's files the setup program
    does not install: silently it ends with status 145, interactively it
    says so and shows the folder page again, where another folder may be
    chosen, and the other program's files stay as they were; an empty
    folder, and then the program's own, take it. The uninstaller removes the files it installed and leaves a file
    put into the install folder since, and the folder with it."""
    prefix = Prefix(folder, args.wine_prefix_tool, desktop.env["DISPLAY"], "foreign-folder")
    try:
        shared = prefix.unix(SHARED)
        for relative, data in OTHER_PROGRAM_FILES.items():
            os.makedirs(os.path.dirname(os.path.join(shared, relative)), exist_ok=True)
            with open(os.path.join(shared, relative), "wb") as f:
                f.write(data)

        log("silently into another program's folder: status 145, its files untouched")
        expect("the setup program's exit status",
               exit_status(prefix, args.status_probe, args.setup, "/S", "/D=" + SHARED), FOLDER_NOT_OURS)
        expect("the other program's folder", folder_contents(shared), OTHER_PROGRAM_FILES)
        nothing_installed(prefix, "refused silently")

        log("interactively, in Portuguese: a message, then the folder page again")
        setup = desktop.processes.start(["wine", args.setup, "/D=" + SHARED],
                                        {**prefix.env, **portuguese_session(folder)}, stderr=subprocess.DEVNULL)
        wizard = poll("the setup program's wizard", lambda: [
            w for w, _, height in setup_windows(desktop) if height >= MESSAGE_BOX_HEIGHT], timeout=120)[0]
        # Instalar, on the folder page, until the message box shows: any
        # other window of the setup program's (Wine maps some at their final
        # height, some first taller). A wizard only just shown may lose the
        # key on a busy machine.
        box = press_until(desktop, wizard, "Return", "the setup program's message box",
                          lambda: [w for w, _, _ in setup_windows(desktop) if w != wizard])[0]
        desktop.xdotool("windowactivate", "--sync", box)
        desktop.shot("windows-setup-guards-01-another-programs-folder")
        desktop.keys("Return")  # OK
        poll("the message box to close", lambda: [w for w, _, _ in setup_windows(desktop)] == [wizard])
        desktop.shot("windows-setup-guards-02-folder-page-again")
        expect("the setup program still running on its folder page", setup.poll(), None)
        expect("the other program's folder", folder_contents(shared), OTHER_PROGRAM_FILES)

        log("another folder typed into the page: the setup program installs there")
        other = r"C:\Outra"
        desktop.xdotool("windowactivate", "--sync", wizard)
        desktop.type(other)  # the folder field has the focus, its text selected
        desktop.keys("Return")  # Instalar
        poll("the install into the folder chosen", lambda: prefix.registry("InstallLocation") == other, timeout=120)
        desktop.shot("windows-setup-guards-03-installed-into-another-folder")
        setup.kill()  # on the finish page, whose Executar would start the program
        setup.wait()
        expect("the other program's folder", folder_contents(shared), OTHER_PROGRAM_FILES)

        log("an empty folder takes it, and then again as the program's own")
        empty = r"C:\Vazia"
        os.makedirs(prefix.unix(empty))
        for when in ("first", "again"):
            expect(f"the setup program's exit status, {when}",
                   exit_status(prefix, args.status_probe, args.setup, "/S", "/D=" + empty), 0)
            expect("the install folder", prefix.registry("InstallLocation"), empty)

        expect("the folder installed into before, once the program moved", os.path.exists(prefix.unix(other)), False)

        log("uninstalled: a file put into the install folder since stays, and the folder with it")
        notes = os.path.join(prefix.unix(empty), "notas.txt")
        with open(notes, "wb") as f:
            f.write(b"notas do usuario")
        expect("the quiet uninstall command's exit status", quiet_uninstall(desktop, prefix, args.status_probe), 0)
        expect("the install folder after uninstalling", folder_contents(prefix.unix(empty)),
               {"notas.txt": b"notas do usuario"})
        nothing_installed(prefix, "uninstalled")
    finally:
        prefix.stop()


IMAGE_FILE_RELOCS_STRIPPED = 0x0001
IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA = 0x0020
IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE = 0x0040


def address_claims(path):
    """A PE file's claim to be movable by ASLR, and whether it can be: its
    DllCharacteristics' DYNAMIC_BASE and HIGH_ENTROPY_VA bits, and whether
    it has relocations (not stripped, a base relocation table)."""
    with open(path, "rb") as f:
        data = f.read(4096)
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise Failure(f"{path} is not a PE file")
    characteristics = struct.unpack_from("<H", data, pe + 22)[0]
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    if magic != 0x20B:
        raise Failure(f"{path} is not a 64-bit PE file")
    dll_characteristics = struct.unpack_from("<H", data, optional + 70)[0]
    relocation_size = struct.unpack_from("<I", data, optional + 112 + 5 * 8 + 4)[0]  # data directory 5
    return (bool(dll_characteristics & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE),
            bool(dll_characteristics & IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA),
            not characteristics & IMAGE_FILE_RELOCS_STRIPPED and relocation_size > 0)


def check_address_claims(path, what):
    dynamic_base, high_entropy, movable = address_claims(path)
    if dynamic_base and not movable or high_entropy and not dynamic_base:
        raise Failure(f"{what} claims ASLR {dynamic_base} (high entropy {high_entropy}) "
                      f"but has relocations {movable}")


def planted_dll_scene(desktop, folder, args, log):
    """A shcore.dll planted beside the setup program (a Downloads folder)
    does not run inside it; beside another program that loads DLLs from its
    own folder, the same file does, so that it is the setup program that is
    shown not to take it. The setup program and the uninstaller it installs
    claim ASLR only with relocations to be moved by."""
    prefix = Prefix(folder, args.wine_prefix_tool, desktop.env["DISPLAY"], "planted-dll")
    # A program that calls into the planted DLL crashes: it ends at once
    # rather than waiting in Wine's debugger.
    prefix.env["WINEDLLOVERRIDES"] += ";winedbg.exe=d"
    try:
        log("the planted DLL runs in a program that takes it from its own folder")
        control = prefix.unix(r"C:\Controle")
        os.makedirs(control)
        shutil.copy(args.status_probe, control)
        shutil.copy(args.planted_dll, os.path.join(control, "shcore.dll"))
        prefix.wine(os.path.join(control, os.path.basename(args.status_probe)), "cmd.exe", "/c", "exit")
        expect("the planted DLL ran in the control program",
               os.path.exists(os.path.join(control, "shcore.dll.loaded")), True)

        log("the setup program, run from a Downloads folder with shcore.dll planted beside it")
        downloads = prefix.unix(r"C:\Downloads")
        os.makedirs(downloads)
        setup = shutil.copy(args.setup, downloads)
        shutil.copy(args.planted_dll, os.path.join(downloads, "shcore.dll"))
        marker = os.path.join(downloads, "shcore.dll.loaded")
        process = desktop.processes.start(["wine", setup, "/S"], prefix.env, stderr=subprocess.DEVNULL)

        def ended():
            if os.path.exists(marker):
                raise Failure("the setup program ran the shcore.dll planted beside it")
            return process.poll() is not None
        poll("the setup program to end", ended, timeout=120)
        expect("the setup program's exit status", process.returncode, 0)
        expect("the planted DLL ran in the setup program", os.path.exists(marker), False)

        log("no ASLR claimed without relocations")
        check_address_claims(args.setup, "the setup program")
        check_address_claims(prefix.unix(UNINSTALLER), "the uninstaller")
    finally:
        prefix.stop()


def main():
    parser = argument_parser()
    for name in ("setup", "version", "running-mutex", "wine-prefix-tool", "shots", "status-probe", "other-session-copy",
                 "planted-dll"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    os.makedirs(args.shots, exist_ok=True)

    setup = desktop_with_folder(args.shots, "cpfcnpj-setup-guards-test.")

    scenes = [("another_session", another_session_scene), ("foreign_folder", foreign_folder_scene),
              ("planted_dll", planted_dll_scene)]
    return run_scenes("windows_setup_guards",
                      [(name, lambda desktop, log, scene=scene: scene(desktop, desktop.folder, args, log))
                       for name, scene in scenes],
                      setup, needs_session_bus=False, only=args.scenes)


if __name__ == "__main__":
    sys.exit(main())
