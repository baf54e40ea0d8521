#include "checkdigits/checkdigits.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/exceptions.h"

namespace {

using namespace std::string_literals;

struct Row {
  const char* tag;
  std::string digits;
  bool valid;
};

TEST(CpfDigitsValid, Verdicts) {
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
  for (const Row& row : rows) EXPECT_EQ(row.valid, CnpjDigitsValid(row.digits)) << row.tag;
}

struct ErrorRow {
  std::string digits;
  std::string named;  // the character the message names
};

template <typename Test>
void ExpectConversionErrors(Test test, const std::initializer_list<ErrorRow>& rows) {
  for (const ErrorRow& row : rows) {
    try {
      (void)test(row.digits);
      ADD_FAILURE() << "no error for " << row.digits;
    } catch (const EConvertError& e) {
      EXPECT_EQ("'" + row.named + "' is not a valid integer value", e.Message()) << row.digits;
    }
  }
}

TEST(CpfDigitsValid, NonDigitAtABasePosition) {
  ExpectConversionErrors(CpfDigitsValid, {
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

TEST(CnpjDigitsValid, NonDigitAtABasePosition) {
  ExpectConversionErrors(CnpjDigitsValid, {
                                              {"B7203816000186", "B"},
                                              {"47203816000/86", "/"},
                                              {"4720381600x/86", "x"},
                                          });
}

// Every byte at every base position of a valid number: a digit converts,
// anything else raises the error that names that byte.
TEST(DigitsValid, EveryByteAtEveryBasePosition) {
  struct Test {
    const char* name;
    bool (*test)(std::string);
    std::string valid;
    std::size_t base;
  };
  const Test tests[] = {
      {"CPF", CpfDigitsValid, "52091384615", 9},
      {"CNPJ", CnpjDigitsValid, "47203816000186", 12},
  };
  for (const Test& t : tests) {
    for (std::size_t position = 0; position < t.base; ++position) {
      for (int code = 0; code < 256; ++code) {
        std::string digits = t.valid;
        digits[position] = static_cast<char>(code);
        const std::string where = std::string(t.name) + " byte " + std::to_string(code) +
                                  " at " + std::to_string(position);
        if (code >= '0' && code <= '9') {
          EXPECT_NO_THROW((void)t.test(digits)) << where;
          continue;
        }
        try {
          (void)t.test(digits);
          ADD_FAILURE() << "no error for " << where;
        } catch (const EConvertError& e) {
          EXPECT_EQ("'" + std::string(1, static_cast<char>(code)) + "' is not a valid integer value",
                    e.Message())
              << where;
        }
      }
    }
  }
}

}  // namespace
