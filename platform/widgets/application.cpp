#include "platform/widgets/application.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

#include <cstdio>

#include "platform/widgets/application_title.h"
#include "platform/widgets/colour_scheme.h"
#include "platform/widgets/cp1252_qstring.h"
#include "platform/widgets/display_guard.h"
#include "platform/widgets/error_report.h"
#include "platform/widgets/font_config.h"
#include "platform/widgets/font_size_warnings.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/icon_text.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/qt_translations.h"
#include "platform/widgets/stale_presses.h"

TApplication* Application = nullptr;

namespace {

// Runs before the Qt application is made: the display guard first, so that
// a program with no display to show its window on ends before it has loaded
// anything, then the font configuration, which Qt's font set-up then finds
// ready, and the style the desktop's colour scheme needs.
int& BeforeQt(int& argc, char** argv) {
  GuardDisplay(argc, argv);
  LoadFontConfiguration();
  FollowColourScheme();
  return argc;
}

// With no font at all Qt draws every text as boxes and says nothing; one line
// on stderr, in the words of the other start-up messages, says why. Qt's
// font list then still holds its generic names (Sans Serif, Serif,
// Monospace), but the font it picks for the application's has no family.
void SayIfNoFont() {
  if (!QFontInfo(QGuiApplication::font()).family().isEmpty()) return;
  std::fprintf(stderr,
               "%s: no font is installed where the font configuration looks, so every text is "
               "drawn as boxes\n",
               qPrintable(QCoreApplication::applicationName()));
  std::fflush(stderr);
  DropFontSizeWarnings();
}

}  // namespace

TApplication::TApplication(int& argc, char** argv, const QImage& icon)
    : QApplication(BeforeQt(argc, argv), argv) {
  DisplayOpened();
  Application = this;
  LoadQtTranslations(this);
  title_ = ApplicationTitle();
  if (!icon.isNull()) setWindowIcon(QIcon(QPixmap::fromImage(icon)));
  new StalePressFilter(this);
  SayIfNoFont();
}

TApplication::~TApplication() {
  delete main_form_.data();
  Application = nullptr;
}

void TApplication::MessageBox(const std::string& text) {
  ShowMessageBox(FromCp1252(text), title_, QMessageBox::NoIcon);
}

void TApplication::ShowException(const std::string& message) { ::ShowException(message); }

int TApplication::Run() {
  if (!main_form_) return 0;
  // The task bar's entry is the application's: it shows the title, not the
  // window's caption, where the desktop shows an icon text.
  SetIconText(main_form_, title_);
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
