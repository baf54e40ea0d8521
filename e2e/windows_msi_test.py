#!/usr/bin/python3
"""The MSI package as an office's IT deploys it, under Wine in prefixes of
its own.

Reads the package back with msiinfo (ProductCode, ProductVersion, the
shortcut table, 64-bit components, the entry's properties); installs an
older version that the test builds itself (msi.py), then this one over it
with `msiexec /i ... /qn`; refuses the older one again (a downgrade), repairs
with the same version, uninstalls with `/x ... /qn` and finds nothing left.
While the program runs the package changes nothing; the setup program and
the package each refuse to install over the other's installation.

Usage: windows_msi_test.py --msi cpfcnpj-V-x64.msi --version V --upgrade-code GUID
           --msi-tool msi.py --wxs cpfcnpj.wxs --bundle FOLDER --icon cpfcnpj.ico
           --running-copy-action msi_running_copy.dll --help-link URL --wixl WIXL --msibuild MSIBUILD
           --setup cpfcnpj-V-setup.exe --wine-prefix-tool scripts/windows/wine-prefix
           --layout Unit1.json --shots DIR
"""

import contextlib
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import uuid

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import client_geometry  # noqa: E402
from polling import Failure, expect, poll  # noqa: E402
from processes import run  # noqa: E402
from program import CAPTION, wait_exit  # noqa: E402
from scenes import argument_parser, run_scenes  # noqa: E402
from windows_e2e_test import WindowsProgram, windows_desktop  # noqa: E402
from windows_setup_test import (Prefix, portuguese_session, setup_box,  # noqa: E402
                                shortcut_arguments, shortcut_target)

OLDER = "0.9.0"
PRODUCT = "CPF e CNPJ"
PUBLISHER = "Os desenvolvedores do cpfcnpj"
UNINSTALL = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
SETUP_KEY = UNINSTALL + r"\cpfcnpj"
INSTALL_FOLDER = r"C:\Program Files\cpfcnpj"
INSTALLED = INSTALL_FOLDER + r"\cpfcnpj.exe"
SHORTCUT_NAMES = ("CPF e CNPJ.lnk", "CPF e CNPJ (CNPJ alfanumérico).lnk")
# Windows puts a per-machine package's shortcuts into the all-users Start
# menu; Wine into the user's.
START_MENUS = (r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs",
               r"C:\users\root\AppData\Roaming\Microsoft\Windows\Start Menu\Programs")
INSTALL_FAILURE = 1603  # ERROR_INSTALL_FAILURE: a launch condition or a custom action refused
OTHER_VERSION = 1638  # ERROR_PRODUCT_VERSION: the setup program's status over the package's installation
MESSAGE_BOX_HEIGHT = 250  # pixels: a message box is lower
# The captions of Windows Installer's message boxes under Wine: a custom
# action's message, a launch condition's.
INSTALLER_CAPTION = "Windows Installer"
LAUNCH_CONDITION_CAPTION = "Install Failed"


def product_code(upgrade_code, version):
    """The ProductCode msi.py gives a version: computed here on its own from
    the rule (a name-based UUID of the version under the UpgradeCode)."""
    return "{" + str(uuid.uuid5(uuid.UUID(upgrade_code), version)).upper() + "}"


def packed_guid(code):
    """A GUID as Windows Installer names its registry keys: the first three
    groups reversed, each byte of the last two with its hex digits swapped."""
    groups = code.strip("{}").split("-")
    return "".join([g[::-1] for g in groups[:3]] +
                   ["".join(g[i + 1] + g[i] for i in range(0, len(g), 2)) for g in groups[3:]])


def msi_table(msi, table):
    """The rows of `table` of the package, as msiinfo exports them: a dict
    of column to value each."""
    text = subprocess.run(["msiinfo", "export", msi, table], check=True, capture_output=True,
                          text=True).stdout
    lines = text.split("\r\n") if "\r\n" in text else text.split("\n")
    columns = lines[0].split("\t")
    return [dict(zip(columns, line.split("\t"))) for line in lines[3:] if line]


