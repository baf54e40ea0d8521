/*
 * Turns the arguments into one CommandLineRequest and, for help or version, prints its text and
 * gives the exit status. ReadCommandLine compares whole arguments, byte for byte, and writes
 * nothing. AnswerCommandLine does the printing through WriteRequestedText, or returns nothing so
 * that the caller goes on to open the window.
 */
#include "app/command_line.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view kHelpOption = "--help";
constexpr std::string_view kVersionOption = "--version";
constexpr std::string_view kEndOfOptions = "--";

// --help: this head, each mode's entry (entry_modes.h), this tail.
constexpr const char* kHelpHead =
    "Uso: cpfcnpj [OPÇÃO]...\n"
    "Abre uma janela em que se digita um número de CPF (pessoa física) ou de\n"
    "CNPJ (pessoa jurídica). O número é formatado com a sua máscara enquanto é\n"
    "digitado, e os seus dois dígitos verificadores são conferidos quando o\n"
    "foco sai do campo.\n"
    "\n";
constexpr const char* kHelpTail =
    "      --help       mostra esta ajuda e sai\n"
    "      --version    mostra a versão e sai\n"
    "\n"
    "As opções padrão do Qt também valem, por exemplo -style NOME (o estilo\n"
    "dos controles) e -platform NOME (o sistema de janelas). Um argumento\n"
    "depois de -- não é lido como opção.\n";

std::string HelpText() {
  std::string text = kHelpHead;
  for (const EntryMode* mode : kEntryModes)
    if (mode->help != nullptr) text += mode->help;
  return text + kHelpTail;
}

}  // namespace

CommandLineRequest ReadCommandLine(int argc, const char* const* argv) {
  CommandLineRequest request;
  for (int i = 1; i < argc; ++i) {
    // A null entry ends the list even when argc promises more.
    if (argv[i] == nullptr) break;
    const std::string_view argument = argv[i];
    if (argument == kEndOfOptions) break;
    if (argument == kHelpOption) return {CommandLineRequest::Kind::kHelp, HelpText()};
    if (argument == kVersionOption)
      return {CommandLineRequest::Kind::kVersion, std::string("cpfcnpj ") + CPFCNPJ_VERSION + "\n"};
    // No return here: a later mode option overwrites an earlier one, and a --help further on still
    // decides.
    for (const EntryMode* mode : kEntryModes)
      if (mode->option != nullptr && argument == mode->option) request.mode = mode;
  }
  return request;
}

int WriteRequestedText(const std::string& text, std::FILE* out, std::FILE* err) {
  // Cleared so that the reason reported below comes from this write and not from an earlier
  // failure.
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // A short text can stay in the stream's buffer after fwrite has succeeded, so a full device may
  // show only at this flush.
  const bool flushed = std::fflush(out) == 0;
  if (written && flushed && !std::ferror(out)) return 0;
  // Kept before fprintf, which may itself change errno.
  const int reason = errno;
  if (reason != 0)
    std::fprintf(err, "cpfcnpj: write error: %s\n", std::strerror(reason));
  else
    std::fprintf(err, "cpfcnpj: write error\n");
  std::fflush(err);
  return 1;
}

std::optional<int> AnswerCommandLine(const CommandLineRequest& request) {
  if (request.kind == CommandLineRequest::Kind::kRunWindow) return std::nullopt;
  return WriteRequestedText(request.text, stdout, stderr);
}
