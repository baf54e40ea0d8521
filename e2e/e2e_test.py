#!/usr/bin/python3
"""Drives the real cpfcnpj as a person does and reads it as a screen reader does.

Under its own X server, openbox and accessibility bus (desktop.py), inside
the D-Bus session it is run in (dbus-run-session). Types with real X key
events and clicks with the real pointer (xdotool); reads the window through
AT-SPI (pyatspi). Each scene starts a program of its own and brings it to
the state the scene starts from, so that one failing scene hides none of the
others. Writes a screenshot of each scene to --shots.

Usage: dbus-run-session -- /usr/bin/python3 e2e_test.py --program PATH --shots DIR [--scene NAME]
"""

import os
import shutil
import sys
import tempfile

import pyatspi

from accessible import caret_of, find_all, has_state, text_of
from desktop import run_desktop_scenes
from polling import Failure, expect, poll
from processes import run
from program import CAPTION, EDIT1, EDIT2, FISICA, GENERAL, JURIDICA, Program, title_of


def clear_edit1(desktop, program):
    desktop.click(program.edit1)
    program.wait_focus(program.edit1)
    desktop.keys("End", "shift+Home", "Delete")
    program.wait_text(program.edit1, "")


def close_box(desktop, program, caption, text, how):
    got_caption, labels, ok = program.box()
    expect("the box's caption", got_caption, caption)
    expect("the box's text", labels, [text])
    if how == "click":
        desktop.click(ok)
    else:
        desktop.keys(how)
    program.wait_no_box()


# The states scenes start from, each reached from the program's start the way
# the scenes before it reach it.

def started(desktop):
    """A program of its own, its window placed and the focus in Edit2."""
    program = Program(desktop, desktop.program_path)
    program.wait_focus(program.edit2)
    return program


def choose(desktop, program, item):
    desktop.click(item)
    program.wait_checked(item)


def typed(desktop, program, item, digits):
    """`item` (FISICA or JURIDICA) chosen and `digits` typed into Edit1, which
    has the focus."""
    choose(desktop, program, item)
    desktop.click(program.edit1)
    program.wait_focus(program.edit1)
    desktop.type(digits)


def cpf_typed(desktop, program, digits):
    """FISICA chosen and `digits` typed into Edit1, which has the focus."""
    typed(desktop, program, program.fisica, digits)


def left_for_edit2(desktop, program, focus):
    """Edit1 left by a click in Edit2 and the message box that brings closed
    with Return: the focus then in `focus`."""
    desktop.click(program.edit2)
    program.box()
    desktop.keys("Return")
    program.wait_no_box()
    program.wait_focus(focus)


def past_the_cpf_message(desktop, program):
    """The CPF 123.456.789-01 typed and its check-digit message closed: the
    focus in Edit2."""
    cpf_typed(desktop, program, "12345678901")
    program.wait_text(program.edit1, "123.456.789-01")
    left_for_edit2(desktop, program, program.edit2)


def past_the_general_message(desktop, program):
    """FISICA chosen, a number too short left and the general message closed:
    Edit1 empty and focused."""
    cpf_typed(desktop, program, "1")
    program.wait_text(program.edit1, "1")
    left_for_edit2(desktop, program, program.edit1)
    program.wait_text(program.edit1, "")


def past_the_cnpj_message(desktop, program):
    """JURIDICA chosen, the CNPJ 12.345.678/9012-34 typed and its check-digit
    message closed: the focus in Edit2."""
    typed(desktop, program, program.juridica, "123456789012345")
    program.wait_text(program.edit1, "12.345.678/9012-34")
    left_for_edit2(desktop, program, program.edit2)


# The scenes.

