/*
 * Settles from argv alone whether the program prints a text and ends or opens its window.
 * ReadCommandLine turns the arguments into a request, and AnswerCommandLine either sends the
 * request's text through WriteRequestedText or returns nothing, which tells the caller to go on.
 */
#include "app/command_line.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view kHelpOption = "--help";
constexpr std::string_view kVersionOption = "--version";
constexpr std::string_view kAlphanumericCnpjOption = "--cnpj-alfanumerico";
constexpr std::string_view kEndOfOptions = "--";

constexpr const char* kHelpText =
    "Uso: cpfcnpj [OPÇÃO]...\n"
    "Abre uma janela em que se digita um número de CPF (pessoa física) ou de\n"
    "CNPJ (pessoa jurídica). O número é formatado com a sua máscara enquanto é\n"
    "digitado, e os seus dois dígitos verificadores são conferidos quando o\n"
    "foco sai do campo.\n"
    "\n"
    "      --cnpj-alfanumerico\n"
    "                   aceita também o CNPJ alfanumérico, que a Receita Federal\n"
    "                   dá às empresas novas desde julho de 2026 (Instrução\n"
    "                   Normativa RFB nº 2.229/2024): em JURIDICA, as doze\n"
    "                   primeiras posições aceitam letras de A a Z além dos\n"
    "                   algarismos (uma letra minúscula entra maiúscula), e os\n"
    "                   dígitos verificadores seguem a regra nova, em que cada\n"
    "                   caractere vale o seu código ASCII menos 48 (A = 17 ...\n"
    "                   Z = 42); um CNPJ só de algarismos é julgado como antes.\n"
    "                   O título da janela diz que o modo está ligado.\n"
    "      --help       mostra esta ajuda e sai\n"
    "      --version    mostra a versão e sai\n"
    "\n"
    "As opções padrão do Qt também valem, por exemplo -style NOME (o estilo\n"
    "dos controles) e -platform NOME (o sistema de janelas). Um argumento\n"
    "depois de -- não é lido como opção.\n";

}  // namespace

CommandLineRequest ReadCommandLine(int argc, const char* const* argv) {
  CommandLineRequest request;
  for (int i = 1; i < argc; ++i) {
    // Stops before a null entry, since a string_view cannot be built from one.
    if (argv[i] == nullptr) break;
    const std::string_view argument = argv[i];
    if (argument == kEndOfOptions) break;
    // Returns a fresh request, so an alphanumeric_cnpj set by an earlier argument is dropped.
    if (argument == kHelpOption) return {CommandLineRequest::Kind::kHelp, kHelpText};
    if (argument == kVersionOption)
      return {CommandLineRequest::Kind::kVersion, std::string("cpfcnpj ") + CPFCNPJ_VERSION + "\n"};
    // No return here: a later --help or --version still decides.
    if (argument == kAlphanumericCnpjOption) request.alphanumeric_cnpj = true;
  }
  return request;
}

int WriteRequestedText(const std::string& text, std::FILE* out, std::FILE* err) {
  // Cleared so that a nonzero value below comes from these calls and not from earlier work.
  errno = 0;
  // With an item size of 1, fwrite returns a count of bytes; an empty text gives 0 == 0 and counts
  // as written.
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // A short text may only reach the stream's buffer in fwrite, so a full device can first show up
  // here.
  const bool flushed = std::fflush(out) == 0;
  if (written && flushed && !std::ferror(out)) return 0;
  // Saved before fprintf, which may change errno itself.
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