def properties(msi):
    return {row["Property"]: row["Value"] for row in msi_table(msi, "Property")}


def build_msi(args, version, out):
    run("python3", args.msi_tool, "--wxs", args.wxs, "--bundle", args.bundle, "--version", version,
        "--upgrade-code", args.upgrade_code, "--icon", args.icon, "--help-link", args.help_link,
        "--running-copy-action", args.running_copy_action, "--out", out, "--wixl", args.wixl,
        "--msibuild", args.msibuild)
    return out


def bundle_files(bundle):
    """The bundle's files: relative Windows path to the SHA-256 of each."""
    files = {}
    for where, _, names in os.walk(bundle):
        for name in names:
            path = os.path.join(where, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, bundle).replace(os.sep, "\\")] = hashlib.sha256(f.read()).hexdigest()
    return files


class MsiPrefix(Prefix):
    """A Wine prefix copied from a template made once (wineboot takes
    seconds, a copy a fraction of one), and what Windows Installer did in it."""

    def __init__(self, template, folder, tool, display, name):
        shutil.copytree(template, os.path.join(folder, name), symlinks=True)
        super().__init__(folder, tool, display, name)
        # A batch file prints the whole exit status, which Wine's own status
        # gives modulo 256 (1603 comes back as 67).
        with open(self.unix(r"C:\cpfcnpj-status.bat"), "w", newline="\r\n") as f:
            f.write("@%*\n@echo status %errorlevel%\n")

    def status(self, *command):
        got = self.wine("cmd", "/c", r"C:\cpfcnpj-status.bat", *command)
        found = re.findall(rb"^status (-?\d+)\r?$", got.stdout, re.MULTILINE)
        if not found:
            raise Failure(f"no exit status from {command}: {got.stdout[-500:]!r}")
        return int(found[-1])

    def msiexec(self, *arguments):
        return self.status("msiexec", *arguments)

    def value(self, key, name):
        """Value `name` of registry key `key`, or None where either is missing."""
        got = self.wine("reg", "query", key, "/v", name)
        if got.returncode != 0:
            return None
        for line in got.stdout.decode("utf-8", "replace").splitlines():
            fields = line.strip().split(None, 2)
            if len(fields) == 3 and fields[0] == name:
                return fields[2]
        return None

    def has_key(self, key):
        return self.wine("reg", "query", key).returncode == 0

    def products(self):
        """The ProductCodes in the list of installed programs whose
        DisplayName is the program's."""
        text = self.wine("reg", "query", UNINSTALL, "/s").stdout.decode("utf-8", "replace")
        found, key = [], None
        for line in text.splitlines():
            if line.startswith("HKEY_"):
                key = line.rsplit("\\", 1)[-1]
            elif line.split(None, 2)[:1] == ["DisplayName"] and line.split(None, 2)[2:] == [PRODUCT]:
                found.append(key)
        return sorted(found)

    def shortcuts(self):
        """The program's shortcuts in either Start menu: name to its bytes."""
        found = {}
        for menu in START_MENUS:
            for name in SHORTCUT_NAMES:
                path = os.path.join(self.unix(menu), name)
                if os.path.exists(path):
                    with open(path, "rb") as f:
                        found[name] = f.read()
        return found

    def installed_files(self):
        folder = self.unix(INSTALL_FOLDER)
        return bundle_files(folder) if os.path.isdir(folder) else {}

    def state(self):
        """What installing or uninstalling changes: the install folder's
        files, the shortcuts, the entries in the list of installed programs
        with their versions, the setup program's entry."""
        return (self.installed_files(), sorted(self.shortcuts()),
                [(code, self.value(UNINSTALL + "\\" + code, "DisplayVersion")) for code in self.products()],
                self.value(SETUP_KEY, "DisplayVersion"))


