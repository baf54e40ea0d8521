#include "platform/widgets/stored_file_path.h"

// A name matches only the file stored under that very name.
QString StoredFilePath(const QString& path) { return path; }
