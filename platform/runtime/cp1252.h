#pragma once

#include <optional>
#include <string>
#include <string_view>

// Windows-1252 <-> Unicode. Every one of the 256 bytes decodes; the five
// bytes the code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to
// the C1 controls of the same value, so decoding and encoding round-trip.

// The Unicode character of byte `byte`.
[[nodiscard]] char32_t Cp1252ToCodePoint(unsigned char byte);

// The byte of `code_point`, or nothing when the code page has no such
// character.
[[nodiscard]] std::optional<char> Cp1252FromCodePoint(char32_t code_point);

// UTF-16 text of a Windows-1252 text.
[[nodiscard]] std::u16string DecodeCp1252(std::string_view bytes);

// Windows-1252 text of a UTF-16 text: one byte per character, "?" for a
// character outside the code page (a surrogate pair counts as one character,
// an unpaired surrogate as one character outside the code page).
[[nodiscard]] std::string EncodeCp1252(std::u16string_view text);
