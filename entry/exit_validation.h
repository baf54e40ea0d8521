#pragma once

#include <string>

#include "checkdigits/alphabet.h"
#include "entry/person_kind.h"

// What leaving the number field leads to.
enum class ExitAction {
  NoAction,        // nothing is shown or changed
  Report,          // the message is shown; the field keeps its text
  ReportAndReset,  // the message is shown, then the field is cleared and takes the focus back
};

struct ExitOutcome {
  ExitAction Action = ExitAction::NoAction;
  std::string MessageText;  // Windows-1252; empty with NoAction
};

// ValidateOnExit(): judges the field's text by the person kind, first rule
// that applies:
//   1. empty text: NoAction;
//   2. kFisica and 14 characters: the digits at positions 1-3, 5-7, 9-11,
//      13-14 go to CpfDigitsValid; false gives Report with the CPF message;
//   3. kJuridica and 18 characters: the characters at 1-2, 4-6, 8-10, 12-15,
//      17-18 go to CnpjDigitsValid under `cnpj_alphabet`; false gives Report
//      with the CNPJ message;
//   4. anything else: ReportAndReset with the general message.
// The punctuation positions are never looked at. EConvertError from a check
// digit test passes out unchanged.
[[nodiscard]] ExitOutcome ValidateOnExit(const std::string& text, PersonKind kind,
                                         Alphabet cnpj_alphabet = Alphabet::kDigits);
