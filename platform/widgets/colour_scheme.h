#pragma once

#include <QRgb>

// The desktop's colour scheme, as far as the style that paints the controls
// depends on it.
//
// Windows' themed style ("windowsvista") paints edit boxes, group box titles
// and buttons from the visual style's own colours and only the text from the
// system's: under a high-contrast or a dark scheme the two clash (white text
// on a white edit box, a black title on black). The classic style
// ("windows") paints everything from the system's colours, as a plain Win32
// control does.

// The system colours that text is drawn in and on: a window's (an edit box's
// ground and text) and a control face's (a dialog's, a group box's, a
// button's), as 0xRRGGBB, and whether the system says high contrast is on.
struct SystemColours {
  bool high_contrast = false;
  QRgb window = 0;
  QRgb window_text = 0;
  QRgb face = 0;
  QRgb face_text = 0;
};

// Whether the controls must be painted from the system's colours alone: high
// contrast is on, or the scheme is dark (in either pair the text is lighter
// than its ground, by WCAG 2's relative luminance). A light scheme, however
// its colours are chosen, gives false: the themed style draws it readably.
// Pure; any values are accepted (the alpha byte is ignored).
[[nodiscard]] bool PaintsWithSystemColours(const SystemColours& colours);

// Call once before the Qt application is made (TApplication does). On
// Windows, where PaintsWithSystemColours holds for the system's colours, makes
// the classic style the default through Qt's QT_STYLE_OVERRIDE, unless that is
// set already; a style named on the command line (-style) still wins. The
// scheme is read at the start only. Elsewhere it does nothing: the Linux
// styles follow the desktop's own theme. Throws nothing.
void FollowColourScheme();
