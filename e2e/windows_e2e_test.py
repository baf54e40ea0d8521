#!/usr/bin/python3
"""Drives the Windows program under Wine as a person does.

Starts its own X server (Xvfb) and window manager (openbox), and the Windows
program on it under Wine (through the emulator the Windows build runs its
programs with). Types with real X key events and clicks with the real
pointer (xdotool) at the controls' places in the window's layout. Reads the
window the way a person can: an edit box through Windows's copy shortcut
Ctrl+Insert and the clipboard, a message box's caption from its title bar and its
text through the box's own copy shortcut (Ctrl+C). A copy is awaited as the
X event it makes (Wine taking the X clipboard), then read. Writes a
screenshot of each scene to --shots.

Usage: windows_e2e_test.py --emulator WINE_RUN DEPS --program cpfcnpj.exe
                           --layout Unit1.json --shots DIR
"""

import contextlib
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, Xatom, display as xdisplay
from Xlib.ext import xfixes

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import contrast  # noqa: E402
from desktop import Desktop, client_geometry  # noqa: E402
from polling import TIMEOUT, Failure, expect, poll  # noqa: E402
from processes import run  # noqa: E402
from program import CAPTION, GENERAL, close_window  # noqa: E402
from scenes import argument_parser, run_scenes  # noqa: E402
from windows_scales import scale_scenes  # noqa: E402

START_TIMEOUT = 120.0  # seconds for Wine to start the program on a busy machine
TITLE = "cpfcnpj"  # the application title of cpfcnpj.exe, the boxes' caption
TYPE_DELAY = 40    # milliseconds between the keys xdotool types
COPY_ATTEMPTS = 3  # times the copy keys are sent where they made no copy


# The locale a Windows program runs in, as Wine takes it from the Unix one.
ENGLISH = {"LC_ALL": "C.UTF-8", "LANGUAGE": ""}


def portuguese_locale(folder):
    """The locale of a Brazilian Portuguese session: pt_BR.UTF-8, made into
    `folder` with localedef (from Debian's locales) where the machine has
    none, since Wine falls back to English for a locale glibc cannot load."""
    env = {"LANG": "pt_BR.UTF-8", "LC_ALL": "pt_BR.UTF-8", "LANGUAGE": ""}
    installed = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    if not {"pt_BR.utf8", "pt_BR.UTF-8"} & set(installed):
        run("localedef", "-i", "pt_BR", "-f", "UTF-8", os.path.join(folder, "pt_BR.UTF-8"))
        env["LOCPATH"] = folder
    return env


def windows_desktop(processes, shots):
    """Xvfb and openbox (desktop.Desktop), with no accessibility bus: Wine's
    windows are read through the clipboard and the title bars."""
    return Desktop(processes, shots, accessibility=False, type_delay=TYPE_DELAY)


class ClipboardWatch:
    """Sees the X clipboard change hands: an XFixes SetSelectionOwnerNotify
    event, which the X server sends each time a client takes the clipboard
    (Wine, once a Windows program has copied), stamped with the server's
    time."""

    def __init__(self, display_name):
        self.d = xdisplay.Display(display_name)
        if not self.d.has_extension("XFIXES"):
            raise Failure("the X server has no XFIXES")
        self.d.xfixes_query_version()
        self.owner_event = self.d.extension_event.SetSelectionOwnerNotify  # (type, sub_code)
        self.clipboard = self.d.intern_atom("CLIPBOARD")
        self.stamp = self.d.intern_atom("CPFCNPJ_TEST_STAMP")
        self.window = self.d.screen().root.create_window(
            0, 0, 1, 1, 0, X.CopyFromParent, event_mask=X.PropertyChangeMask)
        self.d.xfixes_select_selection_input(self.window, self.clipboard,
                                             xfixes.XFixesSetSelectionOwnerNotifyMask)
        self.d.sync()

    def _events(self, until):
        """The events that come before the monotonic time `until`."""
        while True:
            while self.d.pending_events():
                yield self.d.next_event()
            left = until - time.monotonic()
            if left <= 0:
                return
            select.select([self.d.fileno()], [], [], min(left, 0.1))

    def now(self):
        """The X server's time now: that of an empty append to a property of
        our own window (the server stamps the PropertyNotify it sends)."""
        self.window.change_property(self.stamp, Xatom.STRING, 8, b"", mode=X.PropModeAppend)
        self.d.flush()
        for event in self._events(time.monotonic() + TIMEOUT):
            if event.type == X.PropertyNotify and event.atom == self.stamp:
                return event.time
        raise Failure("timed out waiting for the X server's time")

    def taken_since(self, since, timeout):
        """Whether a client takes the clipboard at or after the server time
        `since`, within `timeout` seconds; earlier takes are passed over."""
        for event in self._events(time.monotonic() + timeout):
            if ((event.type, getattr(event, "sub_code", None)) == self.owner_event and event.owner
                    and event.selection == self.clipboard
                    and (event.timestamp - since) & 0xFFFFFFFF < 0x80000000):
                return True
        return False


