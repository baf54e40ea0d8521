"""How well a text stands out from its ground, read off a screenshot, and
the Windows colour schemes the Windows program is tried under.

A text's contrast is WCAG 2's ratio of relative luminances between its
ground, the commonest colour of a rectangle that holds the text and no
frame, and its ink, the colour of that rectangle, among those that cover at
least INK_PIXELS pixels in more than one column (a caret is one), that
stands out most from the ground. The ink is the text's own colour however
it is smoothed; where the text is painted in its ground's colour, the ink
found is at best a stray shade close to the ground, and where no colour but
the ground is there at all, no text is seen.
"""

import collections
import os
import subprocess

from polling import Failure, poll

READABLE = 4.5   # WCAG 2's least contrast for text (level AA)
INK_PIXELS = 6   # pixels of one colour that count as ink, not as a stray shade


def relative_luminance(rgb):
    def linear(channel):
        c = channel / 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast_ratio(a, b):
    """WCAG 2's contrast ratio of two colours (r, g, b): 1 to 21."""
    la, lb = sorted((relative_luminance(a), relative_luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


class Picture:
    """A rectangle of a screenshot (a PNG) as rows of (r, g, b), read with
    ImageMagick's convert."""

    def __init__(self, png, x, y, width, height):
        raw = subprocess.run(["convert", png, "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                              "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
        if len(raw) != width * height * 3:
            raise Failure(f"{png} holds no {width}x{height} rectangle at {x},{y}")
        self.width, self.height = width, height
        pixels = [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]
        self.rows = [pixels[r * width:(r + 1) * width] for r in range(height)]

    def part(self, x, y, width, height):
        """The pixels of a rectangle of this picture, clipped to it, each as
        (column, colour)."""
        left = max(x, 0)
        return [(left + c, p) for row in self.rows[max(y, 0):max(y + height, 0)]
                for c, p in enumerate(row[left:max(x + width, 0)])]


def text_contrast(pixels):
    """(ratio, ink, ground, ink pixels) of the text among `pixels` ((column,
    colour) pairs, Picture.part); ratio 1.0 and ink None where no colour but
    the ground is there."""
    counts = collections.Counter(colour for _, colour in pixels)
    if not counts:
        raise Failure("an empty rectangle holds no text")
    ground = counts.most_common(1)[0][0]
    columns = collections.defaultdict(set)
    for column, colour in pixels:
        columns[colour].add(column)
    inks = [colour for colour, n in counts.items()
            if colour != ground and n >= INK_PIXELS and len(columns[colour]) > 1]
    if not inks:
        return 1.0, None, ground, 0
    ink = max(inks, key=lambda colour: contrast_ratio(colour, ground))
    return contrast_ratio(ink, ground), ink, ground, counts[ink]


def row_bands(picture, ground):
    """The bands of consecutive rows of `picture` that hold a pixel other
    than `ground`, as (first row, row after the last)."""
    bands, start = [], None
    for r, row in enumerate(picture.rows + [[ground]]):
        marked = any(p != ground for p in row)
        if marked and start is None:
            start = r
        elif not marked and start is not None:
            bands.append((start, r))
            start = None
    return bands


def marked_rectangle(picture, ground, band):
    """The smallest rectangle (left, top, width, height) of `picture` that
    holds every pixel other than `ground` in rows `band`, leaving out rows
    with no pixel of `ground` at all (a rule drawn across the whole width)."""
    rows = [r for r in range(*band) if ground in picture.rows[r]
            and any(p != ground for p in picture.rows[r])]
    if not rows:
        return None
    columns = [c for c in range(picture.width) if any(picture.rows[r][c] != ground for r in rows)]
    return columns[0], rows[0], columns[-1] + 1 - columns[0], rows[-1] + 1 - rows[0]


# Inside a control, in the layout's pixels from its top left corner: where
# its text stands and nothing else (no frame, no radio button), as (left,
# top, width, height), measured on the program's window in the classic and
# in the themed style at 96 DPI.
GROUP_TITLE = (9, 2, 60, 12)    # "RadioGroup1" on the group box's top line
ITEM_CAPTION = (26, 26, 70, 12)  # an item's caption, from its column's left
EDIT_INSET = 3                  # an edit box's text, within its frame
BUTTON_INSET = 6                # a button's caption, within frame and focus frame


def window_texts(picture, controls):
    """The texts of the main window: a row (name, pixels) per text, from
    `picture` (its client area) and the layout's `controls`."""
    group = controls["RadioGroup1"]
    texts = [("RadioGroup1's caption",
              picture.part(group["Left"] + GROUP_TITLE[0], group["Top"] + GROUP_TITLE[1],
                           *GROUP_TITLE[2:]))]
    column = group["Width"] // group["Columns"]
    for i, item in enumerate(group["Items"]):
        texts.append((item, picture.part(group["Left"] + i * column + ITEM_CAPTION[0],
                                         group["Top"] + ITEM_CAPTION[1], *ITEM_CAPTION[2:])))
    for name in ("Edit1", "Edit2"):
        c = controls[name]
        texts.append((f"{name}'s text", picture.part(c["Left"] + EDIT_INSET, c["Top"] + EDIT_INSET,
                                                     c["Width"] - 2 * EDIT_INSET,
                                                     c["Height"] - 2 * EDIT_INSET)))
    return texts


def box_texts(picture):
    """The texts of a message box (its client area in `picture`): its text,
    above the lowest band of rows that holds anything but the box's ground,
    and the OK button's caption, inside the button, which is what stands out
    from that band's own ground (the box's, or a panel's behind the button).
    A text or a button not seen at all gives no pixel but a ground."""
    ground = text_contrast(picture.part(0, 0, picture.width, picture.height))[2]
    bands = row_bands(picture, ground)
    if not bands:
        return [("the box's text", [(0, ground)]), ("the OK button's caption", [(0, ground)])]
    lowest = bands[-1]
    panel = text_contrast(picture.part(0, lowest[0], picture.width, lowest[1] - lowest[0]))[2]
    button = marked_rectangle(picture, panel, lowest)
    caption = [(0, panel)]
    if button:
        left, top, width, height = button
        caption = picture.part(left + BUTTON_INSET, top + BUTTON_INSET,
                               width - 2 * BUTTON_INSET, height - 2 * BUTTON_INSET) or [(0, panel)]
    return [("the box's text", picture.part(0, 0, picture.width, lowest[0]) or [(0, ground)]),
            ("the OK button's caption", caption)]


def unreadable(texts, log):
    """Logs each text's contrast; returns the texts under READABLE, each as
    'name: ratio (ink on ground)'."""
    bad = []
    for name, pixels in texts:
        ratio, ink, ground, count = text_contrast(pixels)
        seen = f"{ratio:.2f}:1, ink {ink} ({count} px) on {ground}" if ink else f"no text on {ground}"
        log(f"  {name}: {seen}")
        if ratio < READABLE:
            bad.append(f"{name}: {seen}")
    return bad


def settled_shot(desktop, name, area):
    """A screenshot `name` (desktop.shot) taken once `area` (x, y, width,
    height on the screen) reads the same in two screenshots running: the
    window has painted what it was given. Returns the PNG's path."""
    path = os.path.join(desktop.shots, name + ".png")
    last = []

    def same_twice():
        desktop.shot(name)
        now = Picture(path, *area).rows
        settled = now == last[-1] if last else False
        last[:] = [now]
        return settled
    poll(f"{name}: the window painted", same_twice)
    return path


# Colour schemes as Windows keeps them (HKCU\Control Panel\Colors): each
# value "R G B". High Contrast Black and White as Windows' own schemes of
# those names give them; the dark one is a dark scheme of our own with the
# contrasts Windows' dark Explorer has.
HIGH_CONTRAST_BLACK = {
    "ActiveBorder": "255 255 0", "ActiveTitle": "128 0 128", "AppWorkspace": "0 0 0",
    "Background": "0 0 0", "ButtonAlternateFace": "192 192 192", "ButtonDkShadow": "255 255 255",
    "ButtonFace": "0 0 0", "ButtonHilight": "255 255 255", "ButtonLight": "255 255 255",
    "ButtonShadow": "128 128 128", "ButtonText": "255 255 255", "GradientActiveTitle": "128 0 128",
    "GradientInactiveTitle": "0 128 0", "GrayText": "0 255 0", "Hilight": "128 0 128",
    "HilightText": "255 255 255", "HotTrackingColor": "128 0 128", "InactiveBorder": "0 255 0",
    "InactiveTitle": "0 128 0", "InactiveTitleText": "255 255 255", "InfoText": "255 255 255",
    "InfoWindow": "0 0 0", "Menu": "0 0 0", "MenuBar": "0 0 0", "MenuHilight": "128 0 128",
    "MenuText": "255 255 255", "Scrollbar": "0 0 0", "TitleText": "255 255 255",
    "Window": "0 0 0", "WindowFrame": "255 255 255", "WindowText": "255 255 255",
}
HIGH_CONTRAST_WHITE = {
    "ActiveBorder": "128 128 128", "ActiveTitle": "0 0 0", "AppWorkspace": "255 255 255",
    "Background": "255 255 255", "ButtonAlternateFace": "192 192 192", "ButtonDkShadow": "0 0 0",
    "ButtonFace": "255 255 255", "ButtonHilight": "0 0 0", "ButtonLight": "192 192 192",
    "ButtonShadow": "128 128 128", "ButtonText": "0 0 0", "GradientActiveTitle": "0 0 0",
    "GradientInactiveTitle": "255 255 255", "GrayText": "0 128 0", "Hilight": "0 0 0",
    "HilightText": "255 255 255", "HotTrackingColor": "0 0 128", "InactiveBorder": "192 192 192",
    "InactiveTitle": "255 255 255", "InactiveTitleText": "0 0 0", "InfoText": "0 0 0",
    "InfoWindow": "255 255 255", "Menu": "255 255 255", "MenuBar": "255 255 255",
    "MenuHilight": "0 0 0", "MenuText": "0 0 0", "Scrollbar": "255 255 255",
    "TitleText": "255 255 255", "Window": "255 255 255", "WindowFrame": "0 0 0",
    "WindowText": "0 0 0",
}
DARK = {
    "ActiveBorder": "60 60 60", "ActiveTitle": "32 32 32", "AppWorkspace": "30 30 30",
    "Background": "0 0 0", "ButtonAlternateFace": "60 60 60", "ButtonDkShadow": "0 0 0",
    "ButtonFace": "43 43 43", "ButtonHilight": "90 90 90", "ButtonLight": "70 70 70",
    "ButtonShadow": "25 25 25", "ButtonText": "240 240 240", "GradientActiveTitle": "32 32 32",
    "GradientInactiveTitle": "43 43 43", "GrayText": "150 150 150", "Hilight": "0 120 215",
    "HilightText": "255 255 255", "HotTrackingColor": "96 205 255", "InactiveBorder": "43 43 43",
    "InactiveTitle": "43 43 43", "InactiveTitleText": "170 170 170", "InfoText": "230 230 230",
    "InfoWindow": "50 50 50", "Menu": "43 43 43", "MenuBar": "43 43 43", "MenuHilight": "0 120 215",
    "MenuText": "240 240 240", "Scrollbar": "60 60 60", "TitleText": "255 255 255",
    "Window": "32 32 32", "WindowFrame": "90 90 90", "WindowText": "230 230 230",
}


def windows_path(path):
    """A Unix path as a Windows program under Wine names it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def use_colours(emulator, env, colours):
    """Sets the colour scheme `colours` (a dict as above; None: the scheme
    the Wine prefix was made with, kept in it at the first call) in the Wine
    prefix that `emulator` runs programs in with `env`, and a caret that does
    not blink, so that two screenshots running read the same. A program
    started afterwards draws with them: a program that runs meanwhile keeps
    the colours it started with."""
    prefix = env["CPFCNPJ_WINEPREFIX"]
    as_made = os.path.join(prefix, "colours-as-made.reg")
    if not os.path.exists(as_made):
        subprocess.run(emulator + ["reg", "export", r"HKCU\Control Panel\Colors",
                                   windows_path(as_made), "/y"], env=env, check=True,
                       capture_output=True)
    # Colours a program set for the session (a theme applied at the prefix's
    # first start does) stand in a volatile key of Wine's that wins over
    # the scheme for as long as the Wine server runs: removed.
    lines = ["REGEDIT4", "", r"[-HKEY_CURRENT_USER\Software\Wine\Temporary System Parameters\Control Panel\Colors]",
             "", r"[HKEY_CURRENT_USER\Control Panel\Desktop]", '"CursorBlinkRate"="-1"', ""]
    if colours:
        lines += [r"[HKEY_CURRENT_USER\Control Panel\Colors]"]
        lines += [f'"{name}"="{value}"' for name, value in colours.items()] + [""]
    scheme = os.path.join(prefix, "colours.reg")
    with open(scheme, "w", encoding="ascii", newline="\r\n") as f:
        f.write("\n".join(lines))
    for path in ([] if colours else [as_made]) + [scheme]:
        subprocess.run(emulator + ["regedit", "/S", windows_path(path)], env=env, check=True,
                       capture_output=True)