def check_nothing_left(prefix, upgrade_code):
    """No file, shortcut, entry or registration of the package is left."""
    expect("the install folder left", os.path.exists(prefix.unix(INSTALL_FOLDER)), False)
    expect("the shortcuts left", sorted(prefix.shortcuts()), [])
    expect("the program's entries in the list of installed programs", prefix.products(), [])
    expect("the shortcuts' registry key left", prefix.has_key(r"HKLM\Software\cpfcnpj"), False)
    expect("the UpgradeCode's registration left",
           prefix.has_key(r"HKLM\Software\Classes\Installer\UpgradeCodes" + "\\" + packed_guid(upgrade_code)), False)
    expect("Windows Installer's copies of the packages left",
           [name for name in os.listdir(prefix.unix(r"C:\windows\Installer")) if name.lower().endswith(".msi")], [])


def tables_scene(args, older, log):
    """What the package holds, read back with msiinfo."""
    log("ProductCode, ProductVersion, UpgradeCode and the entry's properties")
    got = properties(args.msi)
    code = product_code(args.upgrade_code, args.version)
    want = {"ProductCode": code, "ProductVersion": args.version, "ProductName": PRODUCT,
            "Manufacturer": PUBLISHER, "UpgradeCode": "{" + args.upgrade_code.upper() + "}",
            "ALLUSERS": "1", "ARPNOMODIFY": "1", "ARPHELPLINK": args.help_link}
    expect("the package's properties", {name: got.get(name) for name in want}, want)
    icons = {row["Name"] for row in msi_table(args.msi, "Icon")}
    expect("the entry's icon in the Icon table", got.get("ARPPRODUCTICON") in icons, True)
    expect("the older version's ProductCode", properties(older)["ProductCode"],
           product_code(args.upgrade_code, OLDER))
    if properties(older)["ProductCode"] == code:
        raise Failure("the older version has this version's ProductCode")

    log("the same version built again is the same product")
    again = build_msi(args, args.version, os.path.join(os.path.dirname(older), "again.msi"))
    expect("the ProductCode built again", properties(again)["ProductCode"], code)

    log("the shortcut table: not advertised (a target, not a feature), the second with its option")
    shortcuts = sorted((row["Name"], row["Target"], row["Arguments"], row["Directory_"])
                       for row in msi_table(args.msi, "Shortcut"))
    expect("the shortcuts", shortcuts, [
        ("CPF e CNPJ", "[INSTALLDIR]cpfcnpj.exe", "", "ProgramMenuFolder"),
        ("CPF e CNPJ (CNPJ alfanumérico)", "[INSTALLDIR]cpfcnpj.exe", "--cnpj-alfanumerico", "ProgramMenuFolder")])
    features = {row["Feature"] for row in msi_table(args.msi, "Feature")}
    advertised = [name for name, target, _, _ in shortcuts if target in features]
    expect("advertised shortcuts", advertised, [])

    log("64-bit components into Program Files, the bundle's every file, Windows-1252")
    components = msi_table(args.msi, "Component")
    expect("32-bit components", [row["Component"] for row in components if not int(row["Attributes"]) & 256], [])
    directories = {row["Directory"]: row for row in msi_table(args.msi, "Directory")}
    expect("the install folder", (directories["INSTALLDIR"]["Directory_Parent"], directories["INSTALLDIR"]["DefaultDir"]),
           ("ProgramFiles64Folder", "cpfcnpj"))
    names = sorted(row["FileName"] for row in msi_table(args.msi, "File"))
    expect("the files", names, sorted(os.path.basename(p.replace("\\", "/")) for p in bundle_files(args.bundle)))
    codepage = subprocess.run(["msiinfo", "export", args.msi, "_ForceCodepage"], check=True,
                              capture_output=True, text=True).stdout.split()
    expect("the code page", codepage[0], "1252")
    template = subprocess.run(["msiinfo", "suminfo", args.msi], check=True, capture_output=True,
                              text=True).stdout
    expect("the platform", re.search(r"^Template: (\w+);", template, re.MULTILINE).group(1), "x64")

    log("the older version removed before this one is installed")
    sequence = {row["Action"]: int(row["Sequence"]) for row in msi_table(args.msi, "InstallExecuteSequence")}
    expect("RemoveExistingProducts between InstallValidate and InstallInitialize",
           sequence["InstallValidate"] < sequence["RemoveExistingProducts"] < sequence["InstallInitialize"], True)
    expect("the running copy's check before anything changes",
           sequence["RefuseWhileRunning"] < min(sequence["InstallValidate"], sequence["RemoveExistingProducts"]), True)

    log("the upgrade table: older versions replaced, a newer one refused in Portuguese")
    upgrades = sorted((row["VersionMin"], row["VersionMax"], int(row["Attributes"]) & 2)
                      for row in msi_table(args.msi, "Upgrade"))
    expect("the upgrade rows (min, max, only detect)", upgrades, [("", args.version, 0), (args.version, "", 2)])
    conditions = [row["Description"] for row in msi_table(args.msi, "LaunchCondition")]
    if not any(text.startswith("Uma versão mais nova do CPF e CNPJ já está instalada") for text in conditions):
        raise Failure(f"no Portuguese downgrade message among the launch conditions: {conditions}")


