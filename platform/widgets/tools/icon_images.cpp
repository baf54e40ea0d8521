#include "platform/widgets/tools/icon_images.h"

#include <QString>

#include <algorithm>
#include <cstdint>

namespace icon_images {
namespace {

constexpr QRgb kNavy = 0xff000080, kSilver = 0xffc0c0c0, kWhite = 0xffffffff;

// A pixel's colour, every fully transparent pixel the same.
QRgb Pixel(const QImage& image, int x, int y) {
  const QRgb pixel = image.pixel(x, y);
  return qAlpha(pixel) == 0 ? 0 : pixel;
}

// A pixel or, outside the image, the nearest one on its edge.
QRgb Clamped(const QImage& image, int x, int y) {
  return Pixel(image, std::clamp(x, 0, image.width() - 1), std::clamp(y, 0, image.height() - 1));
}

// The drawing at `side` pixels as IconImage draws it, for any side from 16
// to 256 and for 32 times any power of two (the wizard's pictures take 96
// and 128); a null image for other sides.
QImage Drawn(const QImage& drawing, int side) {
  if (side == kDrawingSide / 2) return Halved(drawing);
  QImage image = drawing;
  while (image.width() < side) image = Scale2x(image);
  if (image.width() == side) return image;
  if (side < kDrawingSide / 2 || side > 256) return {};
  while (image.width() < 256) image = Scale2x(image);
  return Reduced(image, side);
}

// `image` copied onto `target` with its top left corner at `left`, `top`,
// blended by its opacity.
void Put(QImage* target, const QImage& image, int left, int top) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb over = image.pixel(x, y), under = target->pixel(left + x, top + y);
      const int a = qAlpha(over);
      const auto mix = [a](int o, int u) { return (o * a + u * (255 - a) + 127) / 255; };
      target->setPixel(left + x, top + y,
                       qRgb(mix(qRed(over), qRed(under)), mix(qGreen(over), qGreen(under)),
                            mix(qBlue(over), qBlue(under))));
    }
  }
}

// `image` with each pixel as a square of `factor` x `factor` pixels.
QImage Enlarged(const QImage& image, int factor) {
  QImage out(image.size() * factor, QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) out.setPixel(x, y, image.pixel(x / factor, y / factor));
  return out;
}

void Fill(QImage* image, QRect rect, QRgb colour) {
  rect &= image->rect();
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) image->setPixel(x, y, colour);
}

// Digits of three by five pixels, a row of three bits each, top row first.
constexpr std::uint16_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};
constexpr int kDigitScale = 2;

// `number` in those digits, each pixel `kDigitScale` wide, centred on
// `centre`, with its top at `top`.
void PutNumber(QImage* image, int number, int centre, int top, QRgb colour) {
  const QString text = QString::number(number);
  const int advance = 4 * kDigitScale;
  int left = centre - (int(text.size()) * advance - kDigitScale) / 2;
  for (QChar digit : text) {
    const auto& rows = kDigits[digit.unicode() - '0'];
    for (int row = 0; row < 5; ++row)
      for (int column = 0; column < 3; ++column)
        if (rows[row] & (4 >> column))
          Fill(
              image,
              QRect(left + column * kDigitScale, top + row * kDigitScale, kDigitScale, kDigitScale),
              colour);
    left += advance;
  }
}

}  // namespace

QImage Scale2x(const QImage& image) {
  QImage out(image.size() * 2, QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb e = Pixel(image, x, y);
      const QRgb b = Clamped(image, x, y - 1), d = Clamped(image, x - 1, y);
      const QRgb f = Clamped(image, x + 1, y), h = Clamped(image, x, y + 1);
      const bool corners = b != h && d != f;
      out.setPixel(2 * x, 2 * y, corners && d == b ? d : e);
      out.setPixel(2 * x + 1, 2 * y, corners && b == f ? f : e);
      out.setPixel(2 * x, 2 * y + 1, corners && d == h ? d : e);
      out.setPixel(2 * x + 1, 2 * y + 1, corners && h == f ? f : e);
    }
  }
  return out;
}

QImage Halved(const QImage& image) {
  QImage out(image.size() / 2, QImage::Format_ARGB32);
  const auto inner = [](int at, int half) { return at < half / 2 ? 2 * at + 1 : 2 * at; };
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x)
      out.setPixel(x, y, Pixel(image, inner(x, out.width()), inner(y, out.height())));
  return out;
}

QImage Reduced(const QImage& image, int side) {
  // In units of 1 / (source side * side) of a pixel, source pixel s spans
  // [s * side, (s + 1) * side) and output pixel o spans [o * n, (o + 1) * n),
  // so that each overlap is a whole number.
  const std::int64_t n = image.width();
  const auto overlap = [n, side](std::int64_t s, std::int64_t o) {
    return std::max<std::int64_t>(
        0, std::min((s + 1) * side, (o + 1) * n) - std::max(s * side, o * n));
  };
  QImage out(side, side, QImage::Format_ARGB32);
  for (int oy = 0; oy < side; ++oy) {
    for (int ox = 0; ox < side; ++ox) {
      std::int64_t alpha = 0, red = 0, green = 0, blue = 0;
      for (std::int64_t sy = oy * n / side; sy < n && sy * side < (oy + 1) * n; ++sy) {
        for (std::int64_t sx = ox * n / side; sx < n && sx * side < (ox + 1) * n; ++sx) {
          const QRgb pixel = image.pixel(int(sx), int(sy));
          const std::int64_t weight = overlap(sx, ox) * overlap(sy, oy) * qAlpha(pixel);
          alpha += weight;
          red += weight * qRed(pixel);
          green += weight * qGreen(pixel);
          blue += weight * qBlue(pixel);
        }
      }
      const std::int64_t area = n * n * 255;  // the weight of an output pixel all opaque
      if (alpha == 0) {
        out.setPixel(ox, oy, 0);
        continue;
      }
      const auto colour = [alpha](std::int64_t sum) { return int((sum + alpha / 2) / alpha); };
      out.setPixel(
          ox, oy,
          qRgba(colour(red), colour(green), colour(blue), int((alpha * 255 + area / 2) / area)));
    }
  }
  return out;
}