class WindowsProgram:
    """The Windows program under Wine, its controls placed by its layout."""

    def __init__(self, desktop, command, layout, env=None, caption=CAPTION):
        """Starts `command` (the program, or what starts it) with the
        desktop's environment and `env` on top of it; its main window is
        the one captioned `caption`."""
        self.desktop = desktop
        self.caption = caption
        env = {**desktop.env, **getattr(desktop, "locale", ENGLISH), **(env or {})}
        # Its messages into a file: a pipe would be held open by the Wine
        # processes the program leaves running.
        self.messages = tempfile.TemporaryFile(mode="w+")
        self.clipboard = ClipboardWatch(desktop.env["DISPLAY"])
        self.process = desktop.processes.start(command, env, stderr=self.messages)
        self.window = poll("the main window", self._main_window, timeout=START_TIMEOUT)
        with open(layout, encoding="utf-8") as f:
            self.controls = {c["name"]: c for c in json.load(f)["controls"]}

    def _main_window(self):
        if self.process.poll() is not None:
            self.messages.seek(0)
            raise Failure("the program ended: " + self.messages.read())
        found = self.desktop.windows_named(self.caption)
        return found[0] if found else None

    def client_origin(self):
        return client_geometry(self.desktop.env, self.window)[:2]

    def point(self, name, item=None):
        """The middle of control `name` on the screen; for a radio group, of
        its item `item`'s caption (items stand in columns)."""
        c = self.controls[name]
        x0, y0 = self.client_origin()
        if item is None:
            return x0 + c["Left"] + c["Width"] // 2, y0 + c["Top"] + c["Height"] // 2
        column = c["Width"] // c["Columns"]
        return x0 + c["Left"] + item * column + 40, y0 + c["Top"] + c["Height"] * 2 // 3

    def click(self, name, item=None, button=1):
        self.desktop.click_at(*self.point(name, item), button=button)

    def wait_focus(self):
        """Waits for the X input focus on the main window: keys sent before
        it comes back (from a box just closed, say) are lost."""
        poll("the input focus on the main window",
             lambda: self.desktop.xdotool("getwindowfocus").strip() == self.window)

    def read_edit(self, name):
        """The edit box's text: all of it selected with the keyboard and
        copied with Windows's copy shortcut Ctrl+Insert, which types no
        character and so reaches the clipboard whatever the box does with
        typed characters (Ctrl+C reaches the number field as a character)."""
        self.click(name)
        self.wait_focus()
        return self.copy(f"{name}'s text on the clipboard", "End", "shift+Home", "ctrl+Insert", "End")

    def copy(self, what, *keys):
        """Sends `keys`, which copy something, and returns what they put on
        the clipboard. The copy is awaited as its event: once the program
        has copied, Wine takes the X clipboard for it (a new owner, stamped
        after the keys were sent); only then is the clipboard read. No other
        client owns the X clipboard meanwhile, so Wine has nothing to take
        in from X that could come after the copy and undo it. Keys that made
        no copy at all within a third of the limit are sent again."""
        since = self.clipboard.now()
        for _ in range(COPY_ATTEMPTS):
            self.desktop.keys(*keys)
            if self.clipboard.taken_since(since, TIMEOUT / COPY_ATTEMPTS):
                return poll(what, lambda: self.desktop.selection("clipboard"))
        raise Failure(f"timed out waiting for {what}: the program made no copy")

    def wait_text(self, name, want):
        got = None
        for _ in range(3):  # a copy that raced the last key is read again
            got = self.read_edit(name)
            if got == want:
                return
        raise Failure(f"{name} reads {got!r}, want {want!r}")

    def box(self):
        """The open message box: its caption and text, read from the title
        bar and from the text its Ctrl+C copies."""
        box = poll("a message box", lambda: (self.desktop.windows_named(TITLE) or [None])[0])
        self.desktop.xdotool("windowactivate", "--sync", box)
        copied = self.copy("the box's text on the clipboard", "ctrl+c")
        # Rules of dashes around the caption, the text and the buttons'
        # captions, each followed by three blanks.
        parts = [p for p in copied.replace("\r\n", "\n").split("\n") if not set(p) <= {"-"}]
        if len(parts) != 3:
            raise Failure(f"the box's copied text is not caption, text, buttons: {copied!r}")
        caption, text, buttons = parts
        return [caption, text] + buttons.split()

    def close(self):
        """Closes the window as its title bar's close button does; fails
        unless the program ends with status 0."""
        def messages():
            self.messages.seek(0)
            return self.messages.read()
        close_window(self.desktop.env, self.process, self.caption, messages, by_title=True)

    def close_box(self, text, how):
        expect("the box (caption, text, buttons)", self.box(), [TITLE, text, "OK"])
        self.desktop.keys(how)
        poll("the message box to close", lambda: not self.desktop.windows_named(TITLE))
        self.wait_focus()


