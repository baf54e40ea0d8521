/*
 * Answers --help and --version before the application object exists, so neither needs a window.
 * Otherwise it builds the form, gives it the mode asked for and runs the event loop, whose result
 * becomes the exit status.
 */
#include <QImage>

#include <cstdio>

#include "app/Unit1.h"
#include "app/command_line.h"
#include "app/main_icon.h"
#include "app/running_copy.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/standard_streams.h"
#include "platform/widgets/application.h"

int main(int argc, char** argv) {
  const CommandLineRequest request = ReadCommandLine(argc, argv);
  if (const std::optional<int> status = AnswerCommandLine(request)) return *status;
  MarkRunningCopy();
  OpenClosedStandardStreams();
  // The icon's pixels as they are linked in, not copied.
  const QImage icon(reinterpret_cast<const uchar*>(MAINICON), MAINICON_width, MAINICON_height,
                    QImage::Format_ARGB32);
  TApplication application(argc, argv, icon);
  try {
    application.CreateForm(Form1);
  } catch (const Exception& e) {
    std::fprintf(stderr, "cpfcnpj: the main window cannot be built: %s\n", e.what());
    application.ShowException(e.Message());
    return 1;
  }
  // Needs the form that CreateForm has put in Form1; the mode is a constant that outlives it.
  Form1->SetMode(*request.mode);
  return application.Run();
}
