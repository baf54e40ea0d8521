/*
 * Checks the reading of the command line and the writing of its answer without starting a process.
 * A table of argument lists goes through ReadCommandLine, followed by tests of the exact version
 * line and of the words the help must hold. WriteRequestedText is then given temporary files,
 * whose contents are read back, and streams that cannot be written, for which the error line and
 * the status are compared.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Kind = CommandLineRequest::Kind;

// A row that names no mode expects kNumericMode, so only the rows about the mode option need the
// fourth value.
struct ReadRow {
  const char* tag;
  std::vector<const char*> arguments;  // after the program name
  Kind want;
  const EntryMode* mode = &kNumericMode;
};

// The tag is printed when a row fails. For {"--", "--help"}, the loop in ReadCommandLine stops at
// the first argument, never sees the second and returns the request with its default kind,
// kRunWindow.
const ReadRow kReadRows[] = {
    {"no argument", {}, Kind::kRunWindow},
    {"--help", {"--help"}, Kind::kHelp},
    {"--version", {"--version"}, Kind::kVersion},
    {"the first of the two decides", {"--version", "--help"}, Kind::kVersion},
    {"the first of the two decides, the other way", {"--help", "--version"}, Kind::kHelp},
    {"after Qt's options", {"-style", "fusion", "--help"}, Kind::kHelp},
    {"before Qt's options", {"--version", "-platform", "xcb"}, Kind::kVersion},
    {"after an unknown argument", {"foo", "--version"}, Kind::kVersion},
    {"Qt's options alone", {"-style", "fusion", "-reverse"}, Kind::kRunWindow},
    {"an unknown argument", {"foo"}, Kind::kRunWindow},
    {"after --", {"--", "--help"}, Kind::kRunWindow},
    {"-- alone", {"--"}, Kind::kRunWindow},
    {"no abbreviation", {"--hel"}, Kind::kRunWindow},
    {"no longer word", {"--helpme"}, Kind::kRunWindow},
    {"no value", {"--version=1"}, Kind::kRunWindow},
    {"case counts", {"--HELP"}, Kind::kRunWindow},
    {"one dash is not ours", {"-help"}, Kind::kRunWindow},
    {"no short form", {"-h"}, Kind::kRunWindow},
    {"no space around", {" --help"}, Kind::kRunWindow},
    {"bytes past the option", {"--help\xff"}, Kind::kRunWindow},
    {"an empty argument first", {"", "--help"}, Kind::kHelp},
    {"a byte 0xff argument first", {"\xff\xfe", "--version"}, Kind::kVersion},
    {"the alphanumeric cnpj", {"--cnpj-alfanumerico"}, Kind::kRunWindow, &kAlphanumericCnpjMode},
    {"the alphanumeric cnpj among Qt's options", {"-style", "fusion", "--cnpj-alfanumerico", "-reverse"},
     Kind::kRunWindow, &kAlphanumericCnpjMode},
    {"the alphanumeric cnpj twice", {"--cnpj-alfanumerico", "--cnpj-alfanumerico"}, Kind::kRunWindow, &kAlphanumericCnpjMode},
    {"the alphanumeric cnpj after --", {"--", "--cnpj-alfanumerico"}, Kind::kRunWindow, &kNumericMode},
    {"the alphanumeric cnpj: no abbreviation", {"--cnpj-alfa"}, Kind::kRunWindow, &kNumericMode},
    {"the alphanumeric cnpj: no value", {"--cnpj-alfanumerico=1"}, Kind::kRunWindow, &kNumericMode},
    {"the alphanumeric cnpj: case counts", {"--CNPJ-ALFANUMERICO"}, Kind::kRunWindow, &kNumericMode},
    {"the alphanumeric cnpj: no accent", {"--cnpj-alfanumérico"}, Kind::kRunWindow, &kNumericMode},
    {"help still answered with the alphanumeric cnpj", {"--cnpj-alfanumerico", "--help"}, Kind::kHelp},
};

TEST(ReadCommandLine, Table) {
  for (const ReadRow& row : kReadRows) {
    std::vector<const char*> argv = {"cpfcnpj"};
    argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());
    // Counted before the null is added, so that argv[argc] is null, as it is for main.
    const int argc = static_cast<int>(argv.size());
    argv.push_back(nullptr);
    const CommandLineRequest got = ReadCommandLine(argc, argv.data());
    EXPECT_EQ(row.want, got.kind) << row.tag;
    // Text is expected exactly when there is something to print: an empty one for the window, a
    // filled one for help and version.
    EXPECT_EQ(row.want == Kind::kRunWindow, got.text.empty()) << row.tag;
    // The mode means nothing once help or version has been asked for, so it is compared for the
    // window alone.
    if (row.want == Kind::kRunWindow) {
      EXPECT_EQ(row.mode, got.mode) << row.tag;
    }
  }
}

TEST(ReadCommandLine, NoArgumentsAtAll) {
  // With argc 0 there is not even a program name; the loop starts at 1 and must not run.
  const char* argv[] = {nullptr};
  EXPECT_EQ(Kind::kRunWindow, ReadCommandLine(0, argv).kind);
}

TEST(ReadCommandLine, VersionIsProgramNameAndProjectVersion) {
  // The program name is a path here, to show that the printed name is fixed and not taken from
  // argv[0].
  const char* argv[] = {"/usr/bin/cpfcnpj", "--version", nullptr};
  EXPECT_EQ("cpfcnpj " CPFCNPJ_EXPECTED_VERSION "\n", ReadCommandLine(2, argv).text);
}

TEST(ReadCommandLine, HelpNamesOurOptionsAndQtsOwn) {
  const char* argv[] = {"cpfcnpj", "--help", nullptr};
  const std::string help = ReadCommandLine(2, argv).text;
  // A backward search from position 0 can match only at the very start, so 0 means that the help
  // begins with these words.
  EXPECT_EQ(0u, help.rfind("Uso: cpfcnpj", 0)) << help;
  // The alphanumeric CNPJ with the registry's rule that it follows.
  for (const char* word : {"  --help ", "  --version ", "  --cnpj-alfanumerico\n", "2.229/2024", "menos 48",
                           " -style ", "CPF", "CNPJ"})
    EXPECT_NE(std::string::npos, help.find(word)) << word << "\n" << help;
  EXPECT_EQ('\n', help.back());
}

// A stream whose reads give back what was written to it.
struct Capture {
  // The file is removed once closed. It can be null when none can be made, so a test asserts it
  // before use where it matters.
  std::FILE* file = std::tmpfile();
  ~Capture() { std::fclose(file); }
  std::string Text() const {
    // The stream was last used for writing; it must be flushed and moved before it can be read.
    std::fflush(file);
    std::rewind(file);
    std::string text;
    // An int, so that a byte 0xff stays distinct from EOF.
    for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
    return text;
  }
};

TEST(WriteRequestedText, WrittenTextAndStatusZero) {
  Capture out, err;
  ASSERT_NE(nullptr, out.file);
  ASSERT_NE(nullptr, err.file);
  const std::string text = "cpfcnpj 9.9.9\n";
  EXPECT_EQ(0, WriteRequestedText(text, out.file, err.file));
  EXPECT_EQ(text, out.Text());
  EXPECT_EQ("", err.Text());
}

// Standard output on a full device, or closed before the program started.
struct FailRow {
  const char* tag;
  // A function and not an open stream, because each write needs a fresh one: a stream's error flag
  // would carry over to the next text.
  std::FILE* (*open)();
  const char* reason;
};

std::FILE* OpenFullDevice() { return std::fopen("/dev/full", "w"); }

std::FILE* OpenClosedDescriptor() {
  // A copy of standard error's descriptor, so that closing it leaves standard error itself open.
  const int fd = dup(STDERR_FILENO);
  std::FILE* file = fd < 0 ? nullptr : fdopen(fd, "w");
  // Closes the descriptor beneath the stream. The FILE still looks usable, and the failure comes
  // only when its buffer is written out.
  if (file != nullptr) close(fd);
  return file;
}

const FailRow kFailRows[] = {
    {"full device", OpenFullDevice, "No space left on device"},
    {"closed descriptor", OpenClosedDescriptor, "Bad file descriptor"},
};

TEST(WriteRequestedText, UnwritableOutputGivesOneLineAndStatusOne) {
  for (const FailRow& row : kFailRows) {
    // The 10 bytes fit in the stream's buffer and fail at the flush; the 1048576 bytes outgrow it,
    // so fwrite itself fails. Both must give the same line and status.
    for (const std::string& text : {std::string("cpfcnpj 1\n"), std::string(1 << 20, 'x')}) {
      Capture err;  // first, so that it cannot take the closed descriptor's number
      std::FILE* out = row.open();
      ASSERT_NE(nullptr, out) << row.tag;
      EXPECT_EQ(1, WriteRequestedText(text, out, err.file)) << row.tag;
      std::fclose(out);
      // The whole of err is compared, so a second line or a missing line end fails as well.
      EXPECT_EQ(std::string("cpfcnpj: write error: ") + row.reason + "\n", err.Text())
          << row.tag << ", " << text.size() << " bytes";
    }
  }
}

}  // namespace