def start(desktop, log):
    log("start: outer geometry, caption, first focus")
    program = Program(desktop, desktop.program_path)
    poll("the outer geometry 192, 114, 375 x 123",
         lambda: program.outer_geometry() == (192, 114, 375, 123))
    expect("the caption", program.frame.name, CAPTION)
    entry = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "desktop",
                         "cpfcnpj.desktop")
    wm_class = [line.split("=", 1)[1].strip() for line in open(entry, encoding="utf-8")
                if line.startswith("StartupWMClass=")]
    expect("WM_CLASS", run("xprop", "-id", program.window_id(), "WM_CLASS", env=desktop.env).strip(),
           f'WM_CLASS(STRING) = "{wm_class[0]}", "{wm_class[0]}"')
    program.wait_focus(program.edit2)
    expect("Edit1", text_of(program.edit1), "")
    expect("Edit2", text_of(program.edit2), "")
    for item in (program.fisica, program.juridica):
        expect(f"{item.name} checked", has_state(item, pyatspi.STATE_CHECKED), False)
    desktop.shot("01-start")
    program.close()


def what_a_screen_reader_hears(desktop, log):
    log("what a screen reader hears of each control: its role, name and description")
    program = started(desktop)
    # (role, name, description), as the window's layout gives them.
    rows = (
        (pyatspi.ROLE_TEXT, EDIT1, "Digite só os algarismos: a pontuação entra sozinha. "
                                   "O número é conferido quando o foco sai do campo."),
        (pyatspi.ROLE_TEXT, EDIT2, "Um segundo campo de texto, sem formatação nem conferência."),
        (pyatspi.ROLE_RADIO_BUTTON, FISICA, "O número é um CPF, de 11 algarismos."),
        (pyatspi.ROLE_RADIO_BUTTON, JURIDICA, "O número é um CNPJ, de 14 algarismos."),
        (None, "Tipo de pessoa", "Escolha FISICA para um CPF ou JURIDICA para um CNPJ."),
    )
    wrong = []
    for role, name, description in rows:
        found = find_all(program.frame, lambda a: a.name == name and (role is None or a.getRole() == role))
        heard = [a.description for a in found]
        if heard != [description]:
            wrong.append(f"{name!r}: heard {heard!r}, not [{description!r}]")
    if wrong:
        raise Failure("; ".join(wrong))
    program.close()


def tab_order_with_no_kind(desktop, log):
    log("tab order with no kind selected")
    program = started(desktop)
    for key, target in (("Tab", program.edit1), ("Tab", program.edit2),
                        ("shift+Tab", program.edit1), ("shift+Tab", program.edit2)):
        desktop.keys(key)
        program.wait_focus(target)
    desktop.shot("02-tab-no-kind")
    program.close()


def tab_order_with_a_kind(desktop, log):
    log("tab order with JURIDICA selected; arrows move to FISICA")
    program = started(desktop)
    desktop.click(program.juridica)
    program.wait_checked(program.juridica)
    program.wait_focus(program.juridica)
    for target in (program.edit2, program.edit1, program.juridica):
        desktop.keys("Tab")
        program.wait_focus(target)
    desktop.keys("Left")
    program.wait_focus(program.fisica)
    program.wait_checked(program.fisica)
    desktop.shot("03-tab-with-kind")
    program.close()


def cpf_digit_by_digit(desktop, log):
    log("typing a CPF digit by digit")
    program = started(desktop)
    choose(desktop, program, program.fisica)
    desktop.click(program.edit1)
    program.wait_focus(program.edit1)
    shown = ["1", "12", "123", "123.4", "123.45", "123.456", "123.456.7", "123.456.78",
             "123.456.789", "123.456.789-0", "123.456.789-01", "123.456.789-01"]
    for digit, text in zip("123456789012", shown):
        desktop.keys(digit)
        program.wait_text(program.edit1, text, caret=len(text))
    desktop.shot("04-cpf-typed")
    program.close()


def cpf_check_digit_message(desktop, log):
    log("the CPF check-digit message")
    program = started(desktop)
    cpf_typed(desktop, program, "12345678901")
    program.wait_text(program.edit1, "123.456.789-01", caret=14)
    desktop.click(program.edit2)
    close_box(desktop, program, title_of(desktop.program_path),
              "O CPF Nº 12345678901, não é válido ", "Return")
    program.wait_focus(program.edit2)
    expect("Edit1 after the message", text_of(program.edit1), "123.456.789-01")
    program.close()


