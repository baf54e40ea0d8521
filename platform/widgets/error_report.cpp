#include "platform/widgets/error_report.h"

#include <exception>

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
  } catch (const Exception& e) {
    ShowException(e.Message());
  } catch (const std::exception& e) {
    ShowException(e.what());
  } catch (...) {
    ShowException("Unknown error");
  }
}
