/*
 * Loads Qt's own "qtbase" catalogue for the default locale and installs it only if loading
 * succeeds.
 */
#include "platform/widgets/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void LoadQtTranslations(QCoreApplication* application) {
  const QLocale locale;
  if (locale.language() == QLocale::English || locale.language() == QLocale::C) return;
  // The parent frees an installed translator; one that failed to load is deleted at once.
  auto* translator = new QTranslator(application);
  if (translator->load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
  else
    delete translator;
}
