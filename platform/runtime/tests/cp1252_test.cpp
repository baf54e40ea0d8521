#include "platform/runtime/cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp1252, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::u16string decoded = DecodeCp1252(all);
  ASSERT_EQ(256u, decoded.size());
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
    EXPECT_EQ(row.code_point, Cp1252ToCodePoint(row.byte)) << int(row.byte);
  }
}

TEST(Cp1252, CharactersOutsideTheCodePageEncodeAsQuestionMarks) {
  EXPECT_EQ("N\xBA ?\x80?", EncodeCp1252(u"N\u00BA \u0100\u20AC\u0080"));
  EXPECT_EQ("a?b", EncodeCp1252(u"a\U0001F600b"));  // a surrogate pair is one character
  EXPECT_EQ("?a?", EncodeCp1252(std::u16string{0xDC00, u'a', 0xD800}));
  EXPECT_FALSE(Cp1252FromCodePoint(0x0080).has_value());
  EXPECT_FALSE(Cp1252FromCodePoint(0x110000).has_value());
}

}  // namespace
