#pragma once

#include <QString>

#include <cstdint>

// PreloadStyleImages(): puts the images that the application's style draws
// the window's controls with (Qt's Fusion style: the frame of a group box)
// into Qt's pixmap cache, under the key that QPixmap::load looks for first.
// The pixels are those of Qt's own image, read at build time
// (tools/image_data.cpp); when the Qt the program runs on has another image
// (another size or time of last change), the image is read from Qt with the
// built-in PNG decoder instead. Without it, the first image the style loads
// makes Qt's image reader load every image-format plugin (and the libraries
// they need) only to ask each whether it reads a PNG, which none does: time
// and memory, and no pixel differs.
//
// Call it once the Qt application exists, before the style first draws a
// group box (TRadioGroup does, before it is first drawn). For another
// style it does nothing, and Qt loads the image itself as before. Throws
// nothing.
void PreloadStyleImages();

// An image as ready pixels, and the image file or Qt resource they were
// read from, as it was then.
struct ReadyPixels {
  const std::uint32_t* argb;  // width * height ARGB words, row after row
  int width;
  int height;
  std::int64_t source_size;  // bytes
  std::int64_t source_time;  // time of last change, seconds since 1970
};

// Caches `pixels` as the pixmap QPixmap::load would read from `path`, if
// `path` still has the size and time of last change they were read at.
// Returns whether it did.
bool PreloadFromPixels(const QString& path, const ReadyPixels& pixels);

// The key under which QPixmap::load caches the pixmap read from `path`
// (a file or a Qt resource). Qt does not publish it; the widget layer's
// tests check it against the cache that QPixmap::load fills.
[[nodiscard]] QString PixmapCacheKey(const QString& path);
