/*
 * Converts between Windows-1252 bytes and UTF-16 text. The two string functions loop over the two
 * single-character ones, which share one table for bytes 0x80 to 0x9F. Decoding gives one unit per
 * byte, while encoding can shorten the text and puts "?" where a character has no byte.
 */
#include "platform/runtime/cp1252.h"

#include <array>

namespace {

// Unicode of the bytes 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char kReplacement = '?';

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

char32_t Cp1252ToCodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

std::optional<char> Cp1252FromCodePoint(char32_t code_point) {
  if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF))
    return static_cast<char>(code_point);
  // Codes 0x80 to 0x9F get here too: U+0081 stands at index 1 and gives byte 0x81, but U+0080 is
  // not in the table and gives nothing.
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == code_point) return static_cast<char>(0x80 + i);
  }
  return std::nullopt;
}

std::u16string DecodeCp1252(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  for (char byte : bytes)
    text.push_back(static_cast<char16_t>(Cp1252ToCodePoint(static_cast<unsigned char>(byte))));
  return text;
}

std::string EncodeCp1252(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // The bound is tested before the next unit is read. A high half at the end of the text falls
    // through to the lookup, which finds no byte for it.
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      ++i;  // a character beyond the BMP: never in the code page
      bytes.push_back(kReplacement);
      continue;
    }
    bytes.push_back(Cp1252FromCodePoint(c).value_or(kReplacement));
  }
  return bytes;
}
