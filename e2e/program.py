"""The program under test: what its window shows, one running copy of it and
its window as AT-SPI shows it, and its end.
"""

import os
import re
import subprocess

import pyatspi
from gi.repository import Atspi

from accessible import caret_of, children, extents, find, find_all, has_state, text_of
from desktop import client_geometry, outer_geometry, windows_of
from polling import Failure, expect, poll
from processes import run

# What the program shows, as the screen reader reads it.
CAPTION = "Desenvolvido pela equipe cpfcnpj"
EDIT1 = "Número do CPF ou CNPJ"
EDIT2 = "Campo livre"
FISICA = "Pessoa física (CPF)"
JURIDICA = "Pessoa jurídica (CNPJ)"
GENERAL = "O Nº do CPF/CNPJ não é válido "
# A line of a report of AddressSanitizer, LeakSanitizer or UBSan.
SANITIZER_REPORT = re.compile(r"(ERROR|WARNING): \w*Sanitizer|runtime error:|SUMMARY: \w*Sanitizer")


# A program's end.

def check_stderr(stderr):
    if SANITIZER_REPORT.search(stderr):
        raise Failure("a sanitizer report on the program's stderr:\n" + stderr)


def wait_exit(process, timeout=None):
    """Waits for `process` to end; returns its exit status."""
    poll("the program to end", lambda: process.poll() is not None, timeout)
    return process.returncode


def close_window(env, process, window, stderr, by_title=False, timeout=None):
    """Closes `window` as its title bar's close button does (through the
    window manager) and fails unless `process` then ends with status 0 and
    what stderr() returns holds no sanitizer report. `window` is an X window
    id, or with by_title the window's title."""
    run("wmctrl", *(("-c",) if by_title else ("-i", "-c")), str(window), env=env)
    status = wait_exit(process, timeout)
    check_stderr(stderr())
    expect("the exit status", status, 0)


def title_of(path):
    """The application title of the program file `path`: its name up to the
    first dot, capitalised."""
    title = os.path.basename(path).split(".")[0]
    return title[:1] + title[1:].lower()


class Program:
    """One running copy of the program and its window as AT-SPI shows it."""

    def __init__(self, desktop, path, platform="xcb", arguments=(), caption=CAPTION):
        self.desktop = desktop
        self.caption = caption
        env = dict(desktop.env, QT_QPA_PLATFORM=platform, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   LC_ALL="C.UTF-8", LANGUAGE="")
        self.process = desktop.processes.start([path, *arguments], env)
        self.app = poll("the program on the accessibility bus", self._find_app)
        Atspi.Accessible.set_cache_mask(self.app, Atspi.Cache.NONE)
        self.frame = poll("the main window", lambda: self._frame(caption))
        self.edit1 = find(self.frame, pyatspi.ROLE_TEXT, EDIT1)
        self.edit2 = find(self.frame, pyatspi.ROLE_TEXT, EDIT2)
        self.fisica = find(self.frame, pyatspi.ROLE_RADIO_BUTTON, FISICA)
        self.juridica = find(self.frame, pyatspi.ROLE_RADIO_BUTTON, JURIDICA)
        if platform == "xcb":
            # The window shows in the tree before the window manager has
            # framed and placed it, and the controls' places read from the
            # tree are the program's idea of them until it has heard where
            # the window went: a click aimed by them before then lands on
            # another control.
            poll("the main window placed, as the program sees it", self._placed)

    def _placed(self):
        """Whether the window's place in the tree is where the X server has
        it; the tree's places are in Qt's scaled pixels where the window is
        scaled."""
        ax, ay, aw, ah = extents(self.frame)
        x, y, w, h = client_geometry(self.desktop.env, self.window_id())
        return aw > 0 and abs(ax * w / aw - x) <= 1 and abs(ay * w / aw - y) <= 1

    def _find_app(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        if self.process.poll() is not None:
            raise Failure("the program ended: " + self.process.stderr.read())
        return None

    def _frame(self, caption):
        for window in children(self.app):
            if window.getRole() == pyatspi.ROLE_FRAME and window.name == caption:
                return window
        return None

    def wait_focus(self, accessible):
        name = accessible.name
        poll(f"the focus in {name!r}", lambda: has_state(accessible, pyatspi.STATE_FOCUSED))

    def wait_checked(self, item):
        poll(f"{item.name} checked", lambda: has_state(item, pyatspi.STATE_CHECKED))

    def wait_text(self, accessible, text, caret=None):
        def ok():
            return text_of(accessible) == text and (caret is None or caret_of(accessible) == caret)
        try:
            poll(f"{accessible.name!r} to read {text!r}", ok)
        except Failure as failure:
            raise Failure(f"{failure}; it reads {text_of(accessible)!r} "
                          f"with the caret at {caret_of(accessible)}") from None

    def boxes(self):
        return [w for w in children(self.app)
                if w.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG)
                and has_state(w, pyatspi.STATE_SHOWING)]

    def box(self):
        """The open message box: (caption, text, its OK button)."""
        box = poll("a message box", lambda: (self.boxes() or [None])[0])
        labels = [a.name for a in find_all(box, lambda a: a.getRole() == pyatspi.ROLE_LABEL)
                  if a.name]
        buttons = find_all(box, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON)
        if [b.name for b in buttons] != ["OK"]:
            raise Failure(f"the box has the buttons {[b.name for b in buttons]}")
        return box.name, labels, buttons[0]

    def wait_no_box(self):
        poll("the message box to close", lambda: not self.boxes())

    def window_id(self):
        return poll("the main window on the X server",
                    lambda: (windows_of(self.desktop.env, self.process.pid, self.caption) or [None])[0])

    def outer_geometry(self):
        return outer_geometry(self.desktop.env, self.window_id())

    def client_size(self):
        return client_geometry(self.desktop.env, self.window_id())[2:]

    def client_origin(self):
        return client_geometry(self.desktop.env, self.window_id())[:2]

    def visible_windows(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                str(self.process.pid), ""],
                               env=self.desktop.env, capture_output=True, text=True)
        return set(found.stdout.split())

    def wait_exit(self):
        """Waits for the program to end; fails on a sanitizer report on its
        stderr; returns its exit status."""
        status = wait_exit(self.process)
        check_stderr(self.process.stderr.read())
        return status

    def close(self):
        """Closes the main window through the window manager; fails unless
        the program ends with status 0 and no sanitizer report."""
        close_window(self.desktop.env, self.process, self.window_id(), self.process.stderr.read)
