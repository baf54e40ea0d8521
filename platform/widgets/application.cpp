#include "platform/widgets/application.h"

#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QMouseEvent>

#include "platform/runtime/cp1252.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/text.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/forms.h"

TApplication* Application = nullptr;

namespace {

constexpr int kMaxTitleLength = 255;
constexpr char kMainIcon[] = ":/MAINICON";

}  // namespace

QString ApplicationTitleFromPath(const QString& path) {
  QString title = path.mid(path.lastIndexOf(u'/') + 1);
  const qsizetype dot = title.indexOf(u'.');
  if (dot >= 0) title.truncate(dot);
  if (title.size() > 1) title = title.left(1) + title.mid(1).toLower();
  if (title.size() > kMaxTitleLength) {
    title.truncate(kMaxTitleLength);
    if (title.back().isHighSurrogate()) title.chop(1);
  }
  return title;
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  Application = this;
  title_ = ApplicationTitleFromPath(applicationFilePath());
  setWindowIcon(QIcon(kMainIcon));
  connect(this, &QApplication::focusChanged, this, &TApplication::OnFocusChanged);
  installEventFilter(this);
}

TApplication::~TApplication() {
  delete main_form_.data();
  Application = nullptr;
}

void TApplication::MessageBox(const std::string& text) {
  ShowMessageBox(QString::fromStdU16String(DecodeCp1252(text)), title_, QMessageBox::NoIcon);
}

void TApplication::ShowException(const std::string& message) {
  ShowMessageBox(QString::fromStdU16String(DecodeCp1252(ErrorReportText(message))), title_,
                 QMessageBox::Critical);
}

void TApplication::HandleException() {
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

bool TApplication::Dispatch(const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (...) {
    HandleException();
    return false;
  }
}

int TApplication::Run() {
  if (!main_form_) return 0;
  main_form_->show();
  main_form_->activateWindow();
  exec();
  delete main_form_.data();
  return 0;
}

// Qt's widgets are not built to be unwound through: every handler runs
// inside Dispatch. This only catches what would otherwise end the program.
bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    HandleException();
    return false;
  }
}

// A click that moves the focus runs the exit event before Qt delivers the
// press; when that opens a message box, the button comes up while the box
// is open and the release never reaches the window. The press is over by
// the time it would be delivered: drop it, or the control it was aimed at
// would stay pressed.
bool TApplication::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
      !(mouseButtons() & static_cast<QMouseEvent*>(event)->button()))
    return true;
  return QApplication::eventFilter(watched, event);
}

// The exit event of an edit box: only when the focus passes to another
// control of the same window, which has it by now. A closing window, another
// application, a popup menu or a message box takes the focus elsewhere.
void TApplication::OnFocusChanged(QWidget* old, QWidget* now) {
  auto* edit = qobject_cast<TEdit*>(old);
  if (!edit || !edit->OnExit || !now || now->window() != edit->window()) return;
  if (auto* form = qobject_cast<TForm*>(edit->window()); form && form->Closing()) return;
  Dispatch([edit] { edit->OnExit(edit); });
}
