#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "app/entry_modes.h"

// What the command line asks of the program before any window exists.
struct CommandLineRequest {
  enum class Kind {
    kRunWindow,  // none of our options: the arguments go on to Qt and the window opens
    kHelp,       // --help: print the usage and end
    kVersion,    // --version: print "cpfcnpj <version>" and end
  };
  Kind kind = Kind::kRunWindow;
  std::string text;  // what to print on standard output; empty for kRunWindow
  // The mode the window is to take (entry_modes.h); only meant with
  // kRunWindow.
  const EntryMode* mode = &kNumericMode;
};

// Reads argv[1] .. argv[argc - 1]. The first argument that is exactly
// "--help" or "--version" decides; "--" ends the search, so what follows it
// is never taken as an option. An argument that is exactly a mode's option
// (kEntryModes), anywhere before that, chooses that mode; of several, the
// last. Every
// other argument, Qt's own options such as "-style fusion" included, is left
// for Qt, and an unknown one is no error. Arguments may hold any bytes;
// argc below 2 gives kRunWindow.
[[nodiscard]] CommandLineRequest ReadCommandLine(int argc, const char* const* argv);

// Writes `text` to `out` and flushes it. Returns 0 when every byte was
// written; otherwise writes one line, "cpfcnpj: write error: <reason>", to
// `err` and returns 1, as a closed or full standard output calls for.
[[nodiscard]] int WriteRequestedText(const std::string& text, std::FILE* out, std::FILE* err);

// For --help or --version, WriteRequestedText on stdout and stderr. Returns
// the exit status once the command line has been answered, or nothing when
// the window is to open.
[[nodiscard]] std::optional<int> AnswerCommandLine(const CommandLineRequest& request);
