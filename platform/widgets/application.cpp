#include "platform/widgets/application.h"

#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QList>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QTranslator>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "platform/runtime/exceptions.h"
#include "platform/runtime/text.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/cp1252_qstring.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/forms.h"

TApplication* Application = nullptr;

namespace {

constexpr int kMaxTitleLength = 255;

QtMessageHandler previous_handler = nullptr;
QByteArray program_name;
QList<std::tuple<QtMsgType, QByteArray, QString>> held_messages;

void DescribeNoDisplay(const char* why) {
  std::fprintf(stderr, "%s: %s\n", program_name.constData(), why);
  std::fflush(stderr);
}

void HoldWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray why = display.isEmpty()
                               ? QByteArray("the display cannot be opened, so the window cannot be shown")
                               : "the display " + display + " cannot be opened, so the window cannot be shown";
    DescribeNoDisplay(why.constData());
    std::_Exit(1);
  }
  held_messages.append({type, QByteArray(context.category ? context.category : ""), text});
}

// Runs before the Qt application is made. Holds back the platform's own
// messages while it is being made, and passes them on once that has worked.
int& GuardDisplay(int& argc, char** argv) {
  program_name = QFileInfo(QString::fromLocal8Bit(argc > 0 ? argv[0] : "")).fileName().toLocal8Bit();
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    DescribeNoDisplay("no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not set)");
    std::exit(1);
  }
  previous_handler = qInstallMessageHandler(HoldWhileStarting);
  return argc;
}

// Qt's own texts, such as an edit box's context menu and the standard
// buttons, in the desktop's language. English needs no translation.
void LoadPlatformTranslations(QCoreApplication* application) {
  const QLocale locale;
  if (locale.language() == QLocale::English || locale.language() == QLocale::C) return;
  auto* translator = new QTranslator(application);
  if (translator->load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
  else
    delete translator;
}

void Started() {
  qInstallMessageHandler(previous_handler);
  for (const auto& [type, category, text] : held_messages) {
    const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
    qt_message_output(type, context, text);
  }
  held_messages.clear();
}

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

TApplication::TApplication(int& argc, char** argv) : QApplication(GuardDisplay(argc, argv), argv) {
  Started();
  Application = this;
  LoadPlatformTranslations(this);
  title_ = ApplicationTitleFromPath(applicationFilePath());
  setWindowIcon(QIcon(QPixmap(kMainIcon)));
  connect(this, &QApplication::focusChanged, this, &TApplication::OnFocusChanged);
  installEventFilter(this);
}

TApplication::~TApplication() {
  delete main_form_.data();
  Application = nullptr;
}

void TApplication::MessageBox(const std::string& text) {
  ShowMessageBox(FromCp1252(text), title_, QMessageBox::NoIcon);
}

void TApplication::ShowException(const std::string& message) {
  ShowMessageBox(FromCp1252(ErrorReportText(message)), title_, QMessageBox::Critical);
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