def scenes(desktop, args, log):
    program = WindowsProgram(desktop, args.emulator + [args.program], args.layout)
    desktop.shot("windows-01-start")

    log("the first focus is in Edit2")
    desktop.type("77")
    program.wait_text("Edit2", "77")

    log("FISICA, a CPF typed with its mask")
    program.click("RadioGroup1", 0)
    program.click("Edit1")
    desktop.type("12345678900")
    program.wait_text("Edit1", "123.456.789-00")
    desktop.shot("windows-02-cpf-typed")

    log("the CPF check-digit message; the text stays, the focus goes on")
    program.click("Edit2")
    program.box()
    desktop.shot("windows-03-check-digit-message")
    program.close_box("O CPF Nº 12345678900, não é válido ", "Return")
    desktop.keys("End")
    desktop.type("8")
    program.wait_text("Edit2", "778")
    program.wait_text("Edit1", "123.456.789-00")

    log("a wrong length: the general message, then Edit1 empty and focused")
    program.click("Edit1")
    desktop.keys("End", "BackSpace")
    program.click("Edit2")
    program.box()
    desktop.shot("windows-04-general-message")
    program.close_box(GENERAL, "Escape")
    desktop.type("5")
    program.wait_text("Edit1", "5")

    log("a valid CPF: no message")
    program.click("Edit1")
    desktop.keys("End", "BackSpace")
    desktop.type("52091384615")
    program.wait_text("Edit1", "520.913.846-15")
    program.click("Edit2")
    program.wait_text("Edit2", "778")
    expect("message boxes", desktop.windows_named(TITLE), [])

    log("JURIDICA, a CNPJ and its check-digit message")
    program.click("RadioGroup1", 1)
    program.click("Edit1")
    desktop.keys("End", "shift+Home", "Delete")
    desktop.type("11222333000180")
    program.wait_text("Edit1", "11.222.333/0001-80")
    program.click("Edit2")
    program.close_box("O CNPJ Nº 11222333000180, não é válido ", "Return")

    log("the conversion error's report")
    program.click("RadioGroup1", 0)
    program.click("Edit1")
    desktop.keys("End", "shift+Home", "Delete")
    desktop.type("12345678909")
    program.wait_text("Edit1", "123.456.789-09")
    program.click("Edit1")
    desktop.keys("Home", *["Right"] * 5, "BackSpace")
    program.wait_text("Edit1", "123.56..789-09")
    program.click("Edit2")
    program.box()
    desktop.shot("windows-05-conversion-error")
    program.close_box("'.' is not a valid integer value.", "Return")
    program.wait_text("Edit1", "123.56..789-09")

    log("closing the window: exit status 0")
    program.close()
    desktop.shot("windows-06-closed")


