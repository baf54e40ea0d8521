#include "platform/runtime/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/runtime/exceptions.h"

namespace {

using namespace std::string_literals;

TEST(StrToInt, DecimalNumbers) {
  const struct {
    std::string text;
    int want;
  } rows[] = {
      {"0", 0},       {"7", 7},         {"-12", -12},
      {"+12", 12},    {"007", 7},       {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
  };
  for (const auto& row : rows) EXPECT_EQ(row.want, StrToInt(row.text)) << row.text;
}

TEST(StrToInt, EverythingElseIsAConversionError) {
  const std::string rows[] = {"",   " ",  "+",  "-",   "$",     "$1",         "x1",  "0x1",
                              " 1", "1 ", "1a", "1.0", "\xBA", "\0"s,        "1\0"s "2",
                              "2147483648", "-2147483649", "99999999999999999999"};
  for (const std::string& text : rows) {
    try {
      (void)StrToInt(text);
      ADD_FAILURE() << "no error for " << text;
    } catch (const EConvertError& e) {
      EXPECT_EQ("'" + text + "' is not a valid integer value", e.Message()) << text;
    }
  }
}

TEST(StrToInt, OnlyTheTenDigitsConvertAsOneCharacter) {
  for (int b = 0; b < 256; ++b) {
    const std::string text(1, static_cast<char>(b));
    if (b >= '0' && b <= '9') {
      EXPECT_EQ(b - '0', StrToInt(text));
    } else {
      EXPECT_THROW((void)StrToInt(text), EConvertError) << b;
    }
  }
}

TEST(UpToEndChar, CutsAtTheFirstEndCharacter) {
  EXPECT_EQ("", UpToEndChar(""));
  EXPECT_EQ("abc", UpToEndChar("abc"));
  EXPECT_EQ("ab", UpToEndChar("ab\0c\0"s));
  EXPECT_EQ("", UpToEndChar("\0abc"s));
}

TEST(Exceptions, WhatIsTheMessage) {
  const EConvertError error("'x' is not a valid integer value");
  const std::exception& base = error;
  EXPECT_STREQ("'x' is not a valid integer value", base.what());
  EXPECT_THROW(throw EAbort(), Exception);
}

}  // namespace

namespace {

TEST(ErrorReportText, AddsAFullStopAfterCodesAboveTheFullStop) {
  const struct {
    std::string message;
    std::string shown;
  } rows[] = {
      {"'.' is not a valid integer value", "'.' is not a valid integer value."},
      {"Done.", "Done."},
      {"Trailing blank ", "Trailing blank "},
      {"Bang!", "Bang!"},
      {"(paren)", "(paren)"},
      {"comma,", "comma,"},  // "," is below "."
      {"slash/", "slash/."},
      {"high \xBA", "high \xBA."},
      {"", ""},
  };
  for (const auto& row : rows) EXPECT_EQ(row.shown, ErrorReportText(row.message)) << row.message;
}

}  // namespace
