#!/usr/bin/python3
"""The keyboard and the focus of the real cpfcnpj in sequences a person may try.

Under its own Xvfb, openbox and accessibility bus (desktop.py): Alt
combinations and other keys that type no character, the Brazilian ABNT2
layout, characters outside the code page typed and pasted, clicks whose press
ends while a message box is open (left, right and middle button), the focus
that a box takes back, and the window on a denser screen.

Usage: dbus-run-session -- /usr/bin/python3 keyboard_focus_test.py --program PATH --shots DIR
"""

import subprocess
import sys

import pyatspi

from accessible import extents, find_all, has_state, text_of
from desktop import run_desktop_scenes
from polling import Failure, expect, poll, pump
from processes import run
from program import GENERAL, Program
from x_session import PING_LIMIT, XSession


def settle(program):
    """Waits until the program has handled every key and click sent so far,
    which should change nothing: it answers the window manager's ping sent
    after them only then (XSession.sync)."""
    x = XSession(program.desktop.env["DISPLAY"], program.process.pid, int(program.window_id(), 16))
    try:
        if None in x.sync():
            raise Failure(f"the window did not answer a ping within {PING_LIMIT} s")
    finally:
        x.d.close()
    pump()


def focused(program):
    controls = (program.edit1, program.edit2, program.fisica, program.juridica)
    found = [c for c in controls if has_state(c, pyatspi.STATE_FOCUSED)]
    return found[0].name if len(found) == 1 else [c.name for c in found]


def selection_of(accessible):
    text = accessible.queryText()
    if text.getNSelections() == 0:
        return ""
    start, end = text.getSelection(0)
    return text.getText(start, end)


def type_into(desktop, program, control, keys, text):
    desktop.click(control)
    program.wait_focus(control)
    desktop.keys(*keys)
    program.wait_text(control, text)


def walk(desktop, program, steps):
    """Presses each key and checks where the focus goes."""
    for key, target in steps:
        desktop.keys(key)
        try:
            program.wait_focus(target)
        except Failure:
            raise Failure(f"{key}: the focus went to {focused(program)!r}, not {target.name!r}") from None
        expect(f"message boxes after {key}", program.boxes(), [])


def keys_without_a_character(desktop, log):
    path = desktop.program_path
    log("Alt combinations and other keys that type no character")
    program = Program(desktop, path)
    combos = ["alt+a", "alt+shift+a", "alt+period", "alt+1", "alt+slash", "alt+shift+8",
              "ctrl+alt+c", "alt+KP_5", "ctrl+1", "ctrl+shift+2", "alt+0", "alt+minus"]  # alt+space: the window menu
    type_into(desktop, program, program.edit2, ["x"], "x")
    desktop.keys(*combos)
    settle(program)
    program.wait_text(program.edit2, "x", caret=1)
    desktop.click(program.fisica)
    program.wait_checked(program.fisica)
    type_into(desktop, program, program.edit1, ["1", "2"], "12")
    desktop.keys(*combos)
    settle(program)
    program.wait_text(program.edit1, "12", caret=2)
    expect("message boxes", program.boxes(), [])
    desktop.shot("kf-01-alt-keys")
    program.close()


def brazilian_keyboard(desktop, log):
    path = desktop.program_path
    log("the Brazilian ABNT2 layout: digits, keypad, AltGr, dead keys, cedilla")
    run("setxkbmap", "-layout", "br", "-variant", "abnt2", env=desktop.env)
    try:
        program = Program(desktop, path)
        desktop.click(program.fisica)
        program.wait_checked(program.fisica)
        desktop.click(program.edit1)
        program.wait_focus(program.edit1)
        # AltGr+Q is "/" and AltGr+W "?" on this layout: refused like any
        # punctuation; the cedilla key and a dead acute with "a" likewise.
        desktop.keys("1", "2", "3", "ISO_Level3_Shift+q", "ISO_Level3_Shift+w", "ccedilla",
                     "dead_acute", "a", "KP_4", "5")
        program.wait_text(program.edit1, "123.45", caret=6)
        desktop.click(program.edit2)
        program.box()
        desktop.keys("Return")
        program.wait_no_box()
        program.wait_focus(program.edit1)
        desktop.click(program.edit2)
        program.wait_focus(program.edit2)
        desktop.keys("ccedilla", "dead_acute", "a", "ISO_Level3_Shift+q", "shift+3")
        program.wait_text(program.edit2, "çá/#")
        desktop.shot("kf-02-abnt2")
        program.close()
    finally:
        run("setxkbmap", "-layout", "us", env=desktop.env)