def lifecycle_scene(desktop, args, older, prefix, log):
    """Older, newer over it, the older refused (silently, and interactively
    with its message in Portuguese), the same version again repairs,
    uninstalled: nothing left."""
    log(f"{OLDER} silently into a new prefix")
    expect(f"msiexec /i {OLDER}'s status", prefix.msiexec("/i", older, "/qn"), 0)
    expect("the entries", prefix.products(), [product_code(args.upgrade_code, OLDER)])

    log(f"{args.version} over it")
    expect(f"msiexec /i {args.version}'s status", prefix.msiexec("/i", args.msi, "/qn"), 0)
    code = product_code(args.upgrade_code, args.version)
    expect("the entries: the older one replaced", prefix.products(), [code])
    key = UNINSTALL + "\\" + code
    want = {"DisplayVersion": args.version, "Publisher": PUBLISHER, "HelpLink": args.help_link,
            "NoModify": "0x1", "InstallLocation": INSTALL_FOLDER + "\\"}
    expect("the entry in Programs and Features", {name: prefix.value(key, name) for name in want}, want)
    icon = prefix.value(r"HKLM\Software\Classes\Installer\Products" + "\\" + packed_guid(code), "ProductIcon")
    if icon is None:
        raise Failure("no ProductIcon for the entry")
    with open(prefix.unix(icon), "rb") as got, open(args.icon, "rb") as built:
        expect("the entry's icon", got.read() == built.read(), True)
    expect("the installed files", prefix.installed_files(), bundle_files(args.bundle))
    shortcuts = prefix.shortcuts()
    expect("the shortcuts", sorted(shortcuts), sorted(SHORTCUT_NAMES))
    expect("the shortcuts' targets and arguments",
           [(shortcut_target(shortcuts[n]), shortcut_arguments(shortcuts[n])) for n in SHORTCUT_NAMES],
           [(INSTALLED, ""), (INSTALLED, "--cnpj-alfanumerico")])

    log(f"{OLDER} again: a downgrade, refused")
    before = prefix.state()
    expect("the downgrade's status", prefix.msiexec("/i", older, "/qn"), INSTALL_FAILURE)
    expect("what is installed", prefix.state(), before)
    installer = desktop.processes.start(["wine", "msiexec", "/i", older],
                                        {**prefix.env, **portuguese_session(desktop.folder)},
                                        stderr=subprocess.DEVNULL)
    box = message_box(desktop, LAUNCH_CONDITION_CAPTION)
    desktop.shot("windows-msi-00-downgrade-refused")
    answer(desktop, box, "Return", lambda: installer.poll() is not None)
    expect("the interactive downgrade's status (modulo 256 through Wine)", installer.returncode,
           INSTALL_FAILURE % 256)
    expect("what is installed", prefix.state(), before)

    log("the same version again repairs: files put back")
    for lost in ("qt.conf", r"translations\qtbase_pt_BR.qm", "Qt6Core.dll"):
        os.unlink(prefix.unix(INSTALL_FOLDER + "\\" + lost))
    expect("the repair's status", prefix.msiexec("/i", args.msi, "/qn"), 0)
    expect("what is installed after the repair", prefix.state(), before)

    log("msiexec /x /qn: nothing left")
    expect("the uninstall's status", prefix.msiexec("/x", args.msi, "/qn"), 0)
    check_nothing_left(prefix, args.upgrade_code)


