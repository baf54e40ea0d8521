#pragma once

#include <QString>
#include <QStringList>

// Why Qt could not start a platform plugin, in one line for a person.
//
// Qt tries the platforms asked for (-platform, else QT_QPA_PLATFORM, else
// its default list) in order; for each it logs that the plugin was not found
// or that it was found but could not start (its display could not be
// opened), then ends with a fatal message that lists the plugins there are.
struct PlatformStart {
  QStringList messages;    // Qt's messages before the fatal one, in order
  QString fatal;           // the fatal message
  QString asked_by;        // "-platform", "QT_QPA_PLATFORM", or empty for Qt's default
  QString display;         // the value of DISPLAY
  QString wayland_display; // the value of WAYLAND_DISPLAY
  bool display_answers = false;  // an X connection to `display` could be made after Qt's try
  QString memory_limited;  // OutOfMemory() where an address-space limit is set, else empty
};

// The reason, after "<program>: ", about the first platform Qt tried:
//   - a plugin Debian ships that is not installed: its name and the Debian
//     package that holds it;
//   - a name no plugin has: that name, who asked for it and the plugins
//     installed;
//   - a plugin that was found but could not start: the display that cannot
//     be opened (DISPLAY for xcb, WAYLAND_DISPLAY for wayland); for xcb on a
//     display that answers, the shortage of memory where the address space
//     is limited (a library of the plugin could not be mapped), else that the
//     plugin cannot start on that display.
// Messages it does not recognise give the plain "the display cannot be
// opened" line. Control characters in names are shown as '?', so the
// result is always one line.
[[nodiscard]] QString DescribePlatformFailure(const PlatformStart& start);

// "-platform" when argv holds Qt's -platform (or --platform) option with a
// value, "QT_QPA_PLATFORM" when that variable is set and not empty, else an
// empty string. Qt takes "-platform NAME" only, not "-platform=NAME".
[[nodiscard]] QString PlatformAskedBy(int argc, const char* const* argv);
