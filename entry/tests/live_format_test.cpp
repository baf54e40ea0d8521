#include "entry/live_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/tests/memory_field.h"
#include "entry/tests/keystroke_rows.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/text.h"

namespace {

TEST(TypingFilter, PassesBackspaceAndDigitsOnly) {
  for (int b = 0; b < 256; ++b) {
    const char key = static_cast<char>(b);
    const bool passes = b == 8 || (b >= '0' && b <= '9');
    if (passes) {
      EXPECT_NO_THROW(TypingFilter(key)) << b;
    } else {
      EXPECT_THROW(TypingFilter(key), EAbort) << b;
    }
  }
}

// The rows shared with the window's edit box (keystroke_rows.h).
TEST(LiveFormat, EditsOfTheField) {
  for (const KeystrokeRow& row : KeystrokeRows()) {
    MemoryField field;
    field.Apply(row);
    const std::string tag = std::string(row.tag) + ": kind " + std::to_string(row.kind) + " \"" +
                            row.before + "\" caret " + std::to_string(row.caret) + " input \"" +
                            row.chars + "\"";
    EXPECT_EQ(row.after, field.text) << tag;
    EXPECT_EQ(row.caret_after, field.caret) << tag;
    if (row.runs > 0) EXPECT_EQ(0u, field.selection) << tag;
    else EXPECT_EQ(row.selection, field.selection) << tag;
    EXPECT_EQ(row.runs, static_cast<int>(field.changes.size())) << tag;
  }
}

// Each nested run sees the text the previous run stored, cut at its first
// end character.
TEST(LiveFormat, ChainOfFourRunsSeesEachStoredText) {
  MemoryField field;
  field.kind = kFisica;
  field.text = "123.456.789-01";
  field.caret = 4;
  field.Type('9');
  const std::vector<std::string> want = {"123.9456.789-01", "123.945.6.7-89-01",
                                         "123.945.6.7-89-", "123.945.67--89-"};
  EXPECT_EQ(want, field.changes);
  EXPECT_EQ(15u, field.caret);
}

struct Sequence {
  PersonKind kind;
  std::string digits;
  std::vector<std::string> shown;  // the text after each digit
};

TEST(LiveFormat, TypingDigitByDigit) {
  const Sequence sequences[] = {
      {kFisica,
       "123456789012",
       {"1", "12", "123", "123.4", "123.45", "123.456", "123.456.7", "123.456.78", "123.456.789",
        "123.456.789-0", "123.456.789-01", "123.456.789-01"}},
      {kJuridica,
       "123456789012345",
       {"1", "12", "12.3", "12.34", "12.345", "12.345.6", "12.345.67", "12.345.678",
        "12.345.678/9", "12.345.678/90", "12.345.678/901", "12.345.678/9012", "12.345.678/9012-3",
        "12.345.678/9012-34", "12.345.678/9012-34"}},
  };
  for (const Sequence& seq : sequences) {
    MemoryField field;
    field.kind = seq.kind;
    for (std::size_t i = 0; i < seq.digits.size(); ++i) {
      ASSERT_TRUE(field.Type(seq.digits[i]));
      EXPECT_EQ(seq.shown[i], field.text) << "kind " << seq.kind << " digit " << i + 1;
      EXPECT_EQ(field.text.size(), field.caret) << "kind " << seq.kind << " digit " << i + 1;
    }
  }
}

TEST(LiveFormat, RefusedKeysLeaveTextCaretAndSelectionAlone) {
  for (int b = 0; b < 256; ++b) {
    if (b == 8 || (b >= '0' && b <= '9')) continue;
    MemoryField field;
    field.kind = kFisica;
    field.text = "123.4";
    field.caret = 1;
    field.selection = 2;
    EXPECT_FALSE(field.Type(static_cast<char>(b))) << b;
    EXPECT_EQ("123.4", field.text) << b;
    EXPECT_EQ(1u, field.caret) << b;
    EXPECT_EQ(2u, field.selection) << b;
    EXPECT_TRUE(field.changes.empty()) << b;
  }
}

TEST(LiveFormat, EmptyFieldRunsOnceAndChangesNothing) {
  for (PersonKind kind : {kNoKind, kFisica, kJuridica}) {
    MemoryField field;
    field.kind = kind;
    field.text = "1";
    field.caret = 1;
    field.Type(kBackspace);
    EXPECT_EQ("", field.text);
    EXPECT_EQ(0u, field.caret);
    EXPECT_EQ(1u, field.changes.size()) << kind;
  }
}

// A megabyte of digits pasted into the field: the first run's result is cut
// at the first end character, so the chain is short and the field ends with
// the complete number.
TEST(LiveFormat, HugePasteEndsWithTheCompleteNumber) {
  for (PersonKind kind : {kFisica, kJuridica}) {
    MemoryField field;
    field.kind = kind;
    field.Paste(std::string(1 << 20, '5'));
    EXPECT_EQ(kind == kFisica ? "555.555.555-55" : "55.555.555/5555-55", field.text);
    EXPECT_EQ(field.text.size(), field.caret);
    EXPECT_LE(field.changes.size(), 4u);
  }
}

}  // namespace
