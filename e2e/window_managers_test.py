#!/usr/bin/python3
"""What a screen reader and the desktop see of the real cpfcnpj under several
window managers.

Under its own Xvfb and accessibility bus (desktop.py), with openbox,
xfwm4 (without its compositor) and openbox told to draw no frame in turn:

- the focus as a screen reader hears it: after each message that leaving the
  number field can bring up (the general message, a check-digit message, the
  conversion error's report), left by Tab, Shift+Tab, a click on the free
  field and a click on a radio item, the last focus event the program sends
  (object:state-changed:focused, which a screen reader speaks) names the
  control that has the focus;
- leaving the number field with a valid number by each of those ways, the
  control the focus goes to is heard gaining it once;
- the main window's icon name (WM_ICON_NAME and _NET_WM_ICON_NAME, what a
  task bar or a minimised window shows) is the application title;
- the message box's frame, as the window manager draws it (xwininfo and
  _NET_FRAME_EXTENTS), stands centred on the screen's work area within a
  pixel, also with a task bar (a dock window with a strut) that takes the
  bottom of the screen out of the work area.

Usage: dbus-run-session -- /usr/bin/python3 window_managers_test.py --program PATH --shots DIR
"""

import contextlib
import os
import shutil
import sys
import tempfile

import pyatspi
import Xlib.display
from Xlib import X, Xatom

from accessible import has_state, text_of
from desktop import OPENBOX, XFWM4, Desktop, outer_geometry, screen_area, windows_of
from polling import Failure, expect, poll
from processes import run
from program import GENERAL, Program, title_of
from scenes import argument_parser, run_scenes

# openbox with no decoration and no border on any window: a window manager
# that draws no frame.
NO_FRAME_CONFIG = """<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme><keepBorder>no</keepBorder></theme>
  <applications><application class="*"><decor>no</decor></application></applications>
</openbox_config>
"""


def private_settings(desktop, folder):
    """Points the settings folder of the desktop's programs, and of those the
    session bus starts for them (xfwm4's settings daemon), at `folder`."""
    desktop.env["XDG_CONFIG_HOME"] = folder
    run("dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
        "/org/freedesktop/DBus", "org.freedesktop.DBus.UpdateActivationEnvironment",
        f"dict:string:string:XDG_CONFIG_HOME,{folder}")


class FocusEvents:
    """The focus events of the program, as a screen reader's listener hears
    them: (the control's name, 1 for gaining the focus or 0 for losing it)."""

    def __init__(self, program):
        self.program = program
        self.heard = []
        self.inserted = []  # (the control's name, the text inserted)
        self.tokens = 0
        pyatspi.Registry.registerEventListener(self._focus, "object:state-changed:focused")
        pyatspi.Registry.registerEventListener(self._insert, "object:text-changed:insert")

    def stop(self):
        pyatspi.Registry.deregisterEventListener(self._focus, "object:state-changed:focused")
        pyatspi.Registry.deregisterEventListener(self._insert, "object:text-changed:insert")

    @staticmethod
    def _name(event):
        try:
            return event.source.name
        except Exception:  # an object gone by now, such as a closed box's button
            return None

    def _focus(self, event):
        self.heard.append((self._name(event), event.detail1))

    def _insert(self, event):
        self.inserted.append((self._name(event), event.any_data))

    def all_heard(self):
        """Waits until every event the program sent so far has been heard:
        it writes a new text into Edit2 through AT-SPI, which the program
        handles after whatever it had to do before, and waits for the text's
        own event. Edit2 has no handlers; writing it moves no focus."""
        self.tokens += 1
        token = f"barrier {self.tokens}"
        self.program.edit2.queryEditableText().setTextContents(token)
        poll(f"the event of Edit2's text {token!r}",
             lambda: (self.program.edit2.name, token) in self.inserted)


def leave_by(desktop, program, how):
    if how == "Tab" or how == "shift+Tab":
        desktop.keys(how)
    elif how == "click on Edit2":
        desktop.click(program.edit2)
    elif how == "click on FISICA":
        desktop.click(program.fisica)
    else:
        raise ValueError(how)


def fill_edit1(desktop, program, keys, text):
    desktop.click(program.edit1)
    program.wait_focus(program.edit1)
    desktop.keys("End", "shift+Home", "Delete")
    program.wait_text(program.edit1, "")
    desktop.keys(*keys)
    program.wait_text(program.edit1, text)


