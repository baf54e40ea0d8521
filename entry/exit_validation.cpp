#include "entry/exit_validation.h"

namespace {

// Windows-1252: "\xBA" is the masculine ordinal, "\xE3" a-tilde, "\xE9" and
// "\xE1" e- and a-acute. Each text ends in one blank.
constexpr char kTail[] = ", n\xE3o \xE9 v\xE1lido ";
constexpr char kGeneralMessage[] = "O N\xBA do CPF/CNPJ n\xE3o \xE9 v\xE1lido ";

}  // namespace

ExitOutcome ValidateOnExit(const std::string& text, PersonKind kind, RegistryNumbers numbers) {
  if (text.empty()) return {};
  const RegistryNumber* number = numbers.Of(kind);
  if (number == nullptr || text.size() != number->Length())
    return {ExitAction::ReportAndReset, kGeneralMessage};
  const std::string places = number->Places(text);
  if (number->digits_valid(places, number->alphabet)) return {};
  return {ExitAction::Report, number->message_head + places + kTail};
}