def message_box(desktop, title, not_this=None):
    """The id of a message box titled `title`, other than `not_this`: a
    window so titled that is too low to be a wizard. Wine's message box
    copies no text, so what it says is seen on the screenshots alone."""
    def found():
        return [w for w in desktop.windows_named(title)
                if client_geometry(desktop.env, w)[3] < MESSAGE_BOX_HEIGHT and w != not_this]
    box = poll(f"a message box '{title}'", found, timeout=120)[0]
    desktop.xdotool("windowactivate", "--sync", box)
    return box


def answer(desktop, box, key, closed):
    """Presses `key` in the message box `box` until closed() says it is
    closed: on a busy machine Wine may give the box the focus only after a
    first press has gone elsewhere."""
    for attempt in range(5):
        desktop.xdotool("windowactivate", "--sync", box)
        desktop.keys(key)
        try:
            poll("the message box to close", closed, timeout=15)
            return
        except Failure:
            if attempt == 4:
                raise


def running_copy_scene(desktop, args, older, prefix, log):
    """While the program runs the package changes nothing: not the upgrade,
    not the uninstall, silently with status 1603; interactively it asks for
    the program to be closed (Retry, Cancel). Closed, the upgrade works."""
    expect(f"msiexec /i {OLDER}'s status", prefix.msiexec("/i", older, "/qn"), 0)
    env = {k: prefix.env[k] for k in ("WINEPREFIX", "WINEDEBUG")}
    program = WindowsProgram(desktop, ["wine", INSTALLED], args.layout, env=env)
    before = prefix.state()

    log("the program running: a silent upgrade and a silent uninstall refuse")
    expect("the upgrade's status", prefix.msiexec("/i", args.msi, "/qn"), INSTALL_FAILURE)
    expect("what is installed", prefix.state(), before)
    expect("the uninstall's status", prefix.msiexec("/x", older, "/qn"), INSTALL_FAILURE)
    expect("what is installed", prefix.state(), before)

    log("interactively, in Portuguese: a message asks for the program to be closed; Retry asks again")
    status = os.path.join(desktop.folder, "interactive-status.txt")
    installer = desktop.processes.start(
        ["sh", "-c", 'wine cmd /c "$0" msiexec /i "$1" > "$2"', r"C:\cpfcnpj-status.bat", args.msi, status],
        {**prefix.env, **portuguese_session(desktop.folder)}, stderr=subprocess.DEVNULL)
    box = message_box(desktop, INSTALLER_CAPTION)
    desktop.shot("windows-msi-01-running-copy-message")
    answer(desktop, box, "Return", lambda: box not in desktop.windows_named(INSTALLER_CAPTION))  # Retry
    box = message_box(desktop, INSTALLER_CAPTION, not_this=box)

    log("Cancel: status 1603, nothing changed")
    answer(desktop, box, "Escape", lambda: installer.poll() is not None)
    wait_exit(installer, 120)
    with open(status, "rb") as f:
        expect("the interactive install's status", f.read().split(), [b"status", str(INSTALL_FAILURE).encode()])
    expect("what is installed", prefix.state(), before)

    log("closed: the upgrade works, and its program starts from the shortcut's target")
    program.close()
    expect("the upgrade's status", prefix.msiexec("/i", args.msi, "/qn"), 0)
    shortcut = prefix.shortcuts()[SHORTCUT_NAMES[1]]
    program = WindowsProgram(desktop, ["wine", shortcut_target(shortcut), shortcut_arguments(shortcut)],
                             args.layout, env=env, caption=CAPTION + " (CNPJ alfanumérico)")
    desktop.shot("windows-msi-03-upgraded-program-alphanumeric")
    program.close()
    expect("the uninstall's status", prefix.msiexec("/x", args.msi, "/qn"), 0)
    check_nothing_left(prefix, args.upgrade_code)


