/*
 * Finds the first CR or LF and keeps what precedes it.
 */
#include "platform/widgets/first_line.h"

#include <algorithm>

QString FirstLine(const QString& text) {
  const auto line_break = std::find_if(text.cbegin(), text.cend(),
                                       [](QChar c) { return c == u'\r' || c == u'\n'; });
  // Without a line break the distance is the whole length; "123" CR LF gives 3.
  return text.left(line_break - text.cbegin());
}
