/*
 * Judges a colour scheme by comparing the luminance of each text with that of its ground; one pair
 * with lighter text is enough.
 */
#include "platform/widgets/colour_scheme.h"

#include <cmath>

namespace {

// WCAG 2's relative luminance of an sRGB colour, 0 (black) to 1 (white).
double RelativeLuminance(QRgb rgb) {
  auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

// The comparison is strict, so a text and ground of equal luminance do not count as dark.
bool LightOnDark(QRgb text, QRgb ground) {
  return RelativeLuminance(text) > RelativeLuminance(ground);
}

}  // namespace

bool PaintsWithSystemColours(const SystemColours& colours) {
  return colours.high_contrast || LightOnDark(colours.window_text, colours.window) ||
         LightOnDark(colours.face_text, colours.face);
}
