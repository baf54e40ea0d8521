#pragma once

#include <QString>

// The title the application takes from its program file: the name without
// its folder (everything up to the last "/"), cut at its first ".", every
// character after the first in lower case; at most 255 characters (never
// half of a surrogate pair). "/opt/x/DEMO.EXE" gives "Demo", "my.tool.exe"
// gives "my". Any text is accepted; an empty one gives an empty title.
[[nodiscard]] QString ApplicationTitleFromPath(const QString& path);

// The running program's title: ApplicationTitleFromPath of its file as the
// Qt application reports it, with the file's name as the file system stores
// it (StoredFilePath), whatever case the program was started by. Needs the
// Qt application to exist.
[[nodiscard]] QString ApplicationTitle();
