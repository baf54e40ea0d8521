#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <new>
#include <string>

class TForm;

// MAINICON, the application's icon as XPM data; the program defines it.
extern const char* const* const kMainIcon;

// The title the application takes from its program file: the name without
// its folder (everything up to the last "/"), cut at its first ".", every
// character after the first in lower case; at most 255 characters.
// "/opt/x/DEMO.EXE" gives "Demo", "my.tool.exe" gives "my".
[[nodiscard]] QString ApplicationTitleFromPath(const QString& path);

// The application object: owns the Qt application, the title, the icon
// MAINICON, the message boxes and the default error report, and raises the
// exit event of an edit box when the focus passes from it to another control
// of the same window.
//
// Without a display to open, it prints one line and ends the process with
// status 1, where Qt would abort with a core dump.
class TApplication : public QApplication {
  Q_OBJECT

 public:
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  [[nodiscard]] const QString& Title() const { return title_; }

  // A modal box captioned with the title: `text` (Windows-1252) unchanged,
  // no icon, one OK button that Enter and Esc press, centred on the screen.
  // Returns once it has been closed; the window that was active before is
  // active again afterwards.
  void MessageBox(const std::string& text);

  // The default error report: a modal box with the stop icon, the title as
  // caption, one OK and the message with a "." added by ErrorReportText.
  void ShowException(const std::string& message);

  // Reports the exception being handled; call it inside a catch block.
  // EAbort is ignored without a report.
  void HandleException();

  // Runs one event handler. Whatever it throws is handled here. Returns true
  // when the handler ended normally.
  bool Dispatch(const std::function<void()>& handler);

  // Builds a form of class T into `ref`, which holds the instance from
  // before its construction starts and is reset to null if construction
  // throws; the exception passes on. The first form made is the main form.
  template <class T>
  void CreateForm(T*& ref) {
    void* memory = ::operator new(sizeof(T));
    ref = static_cast<T*>(memory);
    try {
      new (memory) T();
    } catch (...) {
      ::operator delete(memory);
      ref = nullptr;
      throw;
    }
    if (!main_form_) main_form_ = ref;
  }

  // Shows the main form, runs the message loop until it is closed, and
  // destroys the forms. Returns the exit status, 0.
  int Run();

  bool notify(QObject* receiver, QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnFocusChanged(QWidget* old, QWidget* now);

  QString title_;
  QPointer<TForm> main_form_;
};

// The one application object, set while a TApplication exists.
extern TApplication* Application;
