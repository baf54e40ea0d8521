// The message box: one OK button, the default and the escape, without an
// icon; a title bar with a close button and nothing else; centred on the
// screen when it is shown, with the frame the window manager draws, also
// over a window elsewhere and on a screen that Qt scales (QT_SCALE_FACTOR,
// where the frame is counted in the screen's pixels and the box in Qt's);
// the window active before is active again after it. Runs offscreen and on
// a real X server with openbox (on_desktop.py), where the frame is real.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <optional>

#include "platform/widgets/message_box.h"
#include "platform/widgets/tests/wait_limit.h"
#include "platform/widgets/tests/x11_reads.h"

namespace {

// How far from the screen's centre the box's own area may be when it first
// shows, before the window manager's frame is known: half a frame.
constexpr int kFirstSightSlack = 40;

// The box with its frame, in the screen's pixels: the X server's own
// account where there is one, else Qt's frame geometry scaled.
QRect OuterInScreenPixels(QWidget* box) {
  if (std::optional<QRect> outer = x11_reads::OuterRect(box)) return *outer;
  const qreal ratio = box->devicePixelRatioF();
  const QRect frame = box->frameGeometry();
  return QRect((QPointF(frame.topLeft()) * ratio).toPoint(), (QSizeF(frame.size()) * ratio).toSize());
}

QRect ScreenInScreenPixels(QWidget* box) {
  const qreal ratio = box->devicePixelRatioF();
  const QRect area = box->screen()->availableGeometry();
  return QRect((QPointF(area.topLeft()) * ratio).toPoint(), (QSizeF(area.size()) * ratio).toSize());
}

// Whether `outer` is centred in `screen`, to a pixel either way (an odd
// frame or box on a scaled screen leaves half a pixel to round).
bool Centred(const QRect& outer, const QRect& screen) {
  const QPoint off = outer.center() - screen.center();
  return std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1;
}

// Runs ShowMessageBox and `inspect` on the open box once it is centred (or
// after WaitLimitMs(), when it never is), then presses its OK button. `first`
// gets the box's geometry when it was first seen shown.
void WithBox(const std::function<void(QMessageBox*, bool centred)>& inspect, QWidget* before = nullptr,
             QRect* first = nullptr) {
  auto* timer = new QTimer;
  QElapsedTimer since;
  QObject::connect(timer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    if (!since.isValid()) {
      since.start();
      if (first) *first = box->geometry();
    }
    const bool framed = !x11_reads::Connection() || box->frameGeometry() != box->geometry();
    const bool centred = framed && Centred(OuterInScreenPixels(box), ScreenInScreenPixels(box));
    if (!centred && since.elapsed() < WaitLimitMs()) return;
    timer->stop();
    inspect(box, centred);
    box->defaultButton()->click();
  });
  timer->start(10);
  ShowMessageBox(QStringLiteral("O Nº do CPF/CNPJ não é válido <b>"), QStringLiteral("Caption"),
                 QMessageBox::NoIcon);
  delete timer;
  if (before) QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), before, WaitLimitMs());
}

}  // namespace

class MessageBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void centredOnTheScreen_data();
  void centredOnTheScreen();
  void buttonAndTitleBar();
};

void MessageBoxTest::centredOnTheScreen_data() {
  QTest::addColumn<bool>("window_before");
  QTest::newRow("no window open") << false;
  // Qt would centre a box over the window that opened it.
  QTest::newRow("over a window at the screen's corner") << true;
}

void MessageBoxTest::centredOnTheScreen() {
  QFETCH(bool, window_before);
  std::optional<QWidget> window;
  if (window_before) {
    window.emplace();
    window->setWindowTitle(QStringLiteral("before"));
    window->setGeometry(QRect(QApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(20, 40),
                              QSize(200, 120)));
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&*window, WaitLimitMs()));
  }
  QRect outer, screen, first;
  bool was_centred = false;
  WithBox(
      [&](QMessageBox* box, bool centred) {
        was_centred = centred;
        outer = OuterInScreenPixels(box);
        screen = ScreenInScreenPixels(box);
      },
      window ? &*window : nullptr, &first);
  const QPoint off = first.center() - QApplication::primaryScreen()->availableGeometry().center();
  QVERIFY2(std::abs(off.x()) <= kFirstSightSlack && std::abs(off.y()) <= kFirstSightSlack,
           qPrintable(QStringLiteral("first shown %1, %2 off the centre").arg(off.x()).arg(off.y())));
  QVERIFY2(was_centred, qPrintable(QStringLiteral("the box with its frame at %1,%2 %3x%4 on a screen of %5x%6")
                                       .arg(outer.x()).arg(outer.y()).arg(outer.width()).arg(outer.height())
                                       .arg(screen.width()).arg(screen.height())));
}

void MessageBoxTest::buttonAndTitleBar() {
  WithBox([](QMessageBox* box, bool) {
    QCOMPARE(box->windowTitle(), QStringLiteral("Caption"));
    QCOMPARE(box->text(), QStringLiteral("O Nº do CPF/CNPJ não é válido <b>"));
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->icon(), QMessageBox::NoIcon);
    const QList<QAbstractButton*> buttons = box->buttons();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons[0]->text(), QStringLiteral("OK"));
    QVERIFY(buttons[0]->icon().isNull());
    QCOMPARE(box->defaultButton(), buttons[0]);
    QCOMPARE(box->escapeButton(), buttons[0]);
    const Qt::WindowFlags flags = box->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
  });
}

QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
