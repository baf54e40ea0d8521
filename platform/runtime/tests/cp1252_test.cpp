/*
 * Checks the Windows-1252 conversion both ways: all 256 bytes through decoding and back, chosen
 * bytes against their code points, and UTF-16 texts with characters that have no byte.
 */
#include "platform/runtime/cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp1252, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::u16string decoded = DecodeCp1252(all);
  ASSERT_EQ(256u, decoded.size());
  // Fails if two bytes decode to the same character, or if one decodes to a character that encodes
  // as "?".
  EXPECT_EQ(all, EncodeCp1252(decoded));
}

TEST(Cp1252, DecodesTheHighControlsAndTheUnassignedBytes) {
  const struct {
    unsigned char byte;
    char32_t code_point;
  } rows[] = {
      {0x41, U'A'},     {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160}, {0x8D, 0x008D},
      {0x8F, 0x008F},   {0x90, 0x0090}, {0x96, 0x2013}, {0x9D, 0x009D}, {0x9F, 0x0178},
      {0xBA, U'\u00BA'}, {0xE3, U'\u00E3'}, {0xFF, 0x00FF}, {0x00, 0x0000},
  };
  for (const auto& row : rows) {
    // The cast prints the byte as a number instead of a raw character.
    EXPECT_EQ(row.code_point, Cp1252ToCodePoint(row.byte)) << int(row.byte);
  }
}

TEST(Cp1252, CharactersOutsideTheCodePageEncodeAsQuestionMarks) {
  const struct {
    const char* tag;
    std::u16string text;
    std::string bytes;
  } rows[] = {
      {"Latin-1, euro, outside, C1", u"N\u00BA \u0100\u20AC\u0080", "N\xBA ?\x80?"},
      {"a surrogate pair is one character", u"a\U0001F600b", "a?b"},
      {"unpaired halves", {0xDC00, u'a', 0xD800}, "?a?"},
      // The pairs of the first and the last character beyond the BMP: each
      // half on an edge of its range.
      {"U+10000, D800 DC00", u"a\U00010000b", "a?b"},
      {"U+10FFFF, DBFF DFFF", u"a\U0010FFFFb", "a?b"},
      // Just outside the ranges: two characters, neither a pair.
      {"D7FF before a low half", {0xD7FF, 0xDC00}, "??"},
      {"low half before a low half", {0xDC00, 0xDC00}, "??"},
      {"high half before a high half", {0xD800, 0xDBFF}, "??"},
      {"high half before E000", {0xD800, 0xE000}, "??"},
  };
  for (const auto& row : rows) {
    // In the first row U+00BA keeps its value, U+20AC is table index 0 and so byte 0x80, and
    // U+0100 and U+0080 become "?".
    EXPECT_EQ(row.bytes, EncodeCp1252(row.text)) << row.tag;
  }
  // An encoded "?" could also be a real one; the single-character function tells them apart with
  // an empty result.
  EXPECT_FALSE(Cp1252FromCodePoint(0x0080).has_value());
  EXPECT_FALSE(Cp1252FromCodePoint(0x110000).has_value());
}

}  // namespace
