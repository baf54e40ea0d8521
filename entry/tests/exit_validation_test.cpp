/*
 * Checks the verdict on leaving the number field from tables of kind, text and expected result,
 * one table per test. Rows that hold under either set of registry numbers run twice, once with the
 * numeric and once with the alphanumeric CNPJ; the others name the set they need. Wrong check
 * digits must come back as an outcome, while a character the alphabet lacks at a base place must
 * come out as EConvertError, so the error tables have tests of their own.
 */
#include "entry/exit_validation.h"

#include <gtest/gtest.h>

#include <string>

#include "entry/tests/keystroke_rows.h"
#include "platform/runtime/exceptions.h"

namespace {

using namespace std::string_literals;

// The message texts, byte for byte.
const std::string kGeneral = "O N\xBA do CPF/CNPJ n\xE3o \xE9 v\xE1lido ";

// The tables fill these fields by position, so their order here is the order in every row.
struct Row {
  PersonKind kind;
  std::string text;
  ExitAction action;
  std::string message;
};

TEST(ValidateOnExit, Outcomes) {
  // The row with odd separators is 18 long (2+1+3+1+3+1+4+1+2), the CNPJ's formatted length, so it
  // passes with any bytes between the places. Its literal is split so that no escape takes in the
  // digits after it, and the s suffix keeps the text past its zero byte.
  const Row rows[] = {
      {kNoKind, "", ExitAction::NoAction, ""},
      {kFisica, "", ExitAction::NoAction, ""},
      {kJuridica, "", ExitAction::NoAction, ""},
      {kNoKind, "52091384615", ExitAction::ReportAndReset, kGeneral},
      {kNoKind, "123.456.789-09", ExitAction::ReportAndReset, kGeneral},
      {7, "123.456.789-09", ExitAction::ReportAndReset, kGeneral},
      {kFisica, "123.456.789-09", ExitAction::NoAction, ""},
      {kFisica, "123.456.789-00", ExitAction::Report,
       "O CPF N\xBA 12345678900, n\xE3o \xE9 v\xE1lido "},
      {kFisica, "123.456.789-0", ExitAction::ReportAndReset, kGeneral},
      {kFisica, "123.945.67--89-", ExitAction::ReportAndReset, kGeneral},
      {kFisica, "11.222.333/0001-81", ExitAction::ReportAndReset, kGeneral},
      {kJuridica, "11.222.333/0001-81", ExitAction::NoAction, ""},
      {kJuridica, "11.222.333/0001-80", ExitAction::Report,
       "O CNPJ N\xBA 11222333000180, n\xE3o \xE9 v\xE1lido "},
      {kJuridica, "123.456.789-09", ExitAction::ReportAndReset, kGeneral},
      {kFisica, "123x456y789z09", ExitAction::NoAction, ""},
      {kJuridica, "11\xBA" "222\0" "333\xFF" "0001" "\x01" "81"s, ExitAction::NoAction, ""},
      {kFisica, "123.456.789-0a", ExitAction::Report,
       "O CPF N\xBA 1234567890a, n\xE3o \xE9 v\xE1lido "},
  };
  // The alphanumeric CNPJ changes none of these verdicts.
  for (const Row& row : rows) {
    for (RegistryNumbers numbers : {kCpfAndCnpj, kWithAlphanumericCnpj}) {
      const ExitOutcome got = ValidateOnExit(row.text, row.kind, numbers);
      // Comparing addresses is enough to tell the sets apart, since each points at a shared
      // constant.
      const char* mode = numbers.juridica == &kAlphanumericCnpj ? " [alphanumeric CNPJ]" : "";
      EXPECT_EQ(row.action, got.Action) << row.kind << " \"" << row.text << "\"" << mode;
      EXPECT_EQ(row.message, got.MessageText) << row.kind << " \"" << row.text << "\"" << mode;
    }
  }
}

TEST(ValidateOnExit, AlphanumericCnpjOutcomes) {
  // A letter at a check-digit place (3A) is a plain mismatch and gives Report, even though
  // capitals are in the alphabet. One character short (17 of 18) never reaches the check-digit
  // test.
  const Row rows[] = {
      {kJuridica, "12.ABC.345/01DE-35", ExitAction::NoAction, ""},
      {kJuridica, "ZZ.ZZZ.ZZZ/ZZZZ-62", ExitAction::NoAction, ""},
      {kJuridica, "12.ABC.345/01DE-36", ExitAction::Report,
       "O CNPJ N\xBA 12ABC34501DE36, n\xE3o \xE9 v\xE1lido "},
      {kJuridica, "12.ABC.345/01DE-3A", ExitAction::Report,
       "O CNPJ N\xBA 12ABC34501DE3A, n\xE3o \xE9 v\xE1lido "},
      {kJuridica, "12.ABC.345/01DE-3", ExitAction::ReportAndReset, kGeneral},
      {kJuridica, "12x456y789z09", ExitAction::ReportAndReset, kGeneral},
      // The CPF and no kind are as without the alphanumeric CNPJ.
      {kFisica, "12.ABC.345/01DE-35", ExitAction::ReportAndReset, kGeneral},
      {kNoKind, "12.ABC.345/01DE-35", ExitAction::ReportAndReset, kGeneral},
  };
  for (const Row& row : rows) {
    const ExitOutcome got = ValidateOnExit(row.text, row.kind, kWithAlphanumericCnpj);
    EXPECT_EQ(row.action, got.Action) << row.kind << " \"" << row.text << "\"";
    EXPECT_EQ(row.message, got.MessageText) << row.kind << " \"" << row.text << "\"";
  }
}

TEST(ValidateOnExit, MessageLengths) {
  // One byte per accented letter is what makes these counts hold. The CPF message is 9 of head, 11
  // digits and 15 of tail, 35 in all; the CNPJ's is 10 + 14 + 15 = 39.
  EXPECT_EQ(30u, kGeneral.size());
  EXPECT_EQ(35u, ValidateOnExit("123.456.789-00", kFisica).MessageText.size());
  EXPECT_EQ(39u, ValidateOnExit("11.222.333/0001-80", kJuridica).MessageText.size());
}

struct ErrorRow {
  PersonKind kind;
  std::string text;
  std::string message;
};

TEST(ValidateOnExit, ConversionErrorPassesOut) {
  const ErrorRow rows[] = {
      {kFisica, "12a.456.789-09", "'a' is not a valid integer value"},
      {kFisica, "123.56..789-09", "'.' is not a valid integer value"},
      {kFisica, "1 3.456.789-09", "' ' is not a valid integer value"},
      {kJuridica, "11.222.33-/0001-81", "'-' is not a valid integer value"},
      {kJuridica, "11.222.333/000x-8y", "'x' is not a valid integer value"},
  };
  for (const ErrorRow& row : rows) {
    for (RegistryNumbers numbers : {kCpfAndCnpj, kWithAlphanumericCnpj}) {
      try {
        (void)ValidateOnExit(row.text, row.kind, numbers);
        // Reached only when nothing was thrown; without it a row that returned normally would pass
        // unnoticed. It does not stop the loop, so the remaining rows still run.
        ADD_FAILURE() << "no error for " << row.text;
      } catch (const EConvertError& e) {
        EXPECT_EQ(row.message, e.Message()) << row.text;
      }
    }
  }
}

// A capital at a base place is the conversion error without the
// alphanumeric CNPJ, and always for the CPF; with it, a CNPJ place holding
// neither a digit nor a capital still is.
TEST(ValidateOnExit, ConversionErrorsByAlphabet) {
  struct AlphabetErrorRow {
    PersonKind kind;
    std::string text;
    RegistryNumbers numbers;
    std::string message;
  };
  // The small "a" is an error even with capitals allowed, because ValidateOnExit hands the places
  // on unfolded; folding belongs to typing and live formatting. The CPF row shows that the
  // alphanumeric set changes the CNPJ alone.
  const AlphabetErrorRow rows[] = {
      {kJuridica, "12.ABC.345/01DE-35", kCpfAndCnpj, "'A' is not a valid integer value"},
      {kFisica, "123.A56.789-09", kWithAlphanumericCnpj, "'A' is not a valid integer value"},
      {kJuridica, "12.aBC.345/01DE-35", kWithAlphanumericCnpj, "'a' is not a valid integer value"},
      {kJuridica, "12.ABC.3\xC7" "5/01DE-35", kWithAlphanumericCnpj, "'\xC7' is not a valid integer value"},
  };
  for (const AlphabetErrorRow& row : rows) {
    try {
      (void)ValidateOnExit(row.text, row.kind, row.numbers);
      ADD_FAILURE() << "no error for " << row.text;
    } catch (const EConvertError& e) {
      EXPECT_EQ(row.message, e.Message()) << row.text;
    }
  }
}

}  // namespace
