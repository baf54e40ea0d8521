#pragma once

#include <QString>

// `path` with its last part (after the last "/", or "\" on Windows) written
// as the file system stores that file's name. On Windows, where a name
// matches a file in any case and by its short 8.3 form, that is the name the
// file's folder holds ("C:/X/CPFCNPJ.EXE" gives "C:/X/cpfcnpj.exe" for a file
// stored as "cpfcnpj.exe"); the folders stay as given. Elsewhere a name
// matches only itself, and `path` comes back as it is. Any text is accepted:
// where no file answers to the path (none there, an empty name, a wildcard
// or a NUL in it), `path` comes back as it is.
[[nodiscard]] QString StoredFilePath(const QString& path);
