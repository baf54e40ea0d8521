// The program icon's images, drawn at build time from its one 32 x 32
// drawing: one image for each side Windows and the desktop ask for, each
// filling its square as the drawing fills its own; and the setup wizard's
// pictures made from them.
#pragma once

#include <QImage>

namespace icon_images {

// The sides of the icon's images, smallest first: Windows' small and large
// icons at 100 % to 200 % scale, its extra large 256.
inline constexpr int kSides[] = {16, 20, 24, 32, 40, 48, 64, 256};
inline constexpr int kDrawingSide = 32;

// `image` twice as large by Scale2x (EPX): each pixel becomes a 2 x 2 block
// of its own colour, but for a corner that two of its neighbours of one
// colour enclose, which takes that colour, so that diagonal edges stay
// diagonal instead of turning into steps. Transparent pixels take part like
// any colour.
QImage Scale2x(const QImage& image);

// `image` (of even sides) at half its size: of each 2 x 2 block the pixel
// nearest the image's centre, so that outlines one pixel wide along the
// image's edges stay whole on all four sides.
QImage Halved(const QImage& image);

// `image` reduced to `side` x `side` by the area each output pixel covers:
// every source pixel counts by the fraction of it under the output pixel,
// colours weighted by their opacity. `image` is square and larger than
// `side`.
QImage Reduced(const QImage& image, int side);

// The icon's image of `side` pixels from the 32 x 32 `drawing` (ARGB32):
// 32 the drawing itself; 16 Halved; 64 and 256 Scale2x once and three
// times; 20, 24, 40 and 48 the 256 Reduced. A null image for a side not in
// kSides or a drawing of another size.
QImage IconImage(const QImage& drawing, int side);

// The setup wizard's pictures at `scale` (1 for 100 %, 2 for 200 %): the
// welcome and finish pages' side picture, 164 x 314 at 1, and the pages'
// header picture, 150 x 57 at 1. A null image for a scale other than 1 or 2.
QImage WizardSide(const QImage& drawing, int scale);
QImage WizardHeader(const QImage& drawing, int scale);

// Every image of the icon side by side, on a light and on a dark ground,
// the small ones also four times over pixel for pixel, each column headed by
// its side in digits of a small built-in font.
QImage ContactSheet(const QImage& drawing);

}  // namespace icon_images
