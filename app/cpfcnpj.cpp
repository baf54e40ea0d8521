#include <cstdio>

#include "app/Unit1.h"
#include "platform/runtime/exceptions.h"
#include "platform/widgets/application.h"
#include "platform/widgets/font_config.h"

int main(int argc, char** argv) {
  LoadFontConfiguration();
  TApplication application(argc, argv);
  try {
    application.CreateForm(Form1);
  } catch (const Exception& e) {
    std::fprintf(stderr, "cpfcnpj: the main window cannot be built: %s\n", e.what());
    application.ShowException(e.Message());
    return 1;
  }
  return application.Run();
}