def setup_program_and_package_scene(desktop, args, prefix, log):
    """Neither the setup program nor the package installs over the other's
    installation: the setup program ends with 1638, the package with 1603,
    and nothing changes; each works once the other is uninstalled."""
    log("the package installed: the setup program refuses, silently and in Portuguese")
    expect("msiexec /i's status", prefix.msiexec("/i", args.msi, "/qn"), 0)
    before = prefix.state()
    expect("the setup program's status", prefix.status(args.setup, "/S"), OTHER_VERSION)
    expect("what is installed", prefix.state(), before)
    setup = desktop.processes.start(["wine", args.setup], {**prefix.env, **portuguese_session(desktop.folder)},
                                    stderr=subprocess.DEVNULL)
    box = setup_box(desktop)
    desktop.shot("windows-msi-04-setup-program-over-the-package")
    answer(desktop, box, "Return", lambda: setup.poll() is not None)
    expect("the setup program's status (modulo 256 through Wine)", wait_exit(setup, 120), OTHER_VERSION % 256)
    expect("what is installed", prefix.state(), before)

    log("the package uninstalled, the setup program installs; then the package refuses")
    expect("msiexec /x's status", prefix.msiexec("/x", args.msi, "/qn"), 0)
    expect("the setup program's status", prefix.status(args.setup, "/S"), 0)
    before = prefix.state()
    expect("the setup program's entry", before[3], args.version)
    expect("msiexec /i's status over the setup program's installation",
           prefix.msiexec("/i", args.msi, "/qn"), INSTALL_FAILURE)
    expect("what is installed", prefix.state(), before)

    log("interactively, in Portuguese: the package says why")
    installer = desktop.processes.start(["wine", "msiexec", "/i", args.msi],
                                        {**prefix.env, **portuguese_session(desktop.folder)},
                                        stderr=subprocess.DEVNULL)
    box = message_box(desktop, LAUNCH_CONDITION_CAPTION)
    desktop.shot("windows-msi-02-over-the-setup-program")
    answer(desktop, box, "Return", lambda: installer.poll() is not None)
    expect("msiexec /i's status", wait_exit(installer, 120), INSTALL_FAILURE % 256)
    expect("what is installed", prefix.state(), before)


def main():
    parser = argument_parser()
    for name in ("msi", "version", "upgrade-code", "msi-tool", "wxs", "bundle", "icon", "running-copy-action",
                 "help-link", "wixl", "msibuild", "setup", "wine-prefix-tool", "layout", "shots"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    os.makedirs(args.shots, exist_ok=True)
    folder = tempfile.mkdtemp(prefix="cpfcnpj-msi-test.")

    @contextlib.contextmanager
    def setup(processes, log):
        desktop = windows_desktop(processes, args.shots)
        desktop.folder = folder
        yield desktop

    def in_prefix(name, scene, arguments):
        """Scene `scene` called with arguments(desktop), a new prefix named
        `name` and log."""
        def run_scene(desktop, log):
            prefix = MsiPrefix(template.path, folder, args.wine_prefix_tool, desktop.env["DISPLAY"], name)
            try:
                scene(*arguments(desktop), prefix, log)
            except Exception:
                desktop.shot(f"windows_msi-failure-{name}-before-wine-stopped")
                raise
            finally:
                prefix.stop()
        return run_scene

    try:
        # The older version and a prefix made once, which each scene copies.
        older = build_msi(args, OLDER, os.path.join(folder, f"cpfcnpj-{OLDER}-x64.msi"))
        template = Prefix(folder, args.wine_prefix_tool, os.environ.get("DISPLAY", ""), "template")
        subprocess.run(["wineserver", "-w"], env=template.env, check=True)
        scenes = [
            ("tables", lambda desktop, log: tables_scene(args, older, log)),
            ("lifecycle", in_prefix("lifecycle", lifecycle_scene, lambda desktop: (desktop, args, older))),
            ("running_copy", in_prefix("running-copy", running_copy_scene,
                                       lambda desktop: (desktop, args, older))),
            ("setup_program_and_package", in_prefix("setup-and-package", setup_program_and_package_scene,
                                                    lambda desktop: (desktop, args))),
        ]
        return run_scenes("windows_msi", scenes, setup, needs_session_bus=False, only=args.scenes)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