def alphanumeric_scenes(desktop, args, log):
    log("--cnpj-alfanumerico: the caption says so")
    program = WindowsProgram(desktop, args.emulator + [args.program, "--cnpj-alfanumerico"], args.layout,
                             caption=CAPTION + " (CNPJ alfanumérico)")
    program.wait_focus()

    log("JURIDICA, small letters typed stand as capitals, the registry's example passes")
    program.click("RadioGroup1", 1)
    program.click("Edit1")
    desktop.type("12abc34501de35")
    program.wait_text("Edit1", "12.ABC.345/01DE-35")
    desktop.shot("windows-07-alphanumeric-typed")
    program.click("Edit2")
    desktop.type("x")
    program.wait_text("Edit2", "x")
    expect("message boxes", desktop.windows_named(TITLE), [])

    log("a wrong pair names the 14 characters")
    program.click("Edit1")
    desktop.keys("End", "BackSpace")
    desktop.type("6")
    program.wait_text("Edit1", "12.ABC.345/01DE-36")
    program.click("Edit2")
    program.box()
    desktop.shot("windows-08-alphanumeric-message")
    program.close_box("O CNPJ Nº 12ABC34501DE36, não é válido ", "Return")

    log("a short one: the general message, then Edit1 empty and focused")
    program.click("Edit1")
    desktop.keys("End", "shift+Home", "Delete")
    desktop.type("ab")
    program.wait_text("Edit1", "AB")
    program.click("Edit2")
    program.close_box(GENERAL, "Return")
    desktop.type("c")
    program.wait_text("Edit1", "C")

    log("a number pasted in small letters stands in capitals")
    desktop.keys("BackSpace")
    desktop.set_selection("clipboard", "12.abc.345/01de-35")
    desktop.keys("shift+Insert")
    program.wait_text("Edit1", "12.ABC.345/01DE-35")
    program.click("Edit2")
    program.wait_text("Edit2", "x")
    expect("message boxes", desktop.windows_named(TITLE), [])

    log("FISICA refuses letters as without the option")
    program.click("RadioGroup1", 0)
    program.click("Edit1")
    desktop.keys("End", "shift+Home", "Delete")
    desktop.type("1a2b3")
    program.wait_text("Edit1", "123")
    program.close()


def caption_by_upper_case_path(desktop, args, log):
    log("started by its path in upper case: the boxes captioned from the name as stored")
    upper_case = "Z:" + os.path.abspath(args.program).upper().replace("/", "\\")
    program = WindowsProgram(desktop, args.emulator + [upper_case], args.layout)
    program.click("Edit1")
    desktop.type("1")
    program.wait_text("Edit1", "1")
    program.click("Edit2")
    program.box()
    desktop.shot("windows-07-upper-case-path")
    program.close_box(GENERAL, "Return")
    program.close()


CELL = "11144477735\r\n"  # a number as a spreadsheet copies its cell


