// StoredFilePath on Windows: a file made with a known mixed-case name, looked
// up by other cases, its short name and paths that name no file.
#include <windows.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/widgets/stored_file_path.h"

namespace {

// Table-driven check that just the last part of a path is replaced by the name on disk, while the
// folders and separators before it come back as given. QTest runs initTestCase first, so the file
// exists when storedName_data asks Windows for its short path and when storedName looks the rows
// up. The file lives in folder_, whose destructor removes it with the test object.
constexpr char16_t kStored[] = u"MixedCase.Exe";

// The short 8.3 path Windows gives `path`, or an empty text.
QString ShortPathOf(const QString& path) {
  const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
  std::wstring buffer(MAX_PATH, L'\0');
  // On success the length leaves out the closing NUL; for a buffer too small it is the size
  // needed, NUL included, hence the >= below.
  const DWORD length = GetShortPathNameW(native.c_str(), buffer.data(), MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return QString();
  buffer.resize(length);
  return QDir::fromNativeSeparators(QString::fromStdWString(buffer));
}

}  // namespace

class StoredFilePathTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void storedName_data();
  void storedName();

 private:
  QTemporaryDir folder_;
};

void StoredFilePathTest::initTestCase() {
  QVERIFY(folder_.isValid());
  QFile file(folder_.filePath(QString::fromUtf16(kStored)));
  QVERIFY(file.open(QIODevice::WriteOnly));
}

void StoredFilePathTest::storedName_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("stored");
  const QString dir = folder_.path() + u'/';
  const QString name = QString::fromUtf16(kStored);
  QTest::newRow("upper case") << dir + "MIXEDCASE.EXE" << dir + name;
  QTest::newRow("lower case") << dir + "mixedcase.exe" << dir + name;
  QTest::newRow("as stored") << dir + name << dir + name;
  QTest::newRow("folders kept as given") << dir.toUpper() + "MIXEDCASE.EXE" << dir.toUpper() + name;
  const QString backslashed = QDir::toNativeSeparators(dir);
  QTest::newRow("backslashes") << backslashed + "mixedCASE.exe" << backslashed + name;
  const QString short_path = ShortPathOf(dir + name);
  // MixedCase has 9 letters, one over the 8 of a short name, so the two names must differ. A
  // volume that keeps no short names gives the long one back, and the row would then prove
  // nothing.
  QVERIFY2(!short_path.isEmpty() && !short_path.endsWith(name), qPrintable("no short name: " + short_path));
  // Windows shortens the folders too, and these are expected back still short.
  const QString short_folder = short_path.left(short_path.lastIndexOf(u'/') + 1);
  QTest::newRow("short name") << short_path << short_folder + name;
  QTest::newRow("no such file") << dir + "MISSING.EXE" << dir + "MISSING.EXE";
  // Both patterns would match the stored file in a directory search, so an unchanged path shows
  // they are not expanded.
  QTest::newRow("wildcard") << dir + "MIXED*.EXE" << dir + "MIXED*.EXE";
  QTest::newRow("one-letter wildcard") << dir + "MIXEDCAS?.EXE" << dir + "MIXEDCAS?.EXE";
  // Read as a C string this would end at the NUL and name the real file.
  const QString with_nul = dir + "MIXEDCASE.EXE" + QChar(0) + "x";
  QTest::newRow("NUL inside") << with_nul << with_nul;
  QTest::newRow("folder only") << dir << dir;
  QTest::newRow("empty") << QString() << QString();
}

void StoredFilePathTest::storedName() {
  QFETCH(QString, path);
  QFETCH(QString, stored);
  QCOMPARE(StoredFilePath(path), stored);
}

QTEST_APPLESS_MAIN(StoredFilePathTest)
#include "stored_file_path_test.moc"
