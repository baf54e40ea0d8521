#pragma once

#include <QString>

// What a single-line edit box takes of a text pasted or dropped into it:
// everything in front of the text's first line break, a CR or an LF, so
// that a cell copied from a spreadsheet ("123" CR LF) gives "123" and a text
// that begins with a line break gives an empty text; the whole text when it
// has no line break. Any text of any length is accepted; every other
// character, NUL included, is kept as it is.
[[nodiscard]] QString FirstLine(const QString& text);
