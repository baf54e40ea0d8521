#include "platform/widgets/stored_file_path.h"

#include <windows.h>

#include <QDir>

#include <algorithm>

// FindFirstFileW looks the name up as the file system matches names (any
// case, or the short 8.3 form) and reports the name its folder holds for
// the file. It is the call whose documented result is that name: one
// folder entry read, for the one part the caller needs; GetLongPathNameW
// is documented only to expand short names.
QString StoredFilePath(const QString& path) {
  const qsizetype name_start = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1;
  // "*" and "?" would be read as wildcards, and the call would end at a NUL.
  if (name_start == path.size() || path.contains(u'*') || path.contains(u'?') ||
      path.contains(QChar(0)))
    return path;
  const QString native = QDir::toNativeSeparators(path);
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(reinterpret_cast<const wchar_t*>(native.utf16()), &found);
  if (search == INVALID_HANDLE_VALUE) return path;
  FindClose(search);
  return path.left(name_start) + QString::fromWCharArray(found.cFileName);
}