def outside_the_code_page(desktop, log):
    path = desktop.program_path
    log("characters outside the code page: typed and pasted as '?'")
    # A key of its own for a Cyrillic letter, in the keymap the program
    # reads at start (xdotool's remapping on the fly races with the
    # program's reading of the changed keymap).
    codes = run("xmodmap", "-pke", env=desktop.env).splitlines()
    spare = next(line.split()[1] for line in codes if line.split()[-1] == "=")
    run("xmodmap", "-e", f"keycode {spare} = Cyrillic_zhe Cyrillic_ZHE", env=desktop.env)
    program = Program(desktop, path)
    desktop.click(program.edit2)
    program.wait_focus(program.edit2)
    desktop.keys("a", "Cyrillic_zhe", "b")
    program.wait_text(program.edit2, "a?b", caret=3)
    # An emoji pasted between "x" and "y": the caret stays after the "?".
    desktop.keys("ctrl+a", "x", "y", "Left")
    program.wait_text(program.edit2, "xy", caret=1)
    desktop.set_selection("clipboard", "\U0001F600")
    desktop.keys("ctrl+v")
    program.wait_text(program.edit2, "x?y", caret=2)
    desktop.set_selection("clipboard", "a\U0001F600b\u0301")
    desktop.keys("ctrl+v")
    program.wait_text(program.edit2, "x?a?b?y", caret=6)

    desktop.click(program.fisica)
    program.wait_checked(program.fisica)
    type_into(desktop, program, program.edit1, ["1"], "1")
    desktop.keys("Cyrillic_zhe", "shift+Cyrillic_zhe", "2")
    program.wait_text(program.edit1, "12", caret=2)
    desktop.shot("kf-03-outside-the-code-page")
    program.close()


def dropped_clicks_leave_no_tab_stop(desktop, log):
    path = desktop.program_path
    log("a click on a radio item that opened a box leaves no tab stop behind")
    program = Program(desktop, path)
    # No kind: the item clicked is not selected, and Tab never reaches it.
    type_into(desktop, program, program.edit1, ["1"], "1")
    for item in (program.fisica, program.juridica):
        desktop.click(item)
        program.box()
        desktop.keys("Return")
        program.wait_no_box()
        program.wait_focus(program.edit1)
        expect(f"{item.name} checked", has_state(item, pyatspi.STATE_CHECKED), False)
        walk(desktop, program, [("Tab", program.edit2), ("Tab", program.edit1), ("Tab", program.edit2),
                                ("shift+Tab", program.edit1), ("shift+Tab", program.edit2),
                                ("shift+Tab", program.edit1)])
        desktop.keys("1")
        program.wait_text(program.edit1, "1")

    # FISICA selected, then a click on JURIDICA that opens the box: FISICA
    # stays the one tab stop of the group.
    desktop.keys("BackSpace")
    program.wait_text(program.edit1, "")
    desktop.click(program.fisica)
    program.wait_checked(program.fisica)
    type_into(desktop, program, program.edit1, ["1"], "1")
    desktop.click(program.juridica)
    program.box()
    desktop.keys("Escape")
    program.wait_no_box()
    program.wait_focus(program.edit1)
    expect("FISICA checked", has_state(program.fisica, pyatspi.STATE_CHECKED), True)
    walk(desktop, program, [("Tab", program.fisica), ("Tab", program.edit2), ("Tab", program.edit1),
                            ("shift+Tab", program.edit2), ("shift+Tab", program.fisica),
                            ("shift+Tab", program.edit1), ("Tab", program.fisica)])
    desktop.shot("kf-04-tab-stops")
    program.close()


def presses_that_end_during_a_box(desktop, log):
    path = desktop.program_path
    log("right and middle presses that end while a box is open do nothing afterwards")
    program = Program(desktop, path)
    desktop.set_selection("primary", "pasted")
    for button in (3, 2):
        type_into(desktop, program, program.edit1, ["1"], "1")
        windows = program.visible_windows()
        desktop.click(program.edit2, button=button)
        got_caption, labels, ok = program.box()
        expect("the box's text", labels, [GENERAL])
        desktop.keys("Return")
        program.wait_no_box()
        program.wait_focus(program.edit1)
        settle(program)
        expect(f"windows after button {button}", program.visible_windows() - windows, set())
        expect(f"Edit2 after button {button}", text_of(program.edit2), "")
        program.wait_focus(program.edit1)
    # The same presses with no box act as usual.
    desktop.click(program.edit2, button=2)
    program.wait_text(program.edit2, "pasted")
    desktop.shot("kf-05-presses")
    program.close()


def focus_taken_back_gives_no_enter(desktop, log):
    path = desktop.program_path
    log("the control moved to gets no enter response when the focus is taken back")
    program = Program(desktop, path)
    type_into(desktop, program, program.edit2, ["a", "b", "c"], "abc")
    desktop.click(program.fisica)
    program.wait_checked(program.fisica)
    # The general message: Edit2 shows no selection while the box is up, and
    # the focus comes back to Edit1.
    type_into(desktop, program, program.edit1, ["1", "2", "3", "4"], "123.4")
    desktop.keys("shift+Tab")
    program.box()
    expect("Edit2's selection while the box is open", selection_of(program.edit2), "")
    desktop.shot("kf-06-general-message")
    desktop.keys("Return")
    program.wait_no_box()
    program.wait_focus(program.edit1)
    expect("Edit2's selection afterwards", selection_of(program.edit2), "")
    # The check-digit message: the focus goes on, and Edit2 then selects its
    # text, as Shift+Tab into it does.
    desktop.type("12345678900")
    program.wait_text(program.edit1, "123.456.789-00")
    desktop.keys("shift+Tab")
    program.box()
    expect("Edit2's selection while the box is open", selection_of(program.edit2), "")
    desktop.keys("Return")
    program.wait_no_box()
    program.wait_focus(program.edit2)
    poll("Edit2's text selected", lambda: selection_of(program.edit2) == "abc")
    program.close()


