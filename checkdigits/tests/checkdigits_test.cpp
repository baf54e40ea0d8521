/*
 * Holds both check-digit tests to fixed tables: verdicts for numbers whose base converts or whose
 * length is off, and EConvertError for a base character the alphabet refuses. The verdict tests
 * call the functions directly, while the error tests go through one-argument wrappers that fix the
 * alphabet, mostly into one helper that compares the whole message. Two sweeps widen this, one
 * putting each capital at each CNPJ base place, the other putting each byte value there and at the
 * CPF's base places. The tests share no state, so their order does not matter.
 */
#include "checkdigits/checkdigits.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/exceptions.h"

namespace {

using namespace std::string_literals;

// The digits are a std::string, not a C string, so that a row can hold an end character in the
// middle and keep its full length.
struct Row {
  const char* tag;
  std::string digits;
  bool valid;
};

// The plain row worked through: the first sum is 208, remainder 10, digit 1; the second is 246 + 2
// * 1 = 248, remainder 6, digit 5, hence "15". Remainders 1 and 0 would give 10 and 11, which both
// become 0: 38640215707 has a first sum of 221, remainder 1, and 81306427940 a second sum of 264,
// remainder 0. Repeated digits pass by the arithmetic alone: for sevens the sums are 378 and 455,
// both with remainder 4, digit 7.
TEST(CpfDigitsValid, Verdicts) {
  // The literal with the end character is split before its last "5", since "\05" would be read as
  // a single octal escape. The s suffix applies to the joined literal, which therefore keeps all
  // 11 characters and gets past the length test.
  const Row rows[] = {
      {"plain", "52091384615", true},
      {"first digit from remainder 1", "38640215707", true},
      {"first digit wrong", "38640215717", false},
      {"second digit from remainder 0", "81306427940", true},
      {"repeated digit", "77777777777", true},
      {"all zeros", "00000000000", true},
      {"all nines", "99999999999", true},
      {"check digits exchanged", "52091384651", false},
      {"base digits exchanged", "25091384615", false},
      {"letter at a check position", "5209138461x", false},
      {"end character at a check position", "520913846\0"s "5", false},
      {"one right, one wrong", "52091384616", false},
      {"too short", "5209138461", false},
      {"too long", "520913846150", false},
      {"empty", "", false},
  };
  for (const Row& row : rows) EXPECT_EQ(row.valid, CpfDigitsValid(row.digits)) << row.tag;
}

// 90517264000100 reaches both replacements by 0: its first sum is 209, remainder 0, and its second
// 188, remainder 1. Unlike a CPF, a CNPJ of ones fails: the first sum is 58, remainder 3, which
// asks for an 8.
TEST(CnpjDigitsValid, Verdicts) {
  const Row rows[] = {
      {"plain", "47203816000186", true},
      {"both digits from remainders 0 and 1", "90517264000100", true},
      {"second digit from remainder 0", "31865027000170", true},
      {"check digits exchanged", "47203816000168", false},
      {"all ones", "11111111111111", false},
      {"all zeros", "00000000000000", true},
      {"letter at a check position", "4720381600018A", false},
      {"too short", "4720381600018", false},
      {"too long", "472038160001860", false},
  };
  // The numeric rule's verdicts hold under the alphanumeric one as well.
  for (const Row& row : rows) {
    EXPECT_EQ(row.valid, CnpjDigitsValid(row.digits)) << row.tag;
    EXPECT_EQ(row.valid, CnpjDigitsValid(row.digits, Alphabet::kDigitsAndCapitals)) << row.tag;
  }
}

// The registry's alphanumeric CNPJ: its own example first, then numbers
// confirmed by published validators.
TEST(CnpjDigitsValid, AlphanumericVerdicts) {
  // The first row worked through: "A" to "E" count 17 to 21, so the first sum is 459, remainder 8,
  // digit 3, and the second is 418 + 2 * 3 = 424, remainder 6, digit 5. The twelve "Z" give the
  // largest sums a base can reach, 42 * 58 = 2436 and 42 * 62 + 2 * 6 = 2616, for "62". A letter
  // at a check place is no error, only a mismatch.
  const Row rows[] = {
      {"the registry's example", "12ABC34501DE35", true},
      {"letters in the root", "AA345678000114", true},
      {"a letter in the establishment", "12345678000A08", true},
      {"twelve letters", "ABCDEFGHIJKL80", true},
      {"the highest value everywhere", "ZZZZZZZZZZZZ62", true},
      {"two letters first", "XY123456000136", true},
      {"the example's second digit off", "12ABC34501DE36", false},
      {"the example's check digits exchanged", "12ABC34501DE53", false},
      {"a letter at a check position", "12ABC34501DE3A", false},
      {"a small letter at a check position", "12ABC34501DE3e", false},
      {"too short", "12ABC34501DE3", false},
      {"too long", "12ABC34501DE350", false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(row.valid, CnpjDigitsValid(row.digits, Alphabet::kDigitsAndCapitals)) << row.tag;
}

// Each capital alone at each base place of an otherwise zero CNPJ, and the
// two check digits it gives. Worked by hand for the first column: "A" counts
// 17, so at place 1 S1 = 5 * 17 = 85 (remainder 8, V1 = 3) and
// S2 = 6 * 17 + 2 * 3 = 108 (remainder 9, V2 = 2): "32". "F" (22) at place 1
// makes both sums multiples of 11: "00". A letter 11 places further on gives
// the same digits, since its value is 11 higher.
TEST(CnpjDigitsValid, EachCapitalAtEachBasePlace) {
  // One row per base place, one column per letter. Rows 9 to 12 repeat rows 1 to 4 because both
  // weight tables have the same weights at those places.
  constexpr const char* kCheckDigits[12][26] = {
      {"32", "96", "40", "01", "57", "00", "64", "18", "71", "25", "89", "32", "96", "40", "01", "57", "00", "64", "18", "71", "25", "89", "32", "96", "40", "01"},
      {"97", "50", "12", "85", "48", "00", "73", "36", "07", "61", "24", "97", "50", "12", "85", "48", "00", "73", "36", "07", "61", "24", "97", "50", "12", "85"},
      {"41", "13", "95", "67", "39", "00", "82", "54", "26", "06", "70", "41", "13", "95", "67", "39", "00", "82", "54", "26", "06", "70", "41", "13", "95", "67"},
      {"04", "87", "68", "49", "20", "00", "91", "72", "53", "34", "15", "04", "87", "68", "49", "20", "00", "91", "72", "53", "34", "15", "04", "87", "68", "49"},
      {"18", "32", "57", "71", "96", "00", "25", "40", "64", "89", "01", "18", "32", "57", "71", "96", "00", "25", "40", "64", "89", "01", "18", "32", "57", "71"},
      {"79", "03", "21", "58", "84", "00", "37", "63", "90", "16", "42", "79", "03", "21", "58", "84", "00", "37", "63", "90", "16", "42", "79", "03", "21", "58"},
      {"23", "69", "02", "30", "75", "00", "46", "81", "17", "52", "98", "23", "69", "02", "30", "75", "00", "46", "81", "17", "52", "98", "23", "69", "02", "30"},
      {"88", "22", "77", "11", "66", "00", "55", "08", "44", "99", "33", "88", "22", "77", "11", "66", "00", "55", "08", "44", "99", "33", "88", "22", "77", "11"},
      {"32", "96", "40", "01", "57", "00", "64", "18", "71", "25", "89", "32", "96", "40", "01", "57", "00", "64", "18", "71", "25", "89", "32", "96", "40", "01"},
      {"97", "50", "12", "85", "48", "00", "73", "36", "07", "61", "24", "97", "50", "12", "85", "48", "00", "73", "36", "07", "61", "24", "97", "50", "12", "85"},
      {"41", "13", "95", "67", "39", "00", "82", "54", "26", "06", "70", "41", "13", "95", "67", "39", "00", "82", "54", "26", "06", "70", "41", "13", "95", "67"},
      {"04", "87", "68", "49", "20", "00", "91", "72", "53", "34", "15", "04", "87", "68", "49", "20", "00", "91", "72", "53", "34", "15", "04", "87", "68", "49"},
  };
  for (std::size_t place = 0; place < 12; ++place) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      // Zeros add nothing to either sum, so the two check digits depend on this letter and its
      // place alone.
      std::string base(12, '0');
      base[place] = letter;
      const std::string right = kCheckDigits[place][letter - 'A'];
      const std::string where = std::string(1, letter) + " at place " + std::to_string(place + 1);
      EXPECT_TRUE(CnpjDigitsValid(base + right, Alphabet::kDigitsAndCapitals)) << where;
      // Under the numeric rule the capital is the conversion error.
      EXPECT_THROW((void)CnpjDigitsValid(base + right), EConvertError) << where;
      std::string wrong = right;
      // Moves the second check digit on by one, with 9 going round to 0, so "96" becomes "97" and
      // "89" becomes "80". The first digit stays right, so only the comparison of the second can
      // reject the number.
      wrong[1] = static_cast<char>('0' + (wrong[1] - '0' + 1) % 10);
      EXPECT_FALSE(CnpjDigitsValid(base + wrong, Alphabet::kDigitsAndCapitals)) << where;
    }
  }
}

struct ErrorRow {
  std::string digits;
  std::string named;  // the character the message names
};

// Takes anything callable with one string. Each text needs the right length for its test, since
// another length returns false before a character is looked at and would end in the "no error"
// failure.
template <typename Test>
void ExpectConversionErrors(Test test, const std::initializer_list<ErrorRow>& rows) {
  for (const ErrorRow& row : rows) {
    try {
      (void)test(row.digits);
      // Reached only when the call returns, whatever its verdict. The failure is not fatal, so the
      // remaining rows still run.
      ADD_FAILURE() << "no error for " << row.digits;
    } catch (const EConvertError& e) {
      EXPECT_EQ("'" + row.named + "' is not a valid integer value", e.Message()) << row.digits;
    }
  }
}

// Needed because a function passed as an argument loses its default arguments: through a pointer,
// CpfDigitsValid would demand the alphabet as well.
bool NumericCpf(std::string digits) { return CpfDigitsValid(std::move(digits)); }

// Signs, a space, "$" and "x" are refused like any other non-digit, as each character is converted
// alone. The literal with \xBA is split because a hexadecimal escape would also swallow the digits
// after it. The last row has points at places 3 and 6, and the one at place 3 raises the error.
TEST(CpfDigitsValid, NonDigitAtABasePosition) {
  ExpectConversionErrors(NumericCpf, {
                                             {"A2091384615", "A"},
                                             {"52091384a15", "a"},
                                             {" 2091384615", " "},
                                             {"+2091384615", "+"},
                                             {"-2091384615", "-"},
                                             {"$2091384615", "$"},
                                             {"x2091384615", "x"},
                                             {"5\xBA" "091384615", "\xBA"},
                                             {"52\0"s "91384615", "\0"s},
                                             {"52.91.84615", "."},  // the lower position wins
                                         });
}

bool NumericCnpj(std::string digits) { return CnpjDigitsValid(std::move(digits)); }

bool AlphanumericCnpj(std::string digits) {
  return CnpjDigitsValid(std::move(digits), Alphabet::kDigitsAndCapitals);
}

// "/" has code 47, just below "0", so it checks the lower edge of the digit range. In the third
// row "x" at place 11 is named before "/" at place 12. The last row is a valid number under the
// alphanumeric rule, and here stops at its first letter.
TEST(CnpjDigitsValid, NonDigitAtABasePosition) {
  ExpectConversionErrors(NumericCnpj, {
                                          {"B7203816000186", "B"},
                                          {"47203816000/86", "/"},
                                          {"4720381600x/86", "x"},
                                          {"12ABC34501DE35", "A"},
                                      });
}

// Under the alphanumeric rule a capital converts; a small letter, an accented
// one, punctuation and the end character stay conversion errors, the lowest
// place named first.
TEST(CnpjDigitsValid, NeitherDigitNorCapitalAtABasePosition) {
  // "@" and "[" are the codes on either side of "A" to "Z". The punctuated text is cut to 14
  // characters so that it passes the length test and fails at its first point. Literals are split
  // after \xC7, \xE7 and \0 because the digit that follows would otherwise join the escape.
  ExpectConversionErrors(AlphanumericCnpj, {
                                               {"12aBC34501DE35", "a"},
                                               {"12ABC34501de35", "d"},
                                               {"12.ABC.345/01D", "."},
                                               {"12ABC\xC7" "4501DE35", "\xC7"},
                                               {"12ABC\xE7" "4501DE35", "\xE7"},
                                               {"@2ABC34501DE35", "@"},
                                               {"[2ABC34501DE35", "["},
                                               {"12ABC34501D\0"s "35", "\0"s},
                                               {"12ABC 4501DE35", " "},
                                           });
}

// Every byte at every base position of a valid number: a digit (and under
// the alphanumeric rule a capital) converts, anything else raises the error
// that names that byte.
TEST(DigitsValid, EveryByteAtEveryBasePosition) {
  // The base is 9 or 12 characters long, and the digit test reads it as two overlapping words of
  // eight: characters 1 to 8 and 2 to 9 for a CPF, 1 to 8 and 5 to 12 for a CNPJ. Trying each
  // place covers both words and their overlap.
  struct Test {
    const char* name;
    bool (*test)(std::string);
    std::string valid;
    // How many leading characters are swept. The two check places stay out, since a wrong
    // character there gives false and raises nothing.
    std::size_t base;
    bool capitals;
  };
  const Test tests[] = {
      {"CPF", NumericCpf, "52091384615", 9, false},
      {"CNPJ", NumericCnpj, "47203816000186", 12, false},
      {"alphanumeric CNPJ", AlphanumericCnpj, "12ABC34501DE35", 12, true},
  };
  for (const Test& t : tests) {
    for (std::size_t position = 0; position < t.base; ++position) {
      for (int code = 0; code < 256; ++code) {
        // A fresh copy for each byte, so that exactly one place can differ from the valid number
        // and the error can name only that byte.
        std::string digits = t.valid;
        digits[position] = static_cast<char>(code);
        const std::string where = std::string(t.name) + " byte " + std::to_string(code) +
                                  " at " + std::to_string(position);
        if ((code >= '0' && code <= '9') || (t.capitals && code >= 'A' && code <= 'Z')) {
          // Only the absence of an error is asked for, not the verdict: a changed base character
          // usually makes the check digits wrong, and false is then the right answer.
          EXPECT_NO_THROW((void)t.test(digits)) << where;
          continue;
        }
        try {
          (void)t.test(digits);
          ADD_FAILURE() << "no error for " << where;
        } catch (const EConvertError& e) {
          // The one-character string is built by count, so that byte 0 also appears in the
          // expected message instead of ending it.
          EXPECT_EQ("'" + std::string(1, static_cast<char>(code)) + "' is not a valid integer value",
                    e.Message())
              << where;
        }
      }
    }
  }
}

}  // namespace
