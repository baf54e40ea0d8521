#pragma once

#include <array>

#include "entry/registry_number.h"

// A way the window takes registry numbers, asked for on the command line:
// the number each person kind stands for, and what the program says of the
// mode. Every text is UTF-8; a null text keeps what the window's layout says.
struct EntryMode {
  const char* option = nullptr;  // the command-line option that asks for it; null for the default
  const char* help = nullptr;    // its entry in --help, lines ending in "\n"; null for the default
  RegistryNumbers numbers;
  const char* caption_suffix = nullptr;               // added to the window's caption
  const char* edit1_description = nullptr;            // the number field's accessible description
  std::array<const char*, 2> item_descriptions = {};  // the person-kind items', by kind
};

// The default: the CPF and the CNPJ of digits, as the layout describes them.
inline constexpr EntryMode kNumericMode{.numbers = kCpfAndCnpj};

// The registry's alphanumeric CNPJ (Instrução Normativa RFB 2.229/2024).
inline constexpr EntryMode kAlphanumericCnpjMode{
    .option = "--cnpj-alfanumerico",
    .help =
        "      --cnpj-alfanumerico\n"
        "                   aceita também o CNPJ alfanumérico, que a Receita Federal\n"
        "                   dá às empresas novas desde julho de 2026 (Instrução\n"
        "                   Normativa RFB nº 2.229/2024): em JURIDICA, as doze\n"
        "                   primeiras posições aceitam letras de A a Z além dos\n"
        "                   algarismos (uma letra minúscula entra maiúscula), e os\n"
        "                   dígitos verificadores seguem a regra nova, em que cada\n"
        "                   caractere vale o seu código ASCII menos 48 (A = 17 ...\n"
        "                   Z = 42); um CNPJ só de algarismos é julgado como antes.\n"
        "                   O título da janela diz que o modo está ligado.\n",
    .numbers = {.fisica = &kCpf, .juridica = &kAlphanumericCnpj},
    .caption_suffix = " (CNPJ alfanumérico)",
    .edit1_description =
        "Digite só os algarismos e, num CNPJ, também as letras: a pontuação entra sozinha. "
        "O número é conferido quando o foco sai do campo.",
    .item_descriptions = {nullptr,
                          "O número é um CNPJ, de 14 caracteres: letras ou algarismos, e os dois "
                          "últimos algarismos."},
};

// Every mode, the default first. A new mode is a row above and its place
// here.
inline constexpr std::array<const EntryMode*, 2> kEntryModes{&kNumericMode, &kAlphanumericCnpjMode};
