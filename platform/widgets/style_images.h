#pragma once

#include <QString>

// PreloadStyleImages(): reads the images that the application's style
// draws the window's controls with (Qt's Fusion style: the frame of a group
// box) into Qt's pixmap cache, with the built-in PNG decoder, under the key
// that QPixmap::load looks for first. Without it, the first image the style
// loads makes Qt's image reader load every image-format plugin (and the
// libraries they need) only to ask each whether it reads a PNG, which none
// does: time and memory at start-up, and no pixel differs.
//
// Call it once the Qt application exists, before the style first draws a
// group box (TRadioGroup does, before it is first drawn). For another
// style, or when an image cannot be read, it does nothing, and Qt loads the
// image itself as before. Throws nothing.
void PreloadStyleImages();

// The key under which QPixmap::load caches the pixmap read from `path`
// (a file or a Qt resource). Qt does not publish it; the widget layer's
// tests check it against the cache that QPixmap::load fills.
[[nodiscard]] QString PixmapCacheKey(const QString& path);
