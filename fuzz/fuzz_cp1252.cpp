// The Windows-1252 codec. The first byte picks what the rest is:
//   even: bytes. Decoding gives one UTF-16 unit per byte, never a surrogate,
//         and encoding that gives the bytes back (every byte round-trips).
//   odd:  UTF-16 units, two bytes each, lone surrogates included. Encoding
//         gives one byte per character (a surrogate pair is one character),
//         the byte whose decoding is that character, or "?" when no byte
//         decodes to it (pairs and unpaired halves included); decoding the
//         result gives the text back with each such character made "?".
// At start, every byte decodes as the C library's converter decodes it.
// Cp1252FromCodePoint is checked on each unit and on each 32-bit code point
// the input spells, against the inverse of Cp1252ToCodePoint.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include <iconv.h>

#include "fuzz/fuzz_support.h"
#include "platform/runtime/cp1252.h"

namespace {

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The reference inverse of Cp1252ToCodePoint, built once from all 256 bytes.
const std::map<char32_t, char>& Inverse() {
  static const std::map<char32_t, char> inverse = [] {
    std::map<char32_t, char> map;
    for (int b = 0; b < 256; ++b) {
      if (!map.emplace(Cp1252ToCodePoint(static_cast<unsigned char>(b)), static_cast<char>(b)).second)
        Fail("two bytes decode to the same character");
    }
    return map;
  }();
  return inverse;
}

std::optional<char> ByteOf(char32_t code_point) {
  const auto found = Inverse().find(code_point);
  if (found == Inverse().end()) return std::nullopt;
  return found->second;
}

void CheckFromCodePoint(char32_t code_point) {
  if (Cp1252FromCodePoint(code_point) != ByteOf(code_point))
    Fail("Cp1252FromCodePoint disagrees with the inverse of Cp1252ToCodePoint for U+" +
         std::to_string(static_cast<unsigned long>(code_point)));
}

void CheckBytes(const std::string& bytes) {
  const std::u16string text = DecodeCp1252(bytes);
  if (text.size() != bytes.size()) Fail("decoding changed the length of \"" + Printable(bytes) + "\"");
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (IsSurrogate(text[i])) Fail("byte " + std::to_string(byte) + " decodes to a surrogate");
    if (text[i] != Cp1252ToCodePoint(byte)) Fail("DecodeCp1252 disagrees with Cp1252ToCodePoint");
    if (Cp1252FromCodePoint(text[i]) != static_cast<char>(byte))
      Fail("byte " + std::to_string(byte) + " does not come back from its code point");
  }
  if (EncodeCp1252(text) != bytes) Fail("\"" + Printable(bytes) + "\" does not round-trip");
}

void CheckUnits(const std::u16string& text) {
  std::string want;
  std::u16string back;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    CheckFromCodePoint(c);
    if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
      ++i;  // one character beyond the BMP
      want.push_back('?');
      back.push_back(u'?');
      continue;
    }
    const std::optional<char> byte = IsSurrogate(c) ? std::nullopt : ByteOf(c);
    want.push_back(byte.value_or('?'));
    back.push_back(byte ? c : u'?');
  }
  const std::string got = EncodeCp1252(text);
  if (got != want) Fail("EncodeCp1252 gives \"" + Printable(got) + "\", want \"" + Printable(want) + "\"");
  if (DecodeCp1252(got) != back) Fail("decoding the encoded text does not give it back");
}

}  // namespace

// Each byte against the C library's own WINDOWS-1252 converter, which leaves
// the five unassigned bytes undefined; those decode to the C1 control of the
// same value.
void CheckAgainstIconv() {
  const iconv_t converter = iconv_open("UTF-32LE", "WINDOWS-1252");
  if (converter == reinterpret_cast<iconv_t>(-1)) Fail("no WINDOWS-1252 converter in the C library");
  for (int b = 0; b < 256; ++b) {
    char in = static_cast<char>(b);
    char32_t out = 0;
    char* in_ptr = &in;
    char* out_ptr = reinterpret_cast<char*>(&out);
    std::size_t in_left = 1;
    std::size_t out_left = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    const bool defined = iconv(converter, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<std::size_t>(-1);
    const char32_t got = Cp1252ToCodePoint(static_cast<unsigned char>(b));
    if (defined ? got != out : got != static_cast<char32_t>(b))
      Fail("byte " + std::to_string(b) + " decodes to U+" + std::to_string(static_cast<unsigned long>(got)) +
           (defined ? ", the C library gives U+" + std::to_string(static_cast<unsigned long>(out))
                    : ", want its own value (unassigned)"));
  }
  iconv_close(converter);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  CheckAgainstIconv();
  std::string every_byte;
  for (int b = 0; b < 256; ++b) every_byte.push_back(static_cast<char>(b));
  CheckBytes(every_byte);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (data[0] % 2 == 0) {
    CheckBytes(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  } else {
    CheckUnits(Utf16Units(data + 1, size - 1));
    for (std::size_t i = 1; i + 4 <= size; i += 4) {
      char32_t code_point;
      std::memcpy(&code_point, data + i, sizeof code_point);
      CheckFromCodePoint(code_point);
    }
  }
  return 0;
}
