/*
 * Shows a modal message box in the middle of the screen and gives the activation back afterwards.
 * The box is centred when it is shown, and again through OnceFrameKnown if a window manager frames
 * it, because the frame changes the size to be centred. ShowMessageBox blocks in exec() until the
 * box is closed.
 */
#include "platform/widgets/dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace {

// A child of the window it watches, so it goes with the window if no frame ever comes.
class FrameWatcher : public QObject {
 public:
  FrameWatcher(QWidget* window, std::function<void()> then)
      : QObject(window), window_(window), then_(std::move(then)) {
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (watched == window_ &&
        (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) &&
        window_->frameGeometry() != window_->geometry()) {
      // The filter comes off first because `then` may move the window, which would bring another
      // event here. deleteLater keeps the watcher alive until this call has returned.
      window_->removeEventFilter(this);
      auto then = std::move(then_);
      deleteLater();
      then();
    }
    return false;
  }

 private:
  QWidget* window_;
  std::function<void()> then_;
};

void CentreOnScreen(QWidget* window) {
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  // For a top-level window, move() places the frame's corner, not the client area's.
  window->move(frame.topLeft());
}

class MessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    CentreOnScreen(this);
  }
};

}  // namespace

void OnceFrameKnown(QWidget* window, std::function<void()> then) {
  new FrameWatcher(window, std::move(then));
}

void ShowMessageBox(const QString& text, const QString& caption, QMessageBox::Icon icon) {
  // Null when none of the application's windows is active; the box then has no parent.
  QPointer<QWidget> active = QApplication::activeWindow();
  MessageBox box(icon, caption, text, QMessageBox::NoButton, active);
  box.setTextFormat(Qt::PlainText);
  box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  QPushButton* ok = box.addButton(QMessageBox::Ok);
  // A style may give standard buttons an icon.
  ok->setIcon(QIcon());
  // Screen readers take the caption as the box's name.
  box.setAccessibleDescription(icon == QMessageBox::Critical ? QStringLiteral("Erro do programa")
                                                             : QStringLiteral("Mensagem do programa"));
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  OnceFrameKnown(&box, [&box] { CentreOnScreen(&box); });
  box.exec();
  // Qt's offscreen platform and a bare X server do not give the activation
  // back to the window that opened the box.
  if (active) active->activateWindow();
}
