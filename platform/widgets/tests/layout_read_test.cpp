// A layout's values read on their own: the font a font object asks for, the
// palette role of a colour name, the document read from a file, and the
// message naming the place of each value that is not what it must be.
#include <QApplication>
#include <QFontDatabase>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include "platform/runtime/exceptions.h"
#include "platform/widgets/layout_read.h"

namespace {

// The value `json` stands for ("{...}", "[...]", "12", "\"text\"").
QJsonValue Value(const QString& json) {
  // The value is wrapped in an object so that a bare number or text parses too, then taken out
  // again. JSON that does not parse gives an empty document, and so an undefined value.
  return QJsonDocument::fromJson(QString("{\"v\": %1}").arg(json).toUtf8()).object().value("v");
}

// The message of the EReadError that `read` throws, or "" when it throws none.
QString ReadError(const std::function<void()>& read) {
  // Only EReadError is caught; an exception of another type leaves the helper and fails the test.
  try {
    read();
  } catch (const EReadError& error) {
    return QString::fromStdString(error.Message());
  }
  return QString();
}

// A family the font database has that is not the application's.
QString OtherFamily() {
  // Takes the first family that differs from the application's. The result is empty where there is
  // no other, which the caller has to check.
  for (const QString& family : QFontDatabase::families()) {
    if (family != QApplication::font().family()) return family;
  }
  return QString();
}

}  // namespace

// Each test runs once per row of the _data function of its name. The good values are compared with
// the font, role or object they give; the bad ones go through ReadError, which turns the exception
// into a text to compare.
class LayoutReadTest : public QObject {
  Q_OBJECT

 private slots:
  void font_data();
  void font();
  void fontFamily_data();
  void fontFamily();
  void colourRole_data();
  void colourRole();
  void badValueIsAReadError_data();
  void badValueIsAReadError();
  void document_data();
  void document();
};

void LayoutReadTest::font_data() {
  QTest::addColumn<QString>("json");
  // QFont gives -1 as the pixel size of a font whose size was set in points, so -1 shows that no
  // pixel size was set.
  QTest::addColumn<int>("pixels");          // -1: the base font's size kept
  QTest::addColumn<QList<bool>>("styles");  // bold, italic, underline, strike-out
  const QList<bool> plain{false, false, false, false};
  // The sign is dropped: -11 gives 11 pixels, just as 13 in the next row gives 13.
  QTest::newRow("negative height: the character height") << R"({"Height": -11})" << 11 << plain;
  QTest::newRow("positive height") << R"({"Height": 13})" << 13 << plain;
  QTest::newRow("zero height: the size kept") << R"({"Height": 0})" << -1 << plain;
  QTest::newRow("no styles") << R"({"Style": []})" << -1 << plain;
  QTest::newRow("bold and underline")
      << R"({"Style": ["fsBold", "fsUnderline"]})" << -1 << QList<bool>{true, false, true, false};
  QTest::newRow("italic and strike-out")
      << R"({"Style": ["fsItalic", "fsStrikeOut"]})" << -1 << QList<bool>{false, true, false, true};
  // Both properties are accepted, yet size, styles and families come out as the base font has
  // them.
  QTest::newRow("character set and colour: the desktop's")
      << R"({"Charset": "DEFAULT_CHARSET", "Color": "clWindowText"})" << -1 << plain;
}

void LayoutReadTest::font() {
  QFETCH(QString, json);
  QFETCH(int, pixels);
  QFETCH(QList<bool>, styles);
  QFont base;
  // A size in points, so that a pixel size set by FontOf can be told from one left alone.
  base.setPointSize(9);
  const QFont font = layout::FontOf("F.Font", Value(json), base);
  QCOMPARE(font.pixelSize(), pixels);
  // Setting a pixel size would turn the point size into -1, so 9 proves that the base size
  // survived.
  if (pixels < 0) QCOMPARE(font.pointSize(), 9);
  // The inner parentheses keep the commas of the braced list from being read as further macro
  // arguments.
  QCOMPARE((QList<bool>{font.bold(), font.italic(), font.underline(), font.strikeOut()}), styles);
  QCOMPARE(font.families(), base.families());
}

// The family first, the application's after it; a family the database lacks
// gives the application's alone.
void LayoutReadTest::fontFamily_data() {
  QTest::addColumn<QString>("family");
  QTest::addColumn<QStringList>("families");
  const QString app = QApplication::font().family();
  const QString other = OtherFamily();
  // Without a second family the first row would prove nothing, so the test fails here instead of
  // passing idly.
  QVERIFY(!other.isEmpty());
  QTest::newRow("a family the database has") << other << QStringList{other, app};
  QTest::newRow("a family it lacks") << "No Such Family 7f3a" << QStringList{app};
}

void LayoutReadTest::fontFamily() {
  QFETCH(QString, family);
  QFETCH(QStringList, families);
  const QFont font = layout::FontOf("F.Font", Value("{\"Name\": \"" + family + "\"}"), QFont());
  QCOMPARE(font.families(), families);
}

void LayoutReadTest::colourRole_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("role");
  QTest::newRow("button face") << "clBtnFace" << int(QPalette::Button);
  // The role is Base, the background of text entry fields, and not QPalette::Window, the general
  // background.
  QTest::newRow("window") << "clWindow" << int(QPalette::Base);
  QTest::newRow("window text") << "clWindowText" << int(QPalette::WindowText);
}

