#include "platform/widgets/font_config.h"

#include <fontconfig/fontconfig.h>

namespace {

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
      FcConfigBuildFonts(config))
    FcConfigSetCurrent(config);  // takes its own reference
  FcConfigDestroy(config);
}
