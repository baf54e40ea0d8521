#pragma once

#include <QString>
#include <Qt>

#include <vector>

// The characters a key press types, one Windows-1252 code (0 to 255) each,
// "?" for a character outside the code page; empty for a key that types
// none.
// Decided from the key and the modifiers first, then from the event's text:
//   Ctrl+A..Ctrl+Z give 1..26 (Ctrl+H is 8, a backspace); Backspace gives 8
//   (127 with Ctrl); Enter 13; Escape 27;
//   Tab, Shift+Tab, Delete and other Ctrl or Alt combinations type nothing;
//   otherwise each character of the text, control characters left out, so
//   a key without text (an arrow, Home, End, Insert) types nothing.
[[nodiscard]] std::vector<int> TypedCharsOf(int key, Qt::KeyboardModifiers modifiers,
                                            const QString& text);

// The characters `text` types, as a key's text or an input method's commit:
// one Windows-1252 code each, "?" outside the code page, control characters
// left out.
[[nodiscard]] std::vector<int> CharsOfText(const QString& text);
