// Run from a copy of the bundle, beside its qt.conf: the folder Qt takes
// its translations from (QLibraryInfo, which reads qt.conf) and whether
// Qt's Brazilian Portuguese translation loads from there. Prints the folder;
// exits 1 with a line on stderr when the translation does not load.
#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  std::printf("translations: %s\n", qPrintable(QDir::toNativeSeparators(folder)));
  QTranslator translator;
  if (!translator.load(QLocale(QStringLiteral("pt_BR")), QStringLiteral("qtbase"), QStringLiteral("_"), folder) ||
      translator.isEmpty()) {
    std::fprintf(stderr, "qt_paths_probe: qtbase_pt_BR.qm does not load from %s\n",
                 qPrintable(QDir::toNativeSeparators(folder)));
    return 1;
  }
  return 0;
}
