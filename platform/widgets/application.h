#pragma once

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QString>

#include <new>
#include <string>

class TForm;

// The application object: the Qt application with the title taken from the
// program file, the icon it is given, Qt's texts in the desktop's language,
// the edit boxes' exit events and the drop of presses that ended during a
// message box. It makes the forms and runs the message loop.
//
// Without a display to open, it prints one line and ends the process with
// status 1, where Qt would abort with a core dump (display_guard.h). With no
// font to draw with, it says so in one line on stderr and goes on.
class TApplication : public QApplication {
  Q_OBJECT

 public:
  // `icon`: the application's icon, or a null image for none.
  TApplication(int& argc, char** argv, const QImage& icon = QImage());
  ~TApplication() override;

  [[nodiscard]] const QString& Title() const { return title_; }

  // A modal box captioned with the title: `text` (Windows-1252) unchanged,
  // no icon, one OK button that Enter and Esc press, centred on the screen
  // (message_box.h).
  // Returns once it has been closed; the window that was active before is
  // active again afterwards.
  void MessageBox(const std::string& text);

  // The default error report (error_report.h).
  void ShowException(const std::string& message);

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

  // Shows the main form, with the title as its icon text (icon_text.h),
  // runs the message loop until it is closed, and destroys the forms.
  // Returns the exit status, 0.
  int Run();

  // Catches what a handler outside Dispatch would let escape into Qt.
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  QString title_;
  QPointer<TForm> main_form_;
};

// The one application object, set while a TApplication exists.
extern TApplication* Application;
