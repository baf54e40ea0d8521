#include "platform/widgets/font_config.h"

#include <fontconfig/fontconfig.h>

#include <QCoreApplication>

#include <cstdlib>

namespace {

// Qt's font database releases fontconfig's current configuration when the
// application object is destroyed. A process that ends with exit() while
// that object still exists (Qt's X11 plugin does so when the X server goes
// away) never gets there: the configuration is released here instead.
void ReleaseIfQtDidNot() {
  if (QCoreApplication::instance()) FcConfigDestroy(FcConfigGetCurrent());
}

bool NamesACacheFolder(FcConfig* config) {
  FcStrList* folders = FcConfigGetCacheDirs(config);
  if (!folders) return false;
  const bool any = FcStrListNext(folders) != nullptr;
  FcStrListDone(folders);
  return any;
}

}  // namespace

void LoadFontConfiguration() {
  FcConfig* config = FcConfigCreate();
  if (!config) return;
  // nullptr: the file fontconfig itself would read (FONTCONFIG_FILE, or
  // fonts.conf in its folder); FcTrue: report a missing one, as it does.
  if (FcConfigParseAndLoad(config, nullptr, FcTrue) && NamesACacheFolder(config) &&
      FcConfigBuildFonts(config) && FcConfigSetCurrent(config))  // takes its own reference
    std::atexit(ReleaseIfQtDidNot);
  FcConfigDestroy(config);
}
