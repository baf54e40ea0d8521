// The display guard while a display is there: Qt's messages are held back
// until DisplayOpened(), then passed on to the handler that was installed
// before, which is the handler again from then on.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdlib>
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

TEST_F(DisplayGuardTest, LaterMessagesGoToThePreviousHandler) {
  Guard();
  DisplayOpened();
  const Message later{QtWarningMsg, "default", "after the display opened"};
  Log(later);
  EXPECT_EQ(std::vector<Message>{later}, recorded);
}

// Qt's messages of a shortage end the process with one line, before the
// display opens and after; a message like them that tells of no shortage
// goes on as any other.
TEST(DisplayGuardDeathTest, ShortageEndsTheProcess) {
  struct Row {
    const char* tag;
    bool opened;
    Message message;
    const char* line;  // a regular expression of stderr, empty: the process goes on
  };
  const Row rows[] = {
      {"a thread Qt cannot start, while starting", false,
       {QtWarningMsg, "default", "QThread::start: Thread creation error (Resource temporarily unavailable)"},
       "^display_guard_tests: Qt cannot start a thread \\(Resource temporarily unavailable\\)\n$"},
      {"a thread Qt cannot start, once running", true,
       {QtWarningMsg, "default", "QThread::start: Thread creation error (Resource temporarily unavailable)"},
       "^display_guard_tests: Qt cannot start a thread \\(Resource temporarily unavailable\\)\n$"},
      {"the X connection closed for want of memory", true,
       {QtWarningMsg, "default", "The X11 connection broke (error 3). Did the X11 server die?"},
       "^display_guard_tests: out of memory: the X connection was closed for want of memory\n$"},
      {"a library that cannot be mapped", false,
       {QtDebugMsg, "qt.core.plugin.loader", "/p/libqxcb.so: failed to map to memory: Cannot allocate memory"},
       "^display_guard_tests: out of memory: /p/libqxcb.so: failed to map to memory: Cannot allocate memory\n$"},
      {"the X server gone", true,
       {QtWarningMsg, "default", "The X11 connection broke (error 1). Did the X11 server die?"}, ""},
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Row& row : rows) {
    auto run = [&row] {
      qInstallMessageHandler(Record);
      Guard();
      if (row.opened) DisplayOpened();
      Log(row.message);
      qInstallMessageHandler(nullptr);
      std::exit(2);
    };
    if (*row.line)
      EXPECT_EXIT(run(), ::testing::ExitedWithCode(1), row.line) << row.tag;
    else
      EXPECT_EXIT(run(), ::testing::ExitedWithCode(2), "^$") << row.tag;
  }
}

}  // namespace
