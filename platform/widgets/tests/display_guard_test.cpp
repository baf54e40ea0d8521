// The display guard while a display is there: Qt's messages are held back
// until DisplayOpened(), then passed on to the handler that was installed
// before, which is the handler again from then on.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <iterator>
#include <string>
#include <vector>

#include "platform/widgets/display_guard.h"

namespace {

struct Message {
  QtMsgType type;
  std::string category;
  std::string text;
  bool operator==(const Message&) const = default;
};

std::vector<Message> recorded;

void Record(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  recorded.push_back({type, context.category ? context.category : "", text.toStdString()});
}

void Log(const Message& message) {
  QMessageLogger logger(nullptr, 0, nullptr, message.category.c_str());
  const char* text = message.text.c_str();
  switch (message.type) {
    case QtDebugMsg: logger.debug("%s", text); break;
    case QtInfoMsg: logger.info("%s", text); break;
    case QtWarningMsg: logger.warning("%s", text); break;
    default: logger.critical("%s", text); break;
  }
}

// A platform asked for on the command line, so that the guard does not end
// the test for want of a display.
void Guard() {
  static char name[] = "display_guard_tests";
  static char option[] = "-platform";
  static char platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
  static int argc = 3;
  GuardDisplay(argc, argv);
}

class DisplayGuardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    recorded.clear();
    qInstallMessageHandler(Record);
  }
  void TearDown() override { qInstallMessageHandler(nullptr); }
};

TEST_F(DisplayGuardTest, HeldMessagesArePassedOnWhenTheDisplayOpens) {
  const Message rows[] = {
      {QtDebugMsg, "qt.qpa.fonts", "a debug line"},
      {QtInfoMsg, "qt.qpa.xcb", "an info line"},
      {QtWarningMsg, "default", "a warning"},
      {QtCriticalMsg, "qt.qpa.plugin", "a critical line"},
  };
  Guard();
  for (const Message& row : rows) Log(row);
  EXPECT_TRUE(recorded.empty()) << "passed on before the display opened";
  DisplayOpened();
  ASSERT_EQ(std::size(rows), recorded.size());
  for (std::size_t i = 0; i < recorded.size(); ++i) {
    EXPECT_EQ(rows[i].type, recorded[i].type) << rows[i].text;
    EXPECT_EQ(rows[i].category, recorded[i].category) << rows[i].text;
    EXPECT_EQ(rows[i].text, recorded[i].text);
  }
}

TEST_F(DisplayGuardTest, PreviousHandlerIsBackOnceTheDisplayOpens) {
  Guard();
  DisplayOpened();
  const Message later{QtWarningMsg, "default", "after the display opened"};
  Log(later);
  EXPECT_EQ(std::vector<Message>{later}, recorded);
  EXPECT_EQ(&Record, qInstallMessageHandler(Record));
}

}  // namespace