def spreadsheet_cell_pasted(desktop, args, log):
    log("a spreadsheet cell pasted, its CR LF left out: Edit2 by Ctrl+V, Edit1 by Shift+Insert")
    program = WindowsProgram(desktop, args.emulator + [args.program], args.layout)

    def reads():
        """The box's text as it copies it. Only the program writes the
        clipboard meanwhile, and it copies after the paste's keys: so a copy
        that gives the pasted text's first line is no old one."""
        desktop.keys("End", "shift+Home", "ctrl+Insert", "End")
        return desktop.selection("clipboard")

    def paste(name, keys, want):
        """Pastes CELL into control `name` with `keys` until it reads `want`.
        Wine takes what xclip serves into the Windows clipboard on its own
        time, which on a busy machine can come after the paste: the box then
        reads something else, and is emptied and pasted into again."""
        for attempt in range(4):
            desktop.set_selection("clipboard", CELL)
            program.click(name)
            program.wait_focus()
            desktop.keys("End", "shift+Home", "Delete", keys)
            try:
                return poll(f"{name} to read {want!r}", lambda: reads() == want, timeout=10)
            except Failure:
                if attempt == 3:
                    raise

    paste("Edit2", "ctrl+v", "11144477735")
    program.click("RadioGroup1", 0)
    paste("Edit1", "shift+Insert", "111.444.777-35")
    desktop.shot("windows-08-spreadsheet-cell")
    log("leaving Edit1 with that valid CPF: no message")
    program.click("Edit2")
    program.wait_text("Edit2", "11144477735")
    expect("message boxes", desktop.windows_named(TITLE), [])
    program.close()


def paste_by_portuguese_menu(desktop, program):
    """Has Qt's own texts be Portuguese, as a Portuguese session gets them
    from Qt's translation: Edit2's context menu has the item "C&olar"
    (Paste), which the key O, its mnemonic, pastes with ("&Paste" has none
    in O, so an English menu stays open). Edit2 must be empty."""
    desktop.set_selection("clipboard", "42")
    # Until Wine has taken the text into the Windows clipboard the menu's
    # Colar is disabled and O does nothing: then the menu is opened again.
    for attempt in range(4):
        program.click("Edit2", button=3)
        poll("Edit2's context menu", lambda: desktop.windows_named(TITLE))
        desktop.shot("windows-07-context-menu")
        desktop.keys("o")
        try:
            poll("the context menu to close on its item Colar", lambda: not desktop.windows_named(TITLE),
                 timeout=5)
            break
        except Failure:
            if attempt == 3:
                raise
            desktop.keys("Escape")
            poll("the context menu to close", lambda: not desktop.windows_named(TITLE))
    program.wait_text("Edit2", "42")


def qt_texts_scene(desktop, args, log):
    """Qt's own texts in the Portuguese session (paste_by_portuguese_menu)."""
    program = WindowsProgram(desktop, args.emulator + [args.program], args.layout)
    paste_by_portuguese_menu(desktop, program)
    program.close()


def colours_prefix(args):
    """The Wine prefix the colour schemes are set in: one of their own, beside
    the test's (or the screenshots' folder), never the shared one."""
    test_prefix = os.environ.get("CPFCNPJ_WINEPREFIX")
    if test_prefix:
        return test_prefix + "-colours"
    return os.path.join(os.path.dirname(os.path.abspath(args.shots)), "wine-e2e-colours")


def texts_under(desktop, args, log, scheme, colours, arguments=()):
    """Starts the program (with `arguments`) under the colour scheme
    `colours` (contrast.use_colours), types into both edit boxes, has the
    general message shown, and measures every text of the window and of the
    box on screenshots. Returns the window's client area as read and the
    texts under contrast.READABLE."""
    env = {"CPFCNPJ_WINEPREFIX": colours_prefix(args)}
    contrast.use_colours(args.emulator, {**desktop.env, **env}, colours)
    program = WindowsProgram(desktop, args.emulator + [args.program, *arguments], args.layout, env=env)
    program.wait_focus()
    desktop.type("77")
    program.wait_text("Edit2", "77")
    program.click("RadioGroup1", 0)
    program.click("Edit1")
    desktop.type("1234")
    program.wait_text("Edit1", "123.4")
    area = client_geometry(desktop.env, program.window)
    window = contrast.Picture(contrast.settled_shot(desktop, f"windows-colours-{scheme}", area), *area)
    log(f"{scheme}: the main window")
    texts = contrast.window_texts(window, program.controls)
    face = contrast.text_contrast(texts[0][1])[2]
    if colours and face != tuple(int(v) for v in colours["ButtonFace"].split()):
        raise Failure(f"the window's ground is {face}, not the scheme's ButtonFace: "
                      "the scheme did not reach the program")
    bad = contrast.unreadable(texts, log)
    program.click("Edit2")
    program.box()
    box_area = client_geometry(desktop.env, desktop.windows_named(TITLE)[0])
    box = contrast.Picture(contrast.settled_shot(desktop, f"windows-colours-{scheme}-box", box_area),
                           *box_area)
    log(f"{scheme}: the message box")
    bad += contrast.unreadable(contrast.box_texts(box), log)
    program.close_box(GENERAL, "Return")
    program.close()
    return window.rows, bad


