#pragma once

// With no font installed, Qt's fallback font has no size, and Qt warns
// "QFont::setPointSizeF: Point size <= 0" at every menu item it draws (a
// context menu gives seven). DropFontSizeWarnings() drops that warning from
// then on, where the program has already said in one line that there is no
// font; every other message goes on to the handler installed before. Call
// it once, after the Qt application is made.
void DropFontSizeWarnings();