void LayoutReadTest::colourRole() {
  QFETCH(QString, name);
  QFETCH(int, role);
  QCOMPARE(int(layout::ColorRoleOf("F.Color", Value('"' + name + '"'))), role);
}

void LayoutReadTest::badValueIsAReadError_data() {
  // The key of the reader in the map of badValueIsAReadError; a new name here needs an entry
  // there, or at() throws.
  QTest::addColumn<QString>("reader");  // font, colour, int, strings
  QTest::addColumn<QString>("json");
  QTest::addColumn<QString>("message");
  QTest::newRow("font not an object") << "font"
                                      << "12"
                                      << "F.v: an object was expected";
  // The place grows with the depth: the font is at F.v, so its property is at F.v.Size.
  QTest::newRow("font property unknown") << "font"
                                         << R"({"Size": 8})"
                                         << "F.v.Size: no such property";
  QTest::newRow("font height not a number") << "font"
                                            << R"({"Height": "8"})"
                                            << "F.v.Height: a number was expected";
  QTest::newRow("font name not a text") << "font"
                                        << R"({"Name": 1})"
                                        << "F.v.Name: a text was expected";
  QTest::newRow("font character set not a text") << "font"
                                                 << R"({"Charset": 0})"
                                                 << "F.v.Charset: a text was expected";
  QTest::newRow("font styles not a list") << "font"
                                          << R"({"Style": "fsBold"})"
                                          << "F.v.Style: a list was expected";
  // A bad element is reported at the place of its list, without an index.
  QTest::newRow("font style not a text") << "font"
                                         << R"({"Style": [1]})"
                                         << "F.v.Style: a text was expected";
  // The valid fsBold comes first, so the reader must go on past it to find the unknown style.
  QTest::newRow("font style unknown") << "font"
                                      << R"({"Style": ["fsBold", "fsBlink"]})"
                                      << "F.v.Style: unknown style 'fsBlink'";
  QTest::newRow("colour unknown") << "colour"
                                  << R"("clRed")"
                                  << "F.v: unknown colour 'clRed'";
  QTest::newRow("colour not a text") << "colour"
                                     << "3"
                                     << "F.v: a text was expected";
  QTest::newRow("number not a number") << "int"
                                       << "true"
                                       << "F.v: a number was expected";
  QTest::newRow("texts not a list") << "strings"
                                    << R"("One")"
                                    << "F.v: a list was expected";
  QTest::newRow("texts with a number") << "strings"
                                       << R"(["One", 2])"
                                       << "F.v: a text was expected";
}

void LayoutReadTest::badValueIsAReadError() {
  QFETCH(QString, reader);
  QFETCH(QString, json);
  QFETCH(QString, message);
  const QJsonValue value = Value(json);
  // Guards against a typing error in a row's JSON: an undefined value is no number, text or list
  // either, and could raise the expected message for the wrong reason.
  QVERIFY(!value.isUndefined());
  const QString where = layout::Where("F", "v");
  // The results are dropped, as only the exception counts. A reader that accepts the value gives
  // an empty message, which matches no row.
  const std::map<QString, std::function<void()>> readers = {
      {"font", [&] { (void)layout::FontOf(where, value, QFont()); }},
      {"colour", [&] { (void)layout::ColorRoleOf(where, value); }},
      {"int", [&] { (void)layout::IntOf(where, value); }},
      {"strings", [&] { (void)layout::StringsOf(where, value); }},
  };
  QCOMPARE(ReadError(readers.at(reader)), message);
}

// The file's text, and the message its reading gives after the path ("" where
// it gives none).
void LayoutReadTest::document_data() {
  // Null and empty differ here: a null array skips the writing, while an empty one would make an
  // empty file.
  QTest::addColumn<QByteArray>("text");  // written to the file; null: no file
  QTest::addColumn<QString>("message");
  QTest::newRow("an object") << QByteArray(R"({"name": "F"})") << "";
  QTest::newRow("no file") << QByteArray() << ": cannot be read";
  // The wording and offset are those of Qt's JSON parser. The quote that opens "F" is at index 8,
  // where a colon was due, and the parser stands just past it, at 9.
  QTest::newRow("not JSON") << QByteArray(R"({"name" "F"})")
                            << ": missing name separator at offset 9";
  QTest::newRow("a list, not an object") << QByteArray("[1]") << ": an object was expected";
}

void LayoutReadTest::document() {
  QFETCH(QByteArray, text);
  QFETCH(QString, message);
  // A new directory for each row, so the row without a file cannot find one left by another row.
  QTemporaryDir dir;
  const QString path = dir.filePath("F.json");
  if (!text.isNull()) {
    // The file lives in this block only: its destructor closes it and writes out what is buffered
    // before ReadDocument opens the path.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(text), text.size());
  }
  // Declared outside the lambda so that the content can be checked after the call; it stays empty
  // when the reading throws.
  QJsonObject read;
  const QString thrown = ReadError([&] { read = layout::ReadDocument(path); });
  // The directory differs from run to run, so the path is put in front here and not in the rows.
  // An empty message stays empty, meaning that nothing was thrown.
  QCOMPARE(thrown, message.isEmpty() ? QString() : path + message);
  if (message.isEmpty()) QCOMPARE(read.value("name").toString(), QString("F"));
}

// This main creates a QApplication, which the application font and the font database queries need.
QTEST_MAIN(LayoutReadTest)
#include "layout_read_test.moc"