def focus_heard_after_the_messages(desktop, path, log, window_manager):
    log(f"{window_manager[1]}: the focus a screen reader hears after each message")
    program = Program(desktop, path)
    listener = FocusEvents(program)
    try:
        program.wait_focus(program.edit2)
        ways = ("Tab", "shift+Tab", "click on Edit2", "click on FISICA")
        # (what the row shows, the kind to choose first, the keys that fill
        # Edit1, its text, the message, where the focus ends for each way)
        rows = (
            ("the general message, no kind", None, ["1"], "1", GENERAL,
             dict.fromkeys(ways, program.edit1)),
            ("a CPF's check-digit message", program.fisica, list("12345678900"), "123.456.789-00",
             "O CPF Nº 12345678900, não é válido ",
             {"Tab": program.fisica, "shift+Tab": program.edit2, "click on Edit2": program.edit2,
              "click on FISICA": program.fisica}),
            ("the conversion error's report", program.fisica,
             list("12345678909") + ["Home"] + ["Right"] * 5 + ["BackSpace"], "123.56..789-09",
             "'.' is not a valid integer value.",
             {"Tab": program.fisica, "shift+Tab": program.edit2, "click on Edit2": program.edit2,
              "click on FISICA": program.fisica}),
        )
        wrong = []  # a row whose last focus event is wrong; the next rows still run
        for what, kind, keys, text, message, ends_in in rows:
            if kind is not None and not has_state(kind, pyatspi.STATE_CHECKED):
                desktop.click(kind)
                program.wait_checked(kind)
            for how in ways:
                fill_edit1(desktop, program, keys, text)
                target = ends_in[how]
                listener.all_heard()
                del listener.heard[:]
                leave_by(desktop, program, how)
                _, labels, _ = program.box()
                expect(f"{what}, left by {how}: the box's text", labels, [message])
                # Return pressed, and let go once the box is gone, as a hand
                # does. Qt's accessibility bridge holds each key until the
                # accessibility registry answers and never frees one whose
                # target is gone by then, which LeakSanitizer reports: a
                # release sent at once could still be held for the box.
                desktop.xdotool("keydown", "Return")
                program.wait_no_box()
                desktop.xdotool("keyup", "Return")
                program.wait_focus(target)
                if target is program.edit1:
                    expect(f"{what}, left by {how}: Edit1", text_of(program.edit1), "")
                listener.all_heard()
                heard = list(listener.heard)
                if not heard or heard[-1] != (target.name, 1):
                    wrong.append(f"{window_manager[1]}, {what}, left by {how}: the focus is in "
                                 f"{target.name!r}, but the last focus event is "
                                 f"{heard[-1] if heard else None!r}; heard {heard!r}")
                    log("  " + wrong[-1])
        desktop.shot(f"wm-focus-{window_manager[1].lower()}")
    finally:
        listener.stop()
    program.close()
    if wrong:
        raise Failure(f"{len(wrong)} of the rows:\n" + "\n".join(wrong))


def focus_heard_once_leaving_a_valid_number(desktop, path, log, window_manager):
    log(f"{window_manager[1]}: leaving a valid number, the next control is heard once")
    program = Program(desktop, path)
    listener = FocusEvents(program)
    wrong = []
    try:
        program.wait_focus(program.edit2)
        desktop.click(program.fisica)
        program.wait_checked(program.fisica)
        ends_in = {"Tab": program.fisica, "shift+Tab": program.edit2, "click on Edit2": program.edit2,
                   "click on FISICA": program.fisica}
        for how, target in ends_in.items():
            fill_edit1(desktop, program, list("11144477735"), "111.444.777-35")
            listener.all_heard()
            del listener.heard[:]
            leave_by(desktop, program, how)
            program.wait_focus(target)
            listener.all_heard()
            gained = [name for name, gains in listener.heard if gains]
            if gained != [target.name]:
                wrong.append(f"{window_manager[1]}, left by {how}: the focus gains heard are {gained!r}, "
                             f"not [{target.name!r}]")
                log("  " + wrong[-1])
            expect(f"left by {how}: message boxes", program.boxes(), [])
    finally:
        listener.stop()
    program.close()
    if wrong:
        raise Failure(f"{len(wrong)} of the ways:\n" + "\n".join(wrong))


def icon_name_is_the_title(desktop, path, log, folder):
    log("the icon name of the main window is the application title")
    # (the program file's name, the type WM_ICON_NAME is written in)
    rows = ((os.path.basename(path), "STRING"), ("DEMO.EXE", "STRING"),
            ("AÇÃO.bin", "STRING"), ("ŁÓDŹ", "UTF8_STRING"))
    env = dict(desktop.env, LC_ALL="C.UTF-8")
    for name, icon_name_type in rows:
        copy = os.path.join(folder, name)
        if not os.path.exists(copy):
            shutil.copy2(path, copy)
        program = Program(desktop, copy)
        program.wait_focus(program.edit2)
        title = title_of(copy)
        wid = program.window_id()
        for prop, kind in (("WM_ICON_NAME", icon_name_type), ("_NET_WM_ICON_NAME", "UTF8_STRING")):
            want = f'{prop}({kind}) = "{title}"'
            try:
                poll(f"{prop} of {name}",
                     lambda: run("xprop", "-id", wid, prop, env=env).strip() == want)
            except Failure:
                got = run("xprop", "-id", wid, prop, env=env).strip()
                raise Failure(f"{name}: {got!r}, not {want!r}") from None
        log(f"  {name}: the icon names read {title!r}")
        program.close()


