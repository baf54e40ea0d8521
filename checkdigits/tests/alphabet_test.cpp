#include "checkdigits/alphabet.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every byte under each alphabet: what it counts for at a base place and
// what the field takes it as.
TEST(Alphabet, EveryByte) {
  struct Row {
    const char* name;
    Alphabet alphabet;
    bool capitals;  // "A" to "Z" count, and "a" to "z" are taken as them
  };
  const Row rows[] = {
      {.name = "digits", .alphabet = Alphabet::kDigits, .capitals = false},
      {.name = "digits and capitals", .alphabet = Alphabet::kDigitsAndCapitals, .capitals = true},
  };
  for (const Row& row : rows) {
    for (int b = 0; b < 256; ++b) {
      const char c = static_cast<char>(b);
      const bool digit = b >= '0' && b <= '9';
      const bool capital = b >= 'A' && b <= 'Z';
      const bool small = b >= 'a' && b <= 'z';
      const std::string where = std::string(row.name) + " byte " + std::to_string(b);
      const bool counts = digit || (row.capitals && capital);
      EXPECT_EQ(counts ? b - '0' : -1, row.alphabet.PlaceValue(c)) << where;
      EXPECT_EQ(counts, row.alphabet.Holds(c)) << where;
      EXPECT_EQ(row.capitals && small ? static_cast<char>(b - 'a' + 'A') : c, row.alphabet.Folded(c)) << where;
    }
    EXPECT_EQ(row.capitals ? "12ABC.\xE7\xC7Z-Z" : "12abC.\xE7\xC7z-Z",
              row.alphabet.Folded(std::string("12abC.\xE7\xC7z-Z")))
        << row.name;
  }
  EXPECT_FALSE(Alphabet::kDigits == Alphabet::kDigitsAndCapitals);
}

}  // namespace