QImage IconImage(const QImage& drawing, int side) {
  if (drawing.size() != QSize(kDrawingSide, kDrawingSide) ||
      std::find(std::begin(kSides), std::end(kSides), side) == std::end(kSides))
    return {};
  return Drawn(drawing.convertToFormat(QImage::Format_ARGB32), side);
}

// The side picture: a ground from a dark to a lighter blue, neither of
// them a colour of the icon, a row at a time in 100 % rows so that the
// 200 % picture is the 100 % one's ground twice over, and the icon at 64
// (128 at 200 %) on a white tile near the top.
QImage WizardSide(const QImage& drawing, int scale) {
  if (scale != 1 && scale != 2) return {};
  constexpr int kWidth = 164, kHeight = 314, kIcon = 64, kTile = 80, kTileTop = 32;
  constexpr QRgb kTop = qRgb(0x10, 0x20, 0x70), kBottom = qRgb(0x40, 0x70, 0xd0);
  QImage out(kWidth * scale, kHeight * scale, QImage::Format_RGB32);
  for (int row = 0; row < kHeight; ++row) {
    const auto mix = [row](int top, int bottom) {
      return top + (bottom - top) * row / (kHeight - 1);
    };
    Fill(&out, QRect(0, row * scale, out.width(), scale),
         qRgb(mix(qRed(kTop), qRed(kBottom)), mix(qGreen(kTop), qGreen(kBottom)),
              mix(qBlue(kTop), qBlue(kBottom))));
  }
  const int tile_left = (kWidth - kTile) / 2;
  Fill(&out, QRect(tile_left * scale, kTileTop * scale, kTile * scale, kTile * scale), kSilver);
  Fill(&out,
       QRect((tile_left + 1) * scale, (kTileTop + 1) * scale, (kTile - 2) * scale,
             (kTile - 2) * scale),
       kWhite);
  const int inset = (kTile - kIcon) / 2;
  Put(&out, Drawn(drawing.convertToFormat(QImage::Format_ARGB32), kIcon * scale),
      (tile_left + inset) * scale, (kTileTop + inset) * scale);
  return out;
}

// The header picture: white, as the header is, with the icon at 48 (96 at
// 200 %) at its right end, centred in its height.
QImage WizardHeader(const QImage& drawing, int scale) {
  if (scale != 1 && scale != 2) return {};
  constexpr int kWidth = 150, kHeight = 57, kIcon = 48, kRight = 6;
  QImage out(kWidth * scale, kHeight * scale, QImage::Format_RGB32);
  out.fill(kWhite);
  const int top = (kHeight * scale - kIcon * scale) / 2;
  Put(&out, Drawn(drawing.convertToFormat(QImage::Format_ARGB32), kIcon * scale),
      (kWidth - kRight - kIcon) * scale, top);
  return out;
}

QImage ContactSheet(const QImage& drawing) {
  constexpr int kGap = 8, kFactor = 4, kLargest = 256, kLabel = 5 * kDigitScale;
  constexpr QRgb kLight = 0xffffffff, kDark = 0xff202020, kCheckA = 0xffd8d8d8,
                 kCheckB = 0xfff4f4f4;
  const auto column_width = [](int side) {
    return side * kFactor <= kLargest ? side * kFactor : side;
  };
  int width = kGap;
  for (int side : kSides) width += column_width(side) + kGap;
  const int light_top = kGap + kLabel + kGap, dark_top = light_top + kLargest + kGap,
            enlarged_top = dark_top + kLargest + kGap;
  QImage out(width, enlarged_top + kLargest + kGap, QImage::Format_RGB32);
  out.fill(kLight);
  Fill(&out, QRect(0, dark_top - kGap / 2, width, kLargest + kGap), kDark);
  // A checkerboard under the enlarged images, so that what is transparent
  // shows as such.
  for (int y = enlarged_top; y < enlarged_top + kLargest; ++y)
    for (int x = 0; x < width; ++x) out.setPixel(x, y, ((x / 8 + y / 8) % 2) ? kCheckA : kCheckB);
  int left = kGap;
  for (int side : kSides) {
    const QImage image = IconImage(drawing, side);
    const int centre = left + column_width(side) / 2;
    PutNumber(&out, side, centre, kGap, kNavy);
    Put(&out, image, centre - side / 2, light_top);
    Put(&out, image, centre - side / 2, dark_top);
    const QImage enlarged = side * kFactor <= kLargest ? Enlarged(image, kFactor) : image;
    Put(&out, enlarged, centre - enlarged.width() / 2, enlarged_top);
    left += column_width(side) + kGap;
  }
  return out;
}

}  // namespace icon_images
