// A window moved to a screen of another density keeps its client area in
// layout pixels. Before WM_DPICHANGED, Windows sends a per-monitor-aware
// window WM_GETDPISCALEDSIZE with the new DPI and takes the outer size the
// window answers for the rectangle WM_DPICHANGED suggests; the answer must
// be the client area scaled by the change of DPI with the frame at the new
// DPI around it (AdjustWindowRectExForDpi), not the outer size scaled,
// which would scale the frame with the client. Wine 8 has one DPI for all
// its screens and never sends the message: the test sends it to a form
// shown on Qt's windows platform, as Windows would.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <windows.h>

#include <cmath>

#include "platform/widgets/forms.h"

namespace {

const char kLayout[] = R"({
  "name": "Small", "class": "TDpiForm", "Left": 40, "Top": 30, "Width": 320, "Height": 140,
  "controls": [{"name": "Box", "class": "TEdit", "Left": 8, "Top": 8, "Width": 120, "Height": 21}]
})";

}  // namespace

class TDpiForm : public TForm {
  Q_OBJECT

 public:
  explicit TDpiForm(const QString& layout) { ReadLayout(layout); }
};

class DpiChangeTest : public QObject {
  Q_OBJECT

 private slots:
  void scaledSizeKeepsTheClientArea_data();
  void scaledSizeKeepsTheClientArea();
};

void DpiChangeTest::scaledSizeKeepsTheClientArea_data() {
  QTest::addColumn<int>("dpi");
  for (int dpi : {96, 120, 144, 168, 192, 240, 480})
    QTest::newRow(qPrintable(QString::number(dpi))) << dpi;
}

void DpiChangeTest::scaledSizeKeepsTheClientArea() {
  QFETCH(int, dpi);
  QTemporaryDir dir;
  QFile file(dir.filePath("Small.json"));
  QVERIFY(file.open(QIODevice::WriteOnly) && file.write(kLayout) > 0);
  file.close();
  TDpiForm form(file.fileName());
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  const auto hwnd = reinterpret_cast<HWND>(form.winId());
  const UINT now = GetDpiForWindow(hwnd);
  RECT client{};
  GetClientRect(hwnd, &client);

  RECT frame{};
  QVERIFY(AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)),
                                   FALSE, static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)),
                                   static_cast<UINT>(dpi)));
  const double change = double(dpi) / now;
  const int want_width = int(std::lround(client.right * change)) + frame.right - frame.left;
  const int want_height = int(std::lround(client.bottom * change)) + frame.bottom - frame.top;

  RECT outer{};
  GetWindowRect(hwnd, &outer);
  SIZE size{outer.right - outer.left, outer.bottom - outer.top};
  const LRESULT answered = SendMessageW(hwnd, WM_GETDPISCALEDSIZE, static_cast<WPARAM>(dpi),
                                        reinterpret_cast<LPARAM>(&size));
  QVERIFY2(answered, "the window left WM_GETDPISCALEDSIZE to the system's linear scaling");
  QVERIFY2(std::abs(size.cx - want_width) <= 1 && std::abs(size.cy - want_height) <= 1,
           qPrintable(QString("answered %1 x %2 for a client of %3 x %4 at %5 DPI, want %6 x %7")
                          .arg(size.cx)
                          .arg(size.cy)
                          .arg(client.right)
                          .arg(client.bottom)
                          .arg(now)
                          .arg(want_width)
                          .arg(want_height)));
}

QTEST_MAIN(DpiChangeTest)
#include "dpi_change_test.moc"
