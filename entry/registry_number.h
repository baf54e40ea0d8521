#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "checkdigits/alphabet.h"
#include "checkdigits/checkdigits.h"
#include "entry/mascara.h"
#include "entry/person_kind.h"

// The masks of the two registry numbers.
inline constexpr char CpfMask[] = "999.999.999-99";
inline constexpr char CnpjMask[] = "99.999.999/9999-99";

// One registry number as the number field knows it. What follows from the
// mask is not written again: the formatted length is the mask's, and the
// places of the number are where the mask has "9".
struct RegistryNumber {
  const char* mask;
  CheckDigitTest digits_valid;  // the check-digit test, given the places' characters in order
  const char* message_head;  // Windows-1252: the head of the check-digit message, ending in a blank
  Alphabet alphabet;         // what its places may hold, and how a small letter is taken

  // The length of the number formatted: the mask's.
  [[nodiscard]] constexpr std::size_t Length() const { return std::string_view(mask).size(); }

  // The characters of `text` at the mask's places, in order, as they stand;
  // `text` is at least Length() characters long.
  [[nodiscard]] std::string Places(std::string_view text) const;
};

// The registry numbers.
inline constexpr RegistryNumber kCpf{.mask = CpfMask,
                                     .digits_valid = CpfDigitsValid,
                                     .message_head = "O CPF N\xBA ",
                                     .alphabet = Alphabet::kDigits};
inline constexpr RegistryNumber kCnpj{.mask = CnpjMask,
                                      .digits_valid = CnpjDigitsValid,
                                      .message_head = "O CNPJ N\xBA ",
                                      .alphabet = Alphabet::kDigits};
// The CNPJ by the registry's alphanumeric rule, which the user may ask for.
inline constexpr RegistryNumber kAlphanumericCnpj{.mask = CnpjMask,
                                                  .digits_valid = CnpjDigitsValid,
                                                  .message_head = "O CNPJ N\xBA ",
                                                  .alphabet = Alphabet::kDigitsAndCapitals};

// The registry number each person kind stands for in a window.
struct RegistryNumbers {
  const RegistryNumber* fisica;
  const RegistryNumber* juridica;

  // The number of `kind`; nullptr for no kind (any value but kFisica and
  // kJuridica).
  [[nodiscard]] constexpr const RegistryNumber* Of(PersonKind kind) const {
    if (kind == kFisica) return fisica;
    if (kind == kJuridica) return juridica;
    return nullptr;
  }

  // The characters typed into the field under `kind`: its number's
  // alphabet, and the digits alone while no kind is selected.
  [[nodiscard]] constexpr Alphabet AlphabetOf(PersonKind kind) const {
    const RegistryNumber* number = Of(kind);
    return number != nullptr ? number->alphabet : Alphabet::kDigits;
  }
};

// The numbers as the window takes them unless asked otherwise.
inline constexpr RegistryNumbers kCpfAndCnpj{.fisica = &kCpf, .juridica = &kCnpj};
