#include "platform/widgets/application_title.h"

#include <QCoreApplication>

#include "platform/widgets/stored_file_path.h"

namespace {

// What the title reads back as: the text of a window, at most 255 characters.
constexpr int kMaxTitleLength = 255;

}  // namespace

QString ApplicationTitleFromPath(const QString& path) {
  QString title = path.mid(path.lastIndexOf(u'/') + 1);
  const qsizetype dot = title.indexOf(u'.');
  if (dot >= 0) title.truncate(dot);
  if (title.size() > 1) title = title.left(1) + title.mid(1).toLower();
  if (title.size() > kMaxTitleLength) {
    title.truncate(kMaxTitleLength);
    if (title.back().isHighSurrogate()) title.chop(1);
  }
  return title;
}

QString ApplicationTitle() {
  return ApplicationTitleFromPath(StoredFilePath(QCoreApplication::applicationFilePath()));
}