def edit_in_the_middle(desktop, log):
    log("an edit in the middle: the chain of four runs")
    program = started(desktop)
    past_the_cpf_message(desktop, program)
    desktop.click(program.edit1)
    program.wait_focus(program.edit1)
    desktop.keys("End", *["Left"] * 10)
    poll("the caret at 4", lambda: caret_of(program.edit1) == 4)
    desktop.keys("9")
    program.wait_text(program.edit1, "123.945.67--89-", caret=15)
    desktop.shot("05-edit-in-the-middle")
    program.close()


def general_message(desktop, log):
    log("the general message, then the field empty and focused")
    program = started(desktop)
    past_the_cpf_message(desktop, program)
    desktop.click(program.edit1)
    program.wait_focus(program.edit1)
    desktop.keys("End", *["Left"] * 10)
    poll("the caret at 4", lambda: caret_of(program.edit1) == 4)
    desktop.keys("9")
    program.wait_text(program.edit1, "123.945.67--89-", caret=15)
    desktop.click(program.edit2)
    program.box()
    desktop.shot("06-general-message")
    close_box(desktop, program, title_of(desktop.program_path), GENERAL, "click")
    program.wait_focus(program.edit1)
    program.wait_text(program.edit1, "")
    program.close()


def valid_cpf(desktop, log):
    log("a valid CPF: no message, the focus goes on")
    program = started(desktop)
    past_the_general_message(desktop, program)
    desktop.type("52091384615")
    program.wait_text(program.edit1, "520.913.846-15", caret=14)
    desktop.keys("Tab")
    program.wait_focus(program.fisica)
    expect("message boxes", program.boxes(), [])
    desktop.shot("07-valid-cpf")
    program.close()


def conversion_error(desktop, log):
    log("the conversion error's report")
    program = started(desktop)
    cpf_typed(desktop, program, "52091384615")
    program.wait_text(program.edit1, "520.913.846-15")
    desktop.keys("Tab")
    program.wait_focus(program.fisica)
    clear_edit1(desktop, program)
    desktop.type("12345678909")
    program.wait_text(program.edit1, "123.456.789-09")
    desktop.keys("Home", *["Right"] * 5, "BackSpace")
    program.wait_text(program.edit1, "123.56..789-09", caret=14)
    desktop.click(program.edit2)
    program.box()
    desktop.shot("08-conversion-error")
    close_box(desktop, program, title_of(desktop.program_path),
              "'.' is not a valid integer value.", "Escape")
    program.wait_focus(program.edit2)
    expect("Edit1 after the report", text_of(program.edit1), "123.56..789-09")
    program.close()


def paste(desktop, log):
    log("Ctrl+V refused in Edit1; the context menu's Paste accepted")
    program = started(desktop)
    choose(desktop, program, program.fisica)
    desktop.click(program.edit2)
    program.wait_focus(program.edit2)
    desktop.type("11222333000181")
    program.wait_text(program.edit2, "11222333000181")
    desktop.keys("ctrl+a", "ctrl+c")
    poll("the clipboard to hold Edit2's text",
         lambda: desktop.selection("clipboard") == "11222333000181")
    clear_edit1(desktop, program)
    choose(desktop, program, program.juridica)
    desktop.click(program.edit1)
    program.wait_focus(program.edit1)
    desktop.keys("ctrl+v")
    expect("Edit1 after Ctrl+V", text_of(program.edit1), "")
    # Qt leaves popup menus out of the accessibility tree: the menu is seen
    # as a new window of the program's on the X server, and its Paste item
    # chosen with its mnemonic.
    windows_before = program.visible_windows()
    desktop.click(program.edit1, button=3)
    poll("the context menu", lambda: program.visible_windows() - windows_before)
    desktop.shot("09-context-menu")
    desktop.keys("p")
    program.wait_text(program.edit1, "11.222.333/0001-81", caret=18)
    desktop.keys("Tab")
    program.wait_focus(program.juridica)
    expect("message boxes", program.boxes(), [])
    program.close()


