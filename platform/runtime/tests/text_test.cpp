/*
 * Checks the cut at the end character, the message an exception carries, and when the error report
 * adds a full stop.
 */
#include "platform/runtime/text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/exceptions.h"

namespace {

using namespace std::string_literals;

TEST(UpToEndChar, CutsAtTheFirstEndCharacter) {
  EXPECT_EQ("", UpToEndChar(""));
  EXPECT_EQ("abc", UpToEndChar("abc"));
  // The s suffix keeps the zeros inside the literal; without it the text would already end at the
  // first one.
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
  // "/" is 47, one above "." at 46. Byte 0xBA gets its full stop only when compared unsigned: as a
  // signed char it is -70.
  for (const auto& row : rows) EXPECT_EQ(row.shown, ErrorReportText(row.message)) << row.message;
}

}  // namespace
