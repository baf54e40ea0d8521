#pragma once

#include <QString>

// `text` with every control character (Unicode's category Cc: U+0000 to
// U+001F, U+007F to U+009F, line breaks and tabs included) as '?', so that
// a name or a message quoted in a line of the program's stays one line.
// Every other character is kept as it is; any text is accepted.
[[nodiscard]] QString OneLine(QString text);