def spreadsheet_cell_pasted(desktop, log):
    log("a spreadsheet cell pasted, its CR LF left out: Edit1 by Shift+Insert, Edit2 by the middle button")
    program = started(desktop)
    choose(desktop, program, program.fisica)
    desktop.set_selection("clipboard", "11144477735\r\n")
    desktop.click(program.edit1)
    program.wait_focus(program.edit1)
    desktop.keys("shift+Insert")
    program.wait_text(program.edit1, "111.444.777-35", caret=14)
    desktop.set_selection("primary", "52091384615\n")
    desktop.click(program.edit2, button=2)
    program.wait_focus(program.edit2)
    program.wait_text(program.edit2, "52091384615", caret=11)
    desktop.shot("13-spreadsheet-cell")
    expect("message boxes on leaving Edit1 with a valid CPF", program.boxes(), [])
    desktop.keys("ctrl+v")
    program.wait_text(program.edit2, "5209138461511144477735", caret=22)
    program.close()


def cnpj_digit_by_digit(desktop, log):
    log("typing a CNPJ digit by digit, and its check-digit message")
    program = started(desktop)
    choose(desktop, program, program.juridica)
    clear_edit1(desktop, program)
    shown = ["1", "12", "12.3", "12.34", "12.345", "12.345.6", "12.345.67", "12.345.678",
             "12.345.678/9", "12.345.678/90", "12.345.678/901", "12.345.678/9012",
             "12.345.678/9012-3", "12.345.678/9012-34", "12.345.678/9012-34"]
    for digit, text in zip("123456789012345", shown):
        desktop.keys(digit)
        program.wait_text(program.edit1, text, caret=len(text))
    desktop.shot("10-cnpj-typed")
    desktop.click(program.edit2)
    close_box(desktop, program, title_of(desktop.program_path),
              "O CNPJ Nº 12345678901234, não é válido ", "Return")
    program.wait_focus(program.edit2)
    program.close()


def closing(desktop, log):
    log("closing the window: exit status 0, no message")
    program = started(desktop)
    past_the_cnpj_message(desktop, program)
    desktop.click(program.edit1)
    program.wait_focus(program.edit1)
    desktop.keys("End", "BackSpace")
    program.wait_text(program.edit1, "12.345.678/9012-3")
    program.close()
    desktop.shot("11-closed")


def named_demo(desktop, log):
    log("a copy named DEMO.EXE: its messages are captioned Demo")
    with tempfile.TemporaryDirectory() as folder:
        copy = os.path.join(folder, "DEMO.EXE")
        shutil.copy2(desktop.program_path, copy)
        program = Program(desktop, copy)
        program.wait_focus(program.edit2)
        desktop.click(program.edit1)
        program.wait_focus(program.edit1)
        desktop.type("1")
        program.wait_text(program.edit1, "1")
        desktop.keys("Tab")
        program.box()
        desktop.shot("12-demo-caption")
        close_box(desktop, program, "Demo", GENERAL, "Return")
        program.wait_focus(program.edit1)
        program.close()


ALPHANUMERIC_CAPTION = CAPTION + " (CNPJ alfanumérico)"


def alphanumeric_started(desktop):
    """A program of its own started with --cnpj-alfanumerico, JURIDICA chosen
    and the focus in Edit1."""
    program = Program(desktop, desktop.program_path, arguments=["--cnpj-alfanumerico"],
                      caption=ALPHANUMERIC_CAPTION)
    program.wait_focus(program.edit2)
    choose(desktop, program, program.juridica)
    desktop.click(program.edit1)
    program.wait_focus(program.edit1)
    return program


