/*
 * Swaps characters one for one, so the text's length never changes.
 */
#include "platform/widgets/one_line.h"

QString OneLine(QString text) {
  for (QChar& c : text) {
    if (c.category() == QChar::Other_Control) c = u'?';
  }
  return text;
}
