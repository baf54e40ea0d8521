#include "entry/live_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/tests/memory_field.h"
#include "entry/tests/keystroke_rows.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/text.h"

namespace {

// Every byte under each alphabet: whether it passes, and what it passes as.
TEST(TypingFilter, PassesBackspaceAndTheAlphabetOnly) {
  for (Alphabet alphabet : {Alphabet::kDigits, Alphabet::kDigitsAndCapitals}) {
    const bool letters = alphabet == Alphabet::kDigitsAndCapitals;
    for (int b = 0; b < 256; ++b) {
      char key = static_cast<char>(b);
      const bool small = b >= 'a' && b <= 'z';
      const bool passes = b == 8 || (b >= '0' && b <= '9') || (letters && ((b >= 'A' && b <= 'Z') || small));
      const std::string where = std::to_string(b) + (letters ? " with capitals" : " digits only");
      if (passes) {
        EXPECT_NO_THROW(TypingFilter(key, alphabet)) << where;
        EXPECT_EQ(small ? b - 'a' + 'A' : b, static_cast<unsigned char>(key)) << where;
      } else {
        EXPECT_THROW(TypingFilter(key, alphabet), EAbort) << where;
        EXPECT_EQ(b, static_cast<unsigned char>(key)) << where;
      }
    }
  }
}

// Each kind's number, and no number for no kind; the typed alphabet follows
// the number, the digits alone without one.
TEST(RegistryNumbers, OfEachKind) {
  for (RegistryNumbers numbers : {kCpfAndCnpj, kWithAlphanumericCnpj}) {
    EXPECT_EQ(&kCpf, numbers.Of(kFisica));
    EXPECT_EQ(numbers.juridica, numbers.Of(kJuridica));
    EXPECT_EQ(Alphabet::kDigits, numbers.AlphabetOf(kFisica));
    EXPECT_EQ(numbers.juridica->alphabet, numbers.AlphabetOf(kJuridica));
    for (PersonKind kind : {kNoKind, kUnknownKind, -7}) {
      EXPECT_EQ(nullptr, numbers.Of(kind)) << kind;
      EXPECT_EQ(Alphabet::kDigits, numbers.AlphabetOf(kind)) << kind;
    }
  }
  EXPECT_EQ(Alphabet::kDigitsAndCapitals, kWithAlphanumericCnpj.AlphabetOf(kJuridica));
}

std::string Tag(const KeystrokeRow& row, RegistryNumbers numbers) {
  return std::string(row.tag) + ": kind " + std::to_string(row.kind) + " \"" + row.before + "\" caret " +
         std::to_string(row.caret) + " input \"" + row.chars + "\"" +
         (numbers.juridica == &kAlphanumericCnpj ? " [alphanumeric CNPJ]" : "");
}

void ExpectRow(const KeystrokeRow& row, RegistryNumbers numbers) {
  MemoryField field;
  field.numbers = numbers;
  field.Apply(row);
  const std::string tag = Tag(row, numbers);
  EXPECT_EQ(row.after, field.text) << tag;
  EXPECT_EQ(row.caret_after, field.caret) << tag;
  if (row.runs > 0) EXPECT_EQ(0u, field.selection) << tag;
  else EXPECT_EQ(row.selection, field.selection) << tag;
  EXPECT_EQ(row.runs, static_cast<int>(field.changes.size())) << tag;
}

// The rows shared with the window's edit box (keystroke_rows.h): the numeric
// ones give the same with the alphanumeric CNPJ on.
TEST(LiveFormat, EditsOfTheField) {
  for (const KeystrokeRow& row : KeystrokeRows()) {
    ExpectRow(row, kCpfAndCnpj);
    ExpectRow(row, kWithAlphanumericCnpj);
  }
}

TEST(LiveFormat, EditsUnderTheAlphanumericCnpj) {
  for (const KeystrokeRow& row : AlphanumericCnpjRows()) ExpectRow(row, kWithAlphanumericCnpj);
}

// With the alphanumeric CNPJ a capital is formatted exactly as a digit: every
// CNPJ row of the numeric table, its digits swapped for capitals (and its
// typed or pasted ones for small letters), gives the same text with the
// same swap, the same caret and the same runs.
TEST(LiveFormat, CapitalsStandInForDigits) {
  const std::string capitals = "KABCDEFGHI";  // for "0" to "9"
  auto swap = [&](std::string text, bool small) {
    for (char& c : text)
      if (c >= '0' && c <= '9') c = static_cast<char>(capitals[c - '0'] + (small ? 'a' - 'A' : 0));
    return text;
  };
  int tried = 0;
  for (KeystrokeRow row : KeystrokeRows()) {
    if (row.kind != kJuridica || row.input == KeystrokeRow::Input::kWrite) continue;
    row.before = swap(row.before, false);
    row.chars = swap(row.chars, true);
    row.after = swap(row.after, false);
    ExpectRow(row, kWithAlphanumericCnpj);
    ++tried;
  }
  EXPECT_GT(tried, 5);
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