def alphanumeric_cnpj(desktop, log):
    log("--cnpj-alfanumerico: small letters typed stand as capitals, the registry's example passes")
    program = alphanumeric_started(desktop)
    expect("the caption", program.frame.name, ALPHANUMERIC_CAPTION)
    # What a screen reader says of the field and of JURIDICA: letters too.
    for accessible in (program.edit1, program.juridica):
        expect(f"{accessible.name!r} says letters are taken", "letras" in accessible.description, True)
    shown = ["1", "12", "12.A", "12.AB", "12.ABC", "12.ABC.3", "12.ABC.34", "12.ABC.345",
             "12.ABC.345/0", "12.ABC.345/01", "12.ABC.345/01D", "12.ABC.345/01DE",
             "12.ABC.345/01DE-3", "12.ABC.345/01DE-35", "12.ABC.345/01DE-35"]
    for key, text in zip("12abc34501de35z", shown):
        desktop.keys(key)
        program.wait_text(program.edit1, text, caret=len(text))
    # Refused as without the mode: an accented letter, a blank, a dot; the
    # backspace after them shows they have been dealt with.
    desktop.keys("aacute", "ccedilla", "space", "period", "BackSpace")
    program.wait_text(program.edit1, "12.ABC.345/01DE-3", caret=17)
    desktop.keys("5")
    program.wait_text(program.edit1, "12.ABC.345/01DE-35", caret=18)
    desktop.shot("13-alphanumeric-typed")
    desktop.keys("Tab")
    program.wait_focus(program.juridica)
    expect("message boxes", program.boxes(), [])
    program.close()


def alphanumeric_cnpj_messages(desktop, log):
    log("--cnpj-alfanumerico: a wrong pair names the 14 characters, a short one brings the general message")
    program = alphanumeric_started(desktop)
    desktop.type("12abc34501de36")
    program.wait_text(program.edit1, "12.ABC.345/01DE-36", caret=18)
    desktop.click(program.edit2)
    program.box()
    desktop.shot("14-alphanumeric-message")
    close_box(desktop, program, title_of(desktop.program_path),
              "O CNPJ Nº 12ABC34501DE36, não é válido ", "Return")
    program.wait_focus(program.edit2)
    expect("Edit1 after the message", text_of(program.edit1), "12.ABC.345/01DE-36")
    clear_edit1(desktop, program)
    desktop.type("ab")
    program.wait_text(program.edit1, "AB")
    desktop.click(program.edit2)
    close_box(desktop, program, title_of(desktop.program_path), GENERAL, "Return")
    program.wait_focus(program.edit1)
    program.wait_text(program.edit1, "")
    program.close()


def alphanumeric_cnpj_paste(desktop, log):
    log("--cnpj-alfanumerico: a pasted number in small letters stands in capitals; FISICA refuses letters")
    program = alphanumeric_started(desktop)
    desktop.set_selection("clipboard", "12.abc.345/01de-35")
    windows_before = program.visible_windows()
    desktop.click(program.edit1, button=3)
    poll("the context menu", lambda: program.visible_windows() - windows_before)
    desktop.keys("p")
    program.wait_text(program.edit1, "12.ABC.345/01DE-35", caret=18)
    desktop.keys("Tab")
    program.wait_focus(program.juridica)
    expect("message boxes", program.boxes(), [])
    choose(desktop, program, program.fisica)
    clear_edit1(desktop, program)
    desktop.type("1a2b3")
    program.wait_text(program.edit1, "123")
    program.close()


def main():
    return run_desktop_scenes("e2e", (
        start, what_a_screen_reader_hears, tab_order_with_no_kind, tab_order_with_a_kind, cpf_digit_by_digit,
        cpf_check_digit_message, edit_in_the_middle, general_message, valid_cpf,
        conversion_error, paste, spreadsheet_cell_pasted, cnpj_digit_by_digit, closing, named_demo,
        alphanumeric_cnpj, alphanumeric_cnpj_messages, alphanumeric_cnpj_paste))


if __name__ == "__main__":
    sys.exit(main())
