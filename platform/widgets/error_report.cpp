#include "platform/widgets/error_report.h"

#include <exception>
#include <new>

#include "platform/runtime/exceptions.h"
#include "platform/runtime/text.h"
#include "platform/widgets/application_title.h"
#include "platform/widgets/cp1252_qstring.h"
#include "platform/widgets/message_box.h"

void ShowException(const std::string& message) {
  ShowMessageBox(FromCp1252(ErrorReportText(message)), ApplicationTitle(), QMessageBox::Critical);
}

void HandleException() {
  try {
    throw;
  } catch (const EAbort&) {
  } catch (const std::bad_alloc&) {
    // An allocation that failed inside Qt's widgets leaves them in a state
    // no one can vouch for: the process ends, through the terminate handler
    // (shortage_ends.h on Linux: one line and status 1).
    std::terminate();
  } catch (const Exception& e) {
    ShowException(e.Message());
  } catch (const std::exception& e) {
    ShowException(e.what());
  } catch (...) {
    ShowException("Unknown error");
  }
}
