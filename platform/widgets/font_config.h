#pragma once

// LoadFontConfiguration(): loads the system's font configuration the way
// fontconfig does at its first use (fonts.conf, with every file it
// includes: the system's conf.d and the user's own files), scans its fonts
// (from the font caches when they are current) and makes it fontconfig's
// current configuration, so that the font set-up of the Qt application finds
// it ready. What it leaves out is the pass over the configuration templates
// (conf.avail) that fontconfig makes only to describe them to its tools; no
// setting of the system or the user is dropped.
//
// Call it once, before the Qt application is made (TApplication does). When the
// configuration cannot be read, names no cache folder or its fonts cannot be
// scanned, it leaves fontconfig alone, which then loads its own
// configuration, with its fallbacks and warnings, at the first font as
// usual. Throws nothing. The configuration it made current is released at
// the process's exit also where Qt's application object is never destroyed
// (an exit() from inside Qt).
void LoadFontConfiguration();
