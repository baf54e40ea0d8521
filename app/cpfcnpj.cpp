#include <cstdio>

#include "app/Unit1.h"
#include "app/command_line.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/standard_streams.h"
#include "platform/widgets/application.h"

namespace {
// The program's icon, linked in as data so that no image loader runs at
// start-up.
#include "app/MAINICON.xpm"
}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> status = AnswerCommandLine(argc, argv)) return *status;
  OpenClosedStandardStreams();
  TApplication application(argc, argv, MAINICON);
  try {
    application.CreateForm(Form1);
  } catch (const Exception& e) {
    std::fprintf(stderr, "cpfcnpj: the main window cannot be built: %s\n", e.what());
    application.ShowException(e.Message());
    return 1;
  }
  return application.Run();
}
