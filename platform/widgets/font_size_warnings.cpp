/*
 * Puts a filter in front of Qt's current message handler, swallowing one warning by its prefix.
 */
#include "platform/widgets/font_size_warnings.h"

#include <QString>
#include <QtGlobal>

namespace {

constexpr char kNoSize[] = "QFont::setPointSizeF: Point size <= 0";

QtMessageHandler next_handler = nullptr;

void DropNoSize(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg && text.startsWith(QLatin1String(kNoSize))) return;
  if (next_handler) next_handler(type, context, text);
}

}  // namespace

// A second call would make DropNoSize its own next handler, recursing endlessly on forwarded
// messages.
void DropFontSizeWarnings() { next_handler = qInstallMessageHandler(DropNoSize); }
