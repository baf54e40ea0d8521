// PlaceOnScreen: a window as asked where its frame fits on the screen's free
// area, else moved onto it, else made smaller, scroll bars showing the rest;
// and a frame in the screen's pixels taken to device-independent ones.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/widgets/window_place.h"

// How a QPoint, a QSize and a QMargins print when a row fails.
QT_BEGIN_NAMESPACE
void PrintTo(const QPoint& p, std::ostream* os) { *os << p.x() << ", " << p.y(); }
// gtest finds PrintTo by argument-dependent lookup, so these overloads must stay in the namespace
// of the Qt types, which the macros open where Qt is built with one.
void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << " x " << s.height(); }
void PrintTo(const QMargins& m, std::ostream* os) {
  *os << m.left() << ", " << m.top() << ", " << m.right() << ", " << m.bottom();
}
QT_END_NAMESPACE

namespace {

// The layout's window under X11: its outer frame asked at 192, 114 with a
// client area of 373 x 98; openbox's frame (1, 20, 1, 5).
constexpr QPoint kAt(192, 114);
const QSize kClient(373, 98);
// Left, top, right, bottom: with kClient the outer size is 375 x 123, from which the expected
// positions below follow.
const QMargins kFrame(1, 20, 1, 5);

struct Row {
  const char* tag;
  // The top left corner of the outer frame, not of the client area.
  QPoint at;
  // The size without the frame; the outer size is this plus the frame's sides.
  QSize client;
  QMargins frame;
  // The screen's free area, which need not start at 0, 0; a null rectangle stands for no screen.
  QRect available;
  WindowPlace want;
};

// Worked from the 375 x 123 outer size: on 1024 x 768 the last position that fits is 1024 - 375 =
// 649, 768 - 123 = 645. Below the panel the area ends at 30 + 200 = 230, so the top moves to 230 -
// 123 = 107. When the client must shrink, it gets the area less the frame: 1024 - 2 = 1022 by 768
// - 25 = 743. Each axis is settled apart: the frame 1000 high forces a height of 1, yet the width
// stays 373.
const Row kRows[] = {
    {"fits: as asked", kAt, kClient, kFrame, QRect(0, 0, 1024, 768), {kAt, kClient}},
    {"fits to the pixel at the right and bottom edges", QPoint(649, 645), kClient, kFrame,
     QRect(0, 0, 1024, 768), {QPoint(649, 645), kClient}},
    {"a pixel past the right edge: one to the left", QPoint(650, 114), kClient, kFrame,
     QRect(0, 0, 1024, 768), {QPoint(649, 114), kClient}},
    {"past the bottom of a work area below a panel", kAt, kClient, kFrame, QRect(0, 30, 1024, 200),
     {QPoint(192, 107), kClient}},
    {"left of and above the area: onto it", QPoint(-50, -20), kClient, kFrame,
     QRect(0, 0, 1024, 768), {QPoint(0, 0), kClient}},
    {"a second screen's area to the right", kAt, kClient, kFrame, QRect(1024, 0, 800, 600),
     {QPoint(1024, 114), kClient}},
    {"wider than the screen: at its left, the client narrower", kAt, QSize(932, 245), kFrame,
     QRect(0, 0, 800, 600), {QPoint(0, 114), QSize(798, 245)}},
    {"larger both ways: the client fills the area less the frame", kAt, QSize(3730, 980), kFrame,
     QRect(0, 0, 1024, 768), {QPoint(0, 0), QSize(1022, 743)}},
    {"no frame reported: the client alone fits", QPoint(651, 670), kClient, QMargins(),
     QRect(0, 0, 1024, 768), {QPoint(651, 670), kClient}},
    {"no frame reported, too large: the client is the area", kAt, QSize(2000, 2000), QMargins(),
     QRect(0, 0, 1024, 768), {QPoint(0, 0), QSize(1024, 768)}},
    {"negative frame sides count as none", QPoint(651, 670), kClient, QMargins(-8, -8, -8, -8),
     QRect(0, 0, 1024, 768), {QPoint(651, 670), kClient}},
    {"a frame larger than the area: a client of one pixel", kAt, kClient,
     QMargins(10, 500, 10, 500), QRect(0, 0, 1024, 768), {QPoint(192, 0), QSize(373, 1)}},
    {"an empty client asked stays one pixel at least", kAt, QSize(0, -5), kFrame,
     QRect(0, 0, 1024, 768), {kAt, QSize(1, 1)}},
    {"no screen: as asked", kAt, kClient, kFrame, QRect(), {kAt, kClient}},
};

TEST(PlaceOnScreen, Table) {
  // EXPECT_EQ does not stop the loop, so one run reports every failing row by its tag.
  for (const Row& row : kRows) {
    const WindowPlace got = PlaceOnScreen(row.at, row.client, row.frame, row.available);
    EXPECT_EQ(row.want.outer_position, got.outer_position) << row.tag;
    EXPECT_EQ(row.want.client, got.client) << row.tag;
  }
}

struct FrameRow {
  const char* tag;
  // Frame sides in the screen's pixels, to be divided by `ratio`.
  QMargins native;
  double ratio;
  QMargins want;
};

// The scale 1.5 row tells rounding up from rounding to nearest: 23 / 1.5 is 15.33 and must give
// 16. At 2.5, 50 / 2.5 is exactly 20 and must not gain a pixel.
const FrameRow kFrameRows[] = {
    {"scale 1", QMargins(1, 20, 1, 5), 1.0, QMargins(1, 20, 1, 5)},
    {"scale 2: halves, odd sides rounded up", QMargins(8, 31, 8, 8), 2.0, QMargins(4, 16, 4, 4)},
    {"scale 1.5", QMargins(4, 23, 4, 4), 1.5, QMargins(3, 16, 3, 3)},
    {"scale 2.5: whole pixels stay whole", QMargins(5, 50, 5, 5), 2.5, QMargins(2, 20, 2, 2)},
    {"no frame", QMargins(), 2.0, QMargins()},
    {"negative sides count as none", QMargins(-3, 10, -1, 2), 1.0, QMargins(0, 10, 0, 2)},
    {"a ratio of zero counts as 1", QMargins(4, 23, 4, 4), 0.0, QMargins(4, 23, 4, 4)},
};

TEST(FrameInDeviceIndependentPixels, Table) {
  for (const FrameRow& row : kFrameRows)
    EXPECT_EQ(row.want, FrameInDeviceIndependentPixels(row.native, row.ratio)) << row.tag;
}

}  // namespace

