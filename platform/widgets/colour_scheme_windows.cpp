/*
 * Reads the system's colours and contrast setting, and passes the choice of style to Qt through an
 * environment variable, which Qt reads as the application is made.
 */
#include <windows.h>

#include <QByteArray>
#include <QtGlobal>

#include "platform/widgets/colour_scheme.h"

namespace {

// GetSysColor gives 0x00BBGGRR.
QRgb SystemColour(int index) {
  const COLORREF c = GetSysColor(index);
  return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

bool HighContrastOn() {
  HIGHCONTRASTW high_contrast = {};
  // Windows requires the structure's size to be filled in before the call.
  high_contrast.cbSize = sizeof high_contrast;
  // A failed query counts as high contrast off.
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof high_contrast, &high_contrast, 0) &&
         (high_contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

}  // namespace

void FollowColourScheme() {
  const SystemColours colours{HighContrastOn(), SystemColour(COLOR_WINDOW),
                              SystemColour(COLOR_WINDOWTEXT), SystemColour(COLOR_BTNFACE),
                              SystemColour(COLOR_BTNTEXT)};
  if (!PaintsWithSystemColours(colours) || qEnvironmentVariableIsSet("QT_STYLE_OVERRIDE")) return;
  qputenv("QT_STYLE_OVERRIDE", QByteArrayLiteral("windows"));
}
