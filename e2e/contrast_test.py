#!/usr/bin/python3
"""The contrast measure of the Windows end-to-end test (contrast.py) on
colours and pictures made here: WCAG 2's published ratios, the ink of a
text, a caret or a stray shade that is no text, and a message box's text and
button caption found in the box's own picture, as the classic and the
themed style draw it.
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import contrast  # noqa: E402

BLACK, WHITE, GREY = (0, 0, 0), (255, 255, 255), (245, 245, 245)
FRAME = (88, 90, 93)  # the themed style's button frame


def ratio_rows():
    """(tag, colour, colour, ratio to two decimals)."""
    return [
        ("black on white, the greatest", BLACK, WHITE, 21.0),
        ("white on black, the same", WHITE, BLACK, 21.0),
        ("a colour on itself, the least", (43, 43, 43), (43, 43, 43), 1.0),
        # The greys WCAG's guidance names either side of 4.5:1 on white.
        ("#767676 on white passes", (0x76, 0x76, 0x76), WHITE, 4.54),
        ("#777777 on white fails", (0x77, 0x77, 0x77), WHITE, 4.48),
        ("#595959 on white, 7:1", (0x59, 0x59, 0x59), WHITE, 7.0),
        # Green weighs most in luminance, blue least.
        ("red on white", (255, 0, 0), WHITE, 4.0),
        ("green on white", (0, 128, 0), WHITE, 5.14),
        ("blue on white", (0, 0, 255), WHITE, 8.59),
    ]


def glyph(colour, left, top, width, height):
    """The (column, colour) pixels of a filled rectangle."""
    return [(c, colour) for _ in range(top, top + height) for c in range(left, left + width)]


def ground(colour, width, height):
    return glyph(colour, 0, 0, width, height)


def text_rows():
    """(tag, pixels, ratio to two decimals, ink)."""
    white = ground(WHITE, 40, 12)
    return [
        ("black text on white", white[:-40] + glyph(BLACK, 2, 0, 20, 2), 21.0, BLACK),
        ("smoothed text: its darkest shade that covers enough pixels",
         white[:-80] + glyph(BLACK, 2, 0, 10, 2) + glyph((128, 128, 128), 12, 0, 20, 2), 21.0, BLACK),
        ("a caret alone: one column is no text",
         white[:-12] + [(20, BLACK)] * 12, 1.0, None),
        ("a stray shade under INK_PIXELS is no text",
         white[:-(contrast.INK_PIXELS - 1)] + [(c, BLACK) for c in range(contrast.INK_PIXELS - 1)],
         1.0, None),
        ("text in its ground's colour: no text", white, 1.0, None),
        ("text barely lighter than its ground",
         ground(GREY, 40, 10) + glyph(WHITE, 0, 0, 40, 2), 1.09, WHITE),
        ("white text on black", ground(BLACK, 40, 10) + glyph(WHITE, 0, 0, 30, 2), 21.0, WHITE),
    ]


def picture(rows):
    """A contrast.Picture of `rows` (lists of (r, g, b)), through a PNG."""
    height, width = len(rows), len(rows[0])
    raw = bytes(v for row in rows for p in row for v in p)
    with tempfile.TemporaryDirectory() as folder:
        png = os.path.join(folder, "box.png")
        subprocess.run(["convert", "-size", f"{width}x{height}", "-depth", "8", "rgb:-", png],
                       input=raw, check=True)
        return contrast.Picture(png, 0, 0, width, height)


def box(face, text, panel, button_face, frame, caption, rule=None):
    """A message box 80 x 50: a text in rows 5-9 on `face`; below it a
    `panel` from row 20 (under a `rule` across the whole width, if given),
    with a button of `button_face` at columns 30-49, rows 26-45, framed two
    pixels wide in `frame`, its dotted focus frame four pixels inside, its
    caption in rows 33-37."""
    rows = [[face] * 80 for _ in range(50)]
    for r in range(5, 10):
        for c in range(10, 60):
            rows[r][c] = text if c % 3 else face
    for r in range(20, 50):
        rows[r] = [panel] * 80
    if rule:
        rows[20] = [rule] * 80
    for r in range(26, 46):
        for c in range(30, 50):
            edge = r in (26, 27, 44, 45) or c in (30, 31, 48, 49)
            focus = ((r in (30, 41) and 34 <= c <= 45 and c % 2)
                     or (c in (34, 45) and 30 <= r <= 41 and r % 2))
            rows[r][c] = frame if edge or focus else button_face
    for r in range(33, 38):
        for c in range(35, 45):
            rows[r][c] = caption if c % 2 else button_face
    return picture(rows)


def box_rows():
    """(tag, picture, ratio of the box's text, ratio of the caption)."""
    return [
        ("classic: one ground, the button framed on it",
         box(BLACK, WHITE, BLACK, BLACK, WHITE, WHITE), 21.0, 21.0),
        ("themed: a panel behind a white button",
         box(WHITE, BLACK, GREY, WHITE, FRAME, BLACK), 21.0, 21.0),
        ("a caption in its button's colour: not seen",
         box(BLACK, WHITE, BLACK, BLACK, WHITE, BLACK), 21.0, 1.0),
        # The panel, larger than the white above it, is then the box's
        # ground: only its own shade stands out from the white.
        ("a text in the box's colour: no text but the panel's shade",
         box(WHITE, WHITE, GREY, WHITE, FRAME, BLACK), 1.09, 21.0),
        ("themed, a rule across the top of the panel: the button still found",
         box(WHITE, BLACK, GREY, WHITE, FRAME, BLACK, rule=FRAME), 21.0, 21.0),
        ("a box of one colour: neither seen",
         box(WHITE, WHITE, WHITE, WHITE, WHITE, WHITE), 1.0, 1.0),
    ]


def main():
    failed = 0

    def check(tag, got, want):
        nonlocal failed
        if got != want:
            failed += 1
            print(f"FAIL {tag}: got {got}, want {want}")
        else:
            print(f"ok   {tag}")

    for tag, a, b, want in ratio_rows():
        check(tag, round(contrast.contrast_ratio(a, b), 2), want)
    for tag, pixels, want_ratio, want_ink in text_rows():
        ratio, ink, _, _ = contrast.text_contrast(pixels)
        check(tag, (round(ratio, 2), ink), (want_ratio, want_ink))
    for tag, shot, want_text, want_caption in box_rows():
        texts = dict(contrast.box_texts(shot))
        check(tag, (round(contrast.text_contrast(texts["the box's text"])[0], 2),
                    round(contrast.text_contrast(texts["the OK button's caption"])[0], 2)),
              (want_text, want_caption))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
