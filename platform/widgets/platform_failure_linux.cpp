/*
 * Turns Qt's start-up messages into one sentence on why no window can be shown.
 * DescribePlatformFailure() takes the messages in order and returns at the first that fits either
 * of its patterns; the plugin name captured there picks the wording. The fatal message is read
 * just for a name outside the Debian table, to list the installed plugins. PlatformAskedBy() works
 * separately, from the command line and then the environment, and gives its answer in the form
 * `asked_by` takes.
 */
#include "platform/widgets/platform_failure_linux.h"

#include "platform/widgets/one_line.h"

#include <QRegularExpression>
#include <QtGlobal>

#include <cstring>

namespace {

// The platform plugins of Debian 12's Qt 6 and the packages that hold them.
struct PluginPackage {
  const char* plugin;
  const char* package;
};
constexpr PluginPackage kDebianPlugins[] = {
    {"wayland", "qt6-wayland"},     {"wayland-egl", "qt6-wayland"},
    {"xcb", "libqt6gui6"},          {"offscreen", "libqt6gui6"},
    {"minimal", "libqt6gui6"},      {"linuxfb", "libqt6gui6"},
    {"vkkhrdisplay", "libqt6gui6"}, {"eglfs", "libqt6opengl6"},
    {"minimalegl", "libqt6opengl6"}, {"vnc", "qt6-qpa-plugins"},
};

// libwayland's socket name when WAYLAND_DISPLAY is not set.
constexpr char kDefaultWaylandDisplay[] = "wayland-0";

// Begins with a comma because it is appended to a finished clause.
const QString kCannotShow = QStringLiteral(", so the window cannot be shown");

// The match is exact, case included. An empty result makes the caller report the name as one that
// does not exist.
QString PackageOf(const QString& plugin) {
  for (const PluginPackage& row : kDebianPlugins) {
    if (plugin == QLatin1String(row.plugin)) return QLatin1String(row.package);
  }
  return {};
}

QString DisplayNotOpened(const QString& display) {
  if (display.isEmpty()) return "the display cannot be opened" + kCannotShow;
  return "the display " + OneLine(display) + " cannot be opened" + kCannotShow;
}

// The plugins Qt lists at the end of its fatal message, sorted.
QString InstalledPlugins(const QString& fatal) {
  // The capture is greedy but stays within one line, so it ends before that line's last full stop:
  // "are: xcb, minimal." gives "xcb, minimal".
  static const QRegularExpression listed(
      QStringLiteral("Available platform plugins are: ([^\\n]*)\\."));
  const QRegularExpressionMatch match = listed.match(fatal);
  QStringList plugins = match.hasMatch()
                            ? match.captured(1).split(QStringLiteral(", "), Qt::SkipEmptyParts)
                            : QStringList();
  if (plugins.isEmpty()) return QStringLiteral("no Qt platform plugin is installed");
  plugins.sort();
  return "the Qt platform plugins installed are: " + OneLine(plugins.join(QStringLiteral(", ")));
}

}  // namespace

QString DescribePlatformFailure(const PlatformStart& start) {
  // With the dot matching line breaks too and a greedy capture, a name that holds quotes or line
  // breaks is still taken whole.
  static const QRegularExpression not_found(
      QStringLiteral("^Could not find the Qt platform plugin \"(.*)\" in \""),
      QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression not_started(
      QStringLiteral(
          "^Could not load the Qt platform plugin \"(.*)\" in \".*even though it was found"),
      QRegularExpression::DotMatchesEverythingOption);
  for (const QString& message : start.messages) {
    if (const QRegularExpressionMatch missing = not_found.match(message); missing.hasMatch()) {
      const QString plugin = missing.captured(1);
      const QString package = PackageOf(plugin);
      // The name equals a table entry here, so it needs no OneLine().
      if (!package.isEmpty()) {
        return "Qt's platform plugin \"" + plugin + "\" is not installed" + kCannotShow +
               " (install the Debian package " + package + ")";
      }
      const QString asked =
          start.asked_by.isEmpty() ? QString() : " asked for by " + start.asked_by;
      return "the platform \"" + OneLine(plugin) + "\"" + asked + " does not exist (" +
             InstalledPlugins(start.fatal) + ")";
    }
    if (const QRegularExpressionMatch failed = not_started.match(message); failed.hasMatch()) {
      const QString plugin = failed.captured(1);
      if (plugin == QLatin1String("xcb")) {
        // The display comes first: the memory limit is blamed only once the display is known to
        // answer.
        if (!start.display_answers) return DisplayNotOpened(start.display);
        if (!start.memory_limited.isEmpty())
          return start.memory_limited + ": Qt's platform plugin \"xcb\" cannot be loaded" +
                 kCannotShow;
        return "Qt's platform plugin \"xcb\" cannot start on the display " +
               OneLine(start.display) + ", which answers" + kCannotShow +
               " (QT_DEBUG_PLUGINS=1 shows why)";
      }
      // The prefix covers "wayland-egl" as well as "wayland".
      if (plugin.startsWith(QLatin1String("wayland"))) {
        const QString name = start.wayland_display.isEmpty()
                                 ? QString::fromLatin1(kDefaultWaylandDisplay)
                                 : OneLine(start.wayland_display);
        return "the Wayland display " + name + " cannot be opened" + kCannotShow;
      }
      // DISPLAY may have nothing to do with other plugins, so no display is named.
      return DisplayNotOpened(QString());
    }
  }
  return DisplayNotOpened(start.display);
}

QString PlatformAskedBy(int argc, const char* const* argv) {
  // The same reading of the command line as Qt's: "-platform NAME" or
  // "--platform NAME", anywhere after the program's name.
  for (int i = 1; i + 1 < argc; ++i) {
    const char* arg = argv[i];
    if (arg == nullptr || arg[0] != '-') continue;
    // Dropping one dash lets "--platform" compare equal to "-platform".
    if (arg[1] == '-') ++arg;
    if (std::strcmp(arg, "-platform") == 0) return QStringLiteral("-platform");
    // These options take a value, which is skipped: in "-platformtheme -platform xcb" the second
    // word is a theme's name, not the option.
    if (std::strcmp(arg, "-platformpluginpath") == 0 || std::strcmp(arg, "-platformtheme") == 0)
      ++i;
  }
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return QStringLiteral("QT_QPA_PLATFORM");
  return {};
}
