#include "entry/live_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/tests/memory_field.h"
#include "platform/runtime/exceptions.h"

namespace {

constexpr char kBackspace = '\b';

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

struct Input {
  enum Kind { Key, Paste } kind;
  std::string text;
};
Input Key(char c) { return {Input::Key, std::string(1, c)}; }
Input Paste(std::string clip) { return {Input::Paste, std::move(clip)}; }

struct EditRow {
  PersonKind kind;
  std::string before;
  std::size_t caret;
  std::size_t selection;
  Input input;
  std::string after;
  std::size_t caret_after;
  int runs;
};

TEST(LiveFormat, EditsOfTheField) {
  const EditRow rows[] = {
      {0, "", 0, 0, Key('1'), "1", 1, 1},
      {0, "123", 3, 0, Key('4'), "123.4", 5, 2},
      {0, "123.456", 7, 0, Key('7'), "123.456.7", 9, 2},
      {0, "123.456.789", 11, 0, Key('0'), "123.456.789-0", 13, 2},
      {0, "123.456.789-0", 13, 0, Key('1'), "123.456.789-01", 14, 1},
      {0, "123.456.789-01", 14, 0, Key('2'), "123.456.789-01", 14, 2},
      {0, "123.4", 5, 0, Key(kBackspace), "123.", 4, 1},
      {0, "123.456.789-01", 4, 0, Key(kBackspace), "123.456.789-01", 14, 2},
      {0, "123.456.789-01", 5, 0, Key(kBackspace), "123.56..789-01", 14, 2},
      {0, "1", 1, 0, Key(kBackspace), "", 0, 1},
      {0, "123.456.789-01", 4, 0, Key('9'), "123.945.67--89-", 15, 4},
      {0, "123.456.789-01", 3, 0, Key('9'), "123.9.4.56.-78", 14, 2},
      {0, "123.456.789-01", 0, 0, Key('9'), "912.3.4.56.-78", 14, 2},
      {0, "123.456.78", 4, 0, Key('9'), "123.945.6.7-8", 13, 3},
      {0, "123.456.789-01", 4, 1, Key('9'), "123.956.789-01", 14, 1},
      {0, "123.456.789-01", 0, 14, Key('9'), "9", 1, 1},
      {0, "123", 3, 0, Key('a'), "123", 3, 0},
      {-1, "1234567890123", 13, 0, Key('4'), "12345678901234", 14, 1},
      {0, "1234567890123", 13, 0, Key('4'), "123.456.789-01", 14, 3},
      {0, "1234567890123", 13, 0, Key(kBackspace), "123.456.789-01", 14, 3},
      {0, "12.345.678/9012-34", 18, 0, Key(kBackspace), "12..345.678/90", 14, 2},
      {0, "", 0, 0, Paste("123456789012345"), "123.456.789-01", 14, 2},
      {0, "", 0, 0, Paste("abc"), "abc", 3, 1},
      {1, "12", 2, 0, Key('3'), "12.3", 4, 2},
      {1, "12.345", 6, 0, Key('6'), "12.345.6", 8, 2},
      {1, "12.345.678", 10, 0, Key('9'), "12.345.678/9", 12, 2},
      {1, "12.345.678/9012", 15, 0, Key('3'), "12.345.678/9012-3", 17, 2},
      {1, "12.345.678/9012-34", 18, 0, Key('5'), "12.345.678/9012-34", 18, 2},
      {1, "12.345.678/9012-34", 11, 0, Key(kBackspace), "12.345.678/9012-34", 18, 2},
      {1, "12.345.678/9012-34", 2, 0, Key('9'), "12.9.3.45./678/-90", 18, 2},
      {1, "12.345.678/9012-34", 3, 0, Key('9'), "12.934.5.6/78/9-01", 18, 2},
      {1, "123.456.789-01", 14, 0, Key('2'), "12.34..56//789--01", 18, 4},
      {1, "", 0, 0, Paste("12345678901234"), "12.345.678/9012-34", 18, 3},
      // Beyond the table: no kind leaves the caret where the edit put it; a
      // letter pasted into a formatted text is formatted like any other text.
      {-1, "12", 1, 0, Key('9'), "192", 2, 1},
      {2, "12", 1, 0, Key('9'), "192", 2, 1},
      {0, "123", 3, 0, Paste("a4"), "123a4", 5, 1},
  };
  for (const EditRow& row : rows) {
    MemoryField field;
    field.kind = row.kind;
    field.text = row.before;
    field.caret = row.caret;
    field.selection = row.selection;
    if (row.input.kind == Input::Key) {
      field.Type(row.input.text[0]);
    } else {
      field.Paste(row.input.text);
    }
    const std::string tag = "kind " + std::to_string(row.kind) + " \"" + row.before + "\" caret " +
                            std::to_string(row.caret) + " input \"" + row.input.text + "\"";
    EXPECT_EQ(row.after, field.text) << tag;
    EXPECT_EQ(row.caret_after, field.caret) << tag;
    EXPECT_EQ(0u, field.selection) << tag;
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

TEST(LiveFormat, WriteOfAnEqualTextRaisesNoChange) {
  MemoryField field;
  field.kind = kFisica;
  field.text = "123.4";
  field.WriteText("123.4");
  EXPECT_TRUE(field.changes.empty());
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
