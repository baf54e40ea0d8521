#pragma once

#include <string>

#include "entry/person_kind.h"
#include "entry/registry_number.h"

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

// ValidateOnExit(): judges the field's text by the person kind's number in
// `numbers`, first rule that applies:
//   1. empty text: NoAction;
//   2. a kind with a number, and the text of its formatted length: the
//      characters at the mask's places go to its check-digit test under its
//      alphabet; false gives Report with its message head, those characters
//      and the tail (CPF: positions 1-3, 5-7, 9-11, 13-14 of 14; CNPJ: 1-2,
//      4-6, 8-10, 12-15, 17-18 of 18);
//   3. anything else: ReportAndReset with the general message.
// The punctuation positions are never looked at. EConvertError from a check
// digit test passes out unchanged.
[[nodiscard]] ExitOutcome ValidateOnExit(const std::string& text, PersonKind kind,
                                         RegistryNumbers numbers = kCpfAndCnpj);
