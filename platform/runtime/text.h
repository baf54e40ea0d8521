#pragma once

#include <string>
#include <string_view>

// Single-byte text routines. Texts are std::string holding Windows-1252 bytes.

// The end character. An edit box never stores it: a write keeps only what
// stands in front of the first one.
inline constexpr char kEndChar = '\0';

// The backspace character, which a typed Backspace (or Ctrl+H) gives.
inline constexpr char kBackspace = '\b';

// IsControl(): true for a control character, codes 0 to 31 and 127 (a
// character code or a code point; a byte is taken unsigned).
[[nodiscard]] constexpr bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }

// The part of `value` in front of its first end character; all of `value`
// when it holds none.
[[nodiscard]] std::string UpToEndChar(std::string_view value);

// The message of the conversion error (EConvertError) for `text`:
// "'<text>' is not a valid integer value".
[[nodiscard]] std::string InvalidIntegerMessage(std::string_view text);

// The text the default error report shows for an error's message: the
// message with "." added when its last character has a code above that of
// "." (so a message ending in ".", a blank, "!" or ")" gets nothing).
[[nodiscard]] std::string ErrorReportText(std::string message);