def wait_client_size(desktop, program, want, slack=0):
    def near():
        got = program.client_size()
        return all(abs(g - w) <= slack for g, w in zip(got, want))
    try:
        poll(f"the client area {want[0]} x {want[1]}", near)
    except Failure:
        raise Failure(f"the client area is {program.client_size()}, not {want}") from None


def scaled_window(desktop, log):
    path = desktop.program_path
    log("a denser screen: the whole window scaled, the client area exactly")
    program = Program(desktop, path)
    poll("the outer geometry 192, 114, 375 x 123",
         lambda: program.outer_geometry() == (192, 114, 375, 123))
    width, height = program.client_size()
    program.close()
    for what, setting, factor in (("QT_SCALE_FACTOR=2", ("env", "QT_SCALE_FACTOR", "2"), 2),
                                  ("Xft.dpi 192", ("xrdb", "Xft.dpi: 192"), 2),
                                  ("Xft.dpi 144", ("xrdb", "Xft.dpi: 144"), 1.5)):
        log(f"  {what}")
        if setting[0] == "env":
            desktop.env[setting[1]] = setting[2]
        else:
            subprocess.run(["xrdb", "-merge"], input=setting[1] + "\n", text=True, env=desktop.env,
                           check=True)
        try:
            program = Program(desktop, path)
            # A fractional factor rounds the scaled size to whole pixels.
            wait_client_size(desktop, program, (round(width * factor), round(height * factor)),
                             slack=0 if factor == int(factor) else 1)
            program.wait_focus(program.edit2)
            desktop.shot("kf-07-scaled-" + what.replace(" ", "-").replace("=", "-"))
            program.close()
        finally:
            if setting[0] == "env":
                desktop.env.pop(setting[1])
            else:
                subprocess.run(["xrdb", "-remove"], input="Xft.dpi\n", text=True, env=desktop.env)
                subprocess.run(["xrdb", "-load", "/dev/null"], env=desktop.env)


def shown_scroll_bars(program):
    return [bar for bar in find_all(program.frame, lambda a: a.getRole() == pyatspi.ROLE_SCROLL_BAR)
            if has_state(bar, pyatspi.STATE_SHOWING)]


def small_window_scrolls(desktop, log):
    path = desktop.program_path
    log("a window made smaller than its controls: scroll bars, Tab and the wheel scroll")
    program = Program(desktop, path)
    program.wait_focus(program.edit2)
    width, height = program.client_size()
    expect("scroll bars at the layout's size", len(shown_scroll_bars(program)), 0)
    wid = program.window_id()
    desktop.xdotool("windowsize", wid, "200", "60")
    wait_client_size(desktop, program, (200, 60))
    poll("two scroll bars", lambda: len(shown_scroll_bars(program)) == 2)

    def edit1_in_client():
        x, y, w, h = extents(program.edit1)
        ox, oy = program.client_origin()
        return x - ox, y - oy, w, h

    expect("Edit1 before scrolling", edit1_in_client(), (16, 64, 177, 21))
    desktop.keys("Tab")
    program.wait_focus(program.edit1)
    # The view ends where the horizontal bar starts.
    bar_top = min(extents(bar)[1] for bar in shown_scroll_bars(program)
                  if extents(bar)[2] > extents(bar)[3]) - program.client_origin()[1]
    try:
        poll("Edit1 scrolled into view", lambda: 0 <= edit1_in_client()[1]
             and edit1_in_client()[1] + 21 <= bar_top)
    except Failure:
        raise Failure(f"Edit1 at {edit1_in_client()} above a bar at {bar_top}") from None
    scrolled = edit1_in_client()[1]
    desktop.shot("kf-08-small-window")
    x, y, w, h = extents(program.edit1)
    desktop.xdotool("mousemove", str(x + 5), str(y + 5))
    desktop.xdotool("click", "4")  # the wheel up, over the edit box
    poll("the wheel scrolls back up", lambda: edit1_in_client()[1] > scrolled)
    expect("Edit1's text after the wheel", text_of(program.edit1), "")

    desktop.xdotool("windowsize", wid, str(width), str(height))
    wait_client_size(desktop, program, (width, height))
    poll("no scroll bars once grown back", lambda: not shown_scroll_bars(program))
    poll("Edit1 back at its place", lambda: edit1_in_client() == (16, 64, 177, 21))
    program.close()


def main():
    return run_desktop_scenes("keyboard_focus", (
        keys_without_a_character, brazilian_keyboard, outside_the_code_page,
        dropped_clicks_leave_no_tab_stop, presses_that_end_during_a_box,
        focus_taken_back_gives_no_enter, scaled_window, small_window_scrolls))


if __name__ == "__main__":
    sys.exit(main())
