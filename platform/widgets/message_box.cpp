#include "platform/widgets/message_box.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include <cmath>

#include "platform/widgets/frame_watch.h"
#include "platform/widgets/native_frame.h"

namespace {

// The frame the window manager draws is counted in the screen's pixels, the
// window in Qt's, which are larger on a scaled screen.
void CentreOnScreen(QWidget* window) {
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QMargins native = NativeFrameMargins(window);
  const qreal ratio = window->devicePixelRatioF();
  auto logical = [ratio](int side) { return static_cast<int>(std::lround(side / ratio)); };
  const QMargins frame(logical(native.left()), logical(native.top()), logical(native.right()),
                       logical(native.bottom()));
  // Centred at the size the window takes once placed: Qt may still hold the
  // size the window was made with when the window manager's first report
  // comes, and the box's fixed size then wins over it.
  const QSize size =
      window->size().expandedTo(window->minimumSize()).boundedTo(window->maximumSize());
  QRect outer = QRect(QPoint(), size).marginsAdded(frame);
  outer.moveCenter(screen->availableGeometry().center());
  window->setGeometry(outer.marginsRemoved(frame));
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

void ShowMessageBox(const QString& text, const QString& caption, QMessageBox::Icon icon) {
  QPointer<QWidget> active = QApplication::activeWindow();
  MessageBox box(icon, caption, text, QMessageBox::NoButton, active);
  box.setTextFormat(Qt::PlainText);
  box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  QPushButton* ok = box.addButton(QMessageBox::Ok);
  ok->setIcon(QIcon());
  // Screen readers take the caption as the box's name.
  box.setAccessibleDescription(icon == QMessageBox::Critical
                                   ? QStringLiteral("Erro do programa")
                                   : QStringLiteral("Mensagem do programa"));
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  OnceFrameKnown(&box, [&box] { CentreOnScreen(&box); });
  OnNativeFrameChange(&box, [&box] { CentreOnScreen(&box); });
  box.exec();
  // Qt's offscreen platform and a bare X server do not give the activation
  // back to the window that opened the box.
  if (active) active->activateWindow();
}