def colour_scheme_scene(scheme, colours):
    """A scene: every text of the window and of the message box at least
    contrast.READABLE against its ground under the colour scheme
    `colours`."""
    def scene(desktop, args, log):
        _, bad = texts_under(desktop, args, log, scheme, colours)
        if bad:
            raise Failure(f"texts unreadable under {scheme}: " + "; ".join(bad))
    return scene


def colours_as_made(desktop, args, log):
    """The prefix's own light scheme: every text readable, and the window
    pixel for pixel as the themed style draws it when asked for by name."""
    as_made, bad = texts_under(desktop, args, log, "as-made", None)
    themed, _ = texts_under(desktop, args, log, "as-made-windowsvista", None,
                            ("-style", "windowsvista"))
    if bad:
        raise Failure("texts unreadable under the prefix's own scheme: " + "; ".join(bad))
    if as_made != themed:
        raise Failure("the window differs from the themed style's under the light scheme")


def program_arguments():
    """The command line of a script that runs the Windows program: the
    emulator that starts it, the program, its layout and where screenshots
    go (made if missing), and the runner's --scene."""
    parser = argument_parser()
    parser.add_argument("--emulator", nargs="+", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--layout", required=True)
    parser.add_argument("--shots", required=True)
    parser.add_argument("--probe", help="window_probe.exe, for the scale scenes")
    args = parser.parse_args()
    os.makedirs(args.shots, exist_ok=True)
    return args


def main():
    args = program_arguments()

    @contextlib.contextmanager
    def setup(processes, log):
        desktop = windows_desktop(processes, args.shots)
        # A Brazilian Portuguese session, as the program's users have.
        locales = tempfile.mkdtemp(prefix="cpfcnpj-locale.")
        try:
            desktop.locale = portuguese_locale(locales)
            yield desktop
        finally:
            shutil.rmtree(locales, ignore_errors=True)

    # Each scale and frame in a Wine prefix of its own (windows_scales.py).
    prefixes = {}
    scales = [(name, lambda desktop, log, scene=scene: scene(desktop, args, log, prefixes))
              for name, scene in scale_scenes()] if args.probe else []

    return run_scenes("windows_e2e", [
        ("windows_e2e", lambda desktop, log: scenes(desktop, args, log)),
        ("caption_by_upper_case_path", lambda desktop, log: caption_by_upper_case_path(desktop, args, log)),
        ("spreadsheet_cell_pasted", lambda desktop, log: spreadsheet_cell_pasted(desktop, args, log)),
        ("alphanumeric_cnpj", lambda desktop, log: alphanumeric_scenes(desktop, args, log)),
        ("qt_texts", lambda desktop, log: qt_texts_scene(desktop, args, log)),
        ("colours_as_made", lambda desktop, log: colours_as_made(desktop, args, log)),
        *[(f"colours_{scheme}", lambda desktop, log, scene=colour_scheme_scene(scheme, colours):
           scene(desktop, args, log)) for scheme, colours in (
              ("high_contrast_black", contrast.HIGH_CONTRAST_BLACK),
              ("high_contrast_white", contrast.HIGH_CONTRAST_WHITE),
              ("dark", contrast.DARK))],
    ] + scales, setup, needs_session_bus=False, only=args.scenes)


if __name__ == "__main__":
    sys.exit(main())