def box_frame(desktop, program, title):
    """The open message box's frame: x, y, width and height on the screen."""
    ids = windows_of(desktop.env, program.process.pid, title)
    return outer_geometry(desktop.env, ids[0]) if len(ids) == 1 else None


class TaskBar:
    """A dock along the bottom of the screen that keeps `height` pixels for
    itself (_NET_WM_STRUT and _NET_WM_STRUT_PARTIAL), as a desktop's panel
    does: the window manager takes them out of the work area."""

    def __init__(self, env, height):
        self.display = Xlib.display.Display(env["DISPLAY"])
        screen = self.display.screen()
        width, full = screen.width_in_pixels, screen.height_in_pixels
        self.screen_height = full
        self.window = screen.root.create_window(
            0, full - height, width, height, 0, screen.root_depth, X.InputOutput, X.CopyFromParent,
            background_pixel=screen.black_pixel)
        atom = self.display.intern_atom
        self.window.change_property(atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32,
                                    [atom("_NET_WM_WINDOW_TYPE_DOCK")])
        self.window.change_property(atom("_NET_WM_STRUT"), Xatom.CARDINAL, 32, [0, 0, 0, height])
        self.window.change_property(atom("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32,
                                    [0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1])
        self.window.map()
        self.display.flush()

    def close(self):
        self.window.destroy()
        self.display.close()


def box_centred_above_a_task_bar(desktop, path, log, window_manager):
    log(f"{window_manager[1]}: a task bar at the bottom, the box centred on what it leaves")
    task_bar = TaskBar(desktop.env, 48)
    try:
        poll("the work area to leave out the task bar",
             lambda: screen_area(desktop.env)[3] == task_bar.screen_height - 48)
        box_centred(desktop, path, log, window_manager)
    finally:
        task_bar.close()


def box_centred(desktop, path, log, window_manager):
    log(f"{window_manager[1]}: the message box's frame centred on the screen's work area")
    program = Program(desktop, path)
    title = title_of(path)
    fill_edit1(desktop, program, ["1"], "1")
    desktop.keys("Tab")
    program.box()
    sx, sy, sw, sh = screen_area(desktop.env)

    def offset():
        frame = box_frame(desktop, program, title)
        if frame is None:
            return None
        x, y, w, h = frame
        return (x + w / 2) - (sx + sw / 2), (y + h / 2) - (sy + sh / 2)

    def centred():
        got = offset()
        return got is not None and abs(got[0]) <= 1 and abs(got[1]) <= 1
    try:
        poll("the box's frame centred within a pixel", centred)
    except Failure:
        raise Failure(f"{window_manager[1]}: the box's frame {box_frame(desktop, program, title)} "
                      f"stands {offset()} from the centre of the screen {sx, sy, sw, sh}") from None
    log(f"  the frame {box_frame(desktop, program, title)}, {offset()} from the centre")
    desktop.shot(f"wm-box-{window_manager[1].lower().replace(' ', '-')}")
    desktop.keys("Return")
    program.wait_no_box()
    program.wait_focus(program.edit1)
    program.close()


def main():
    parser = argument_parser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--shots", required=True)
    args = parser.parse_args()
    os.makedirs(args.shots, exist_ok=True)
    path = os.path.abspath(args.program)

    @contextlib.contextmanager
    def setup(processes, log):
        with tempfile.TemporaryDirectory() as folder:
            desktop = Desktop(processes, args.shots)
            private_settings(desktop, folder)
            desktop.folder = folder
            desktop.no_frame = os.path.join(folder, "no-frame.xml")
            with open(desktop.no_frame, "w", encoding="utf-8") as out:
                out.write(NO_FRAME_CONFIG)
            yield desktop

    def under(window_manager, body):
        """The scene `body` under `window_manager` (a row like OPENBOX), or
        None for openbox told to draw no frame."""
        shown = window_manager or (None, "no frame")

        def scene(desktop, log):
            desktop.use_window_manager(
                window_manager or (("openbox", "--config-file", desktop.no_frame), "Openbox"))
            body(desktop, path, log, shown)
        return (f"{body.__name__} under {shown[1]}", scene)

    def icon_names(desktop, log):
        desktop.use_window_manager(OPENBOX)
        icon_name_is_the_title(desktop, path, log, desktop.folder)

    return run_scenes("window_managers", [
        ("icon_name_is_the_title", icon_names),
        under(OPENBOX, focus_heard_after_the_messages),
        under(OPENBOX, box_centred),
        under(XFWM4, focus_heard_after_the_messages),
        under(XFWM4, box_centred),
        under(OPENBOX, box_centred_above_a_task_bar),
        under(XFWM4, box_centred_above_a_task_bar),
        under(OPENBOX, focus_heard_once_leaving_a_valid_number),
        under(XFWM4, focus_heard_once_leaving_a_valid_number),
        under(None, box_centred),
    ], setup, only=args.scenes)


if __name__ == "__main__":
    sys.exit(main())
