// The font configuration loaded ahead of Qt: the same as the one fontconfig
// loads itself, the user's file honoured, and fontconfig left to its own
// load when it cannot be read. Each case runs in a child process of its own, as
// the current configuration is the process's.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/widgets/font_config.h"

namespace {

int FontCount(FcConfig* config) {
  FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
  return fonts ? fonts->nfont : -1;
}

std::string BestFamily(FcConfig* config, const char* family) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcChar8* name = nullptr;
  std::string found;
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
    found = reinterpret_cast<const char*>(name);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return found;
}

bool HasFontDir(FcConfig* config, const std::string& dir) {
  FcStrList* dirs = FcConfigGetFontDirs(config);
  bool found = false;
  while (FcChar8* d = FcStrListNext(dirs)) found = found || dir == reinterpret_cast<const char*>(d);
  FcStrListDone(dirs);
  return found;
}

}  // namespace

TEST(FontConfigTest, SameFontsAndMatchesAsFontconfigsOwnLoad) {
  EXPECT_EXIT(
      {
        LoadFontConfiguration();
        FcConfig* ours = FcConfigGetCurrent();
        FcConfig* own = FcInitLoadConfigAndFonts();  // fontconfig's own, apart
        bool same = ours != own && FontCount(ours) > 0 && FontCount(ours) == FontCount(own);
        for (const char* family : {"sans-serif", "serif", "monospace", "MS Sans Serif"})
          same = same && BestFamily(ours, family) == BestFamily(own, family);
        FcConfigDestroy(own);
        FcFini();  // as Qt's font database does at its end
        std::exit(same ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(FontConfigTest, TheUsersConfigurationFileIsRead) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "font_config_test";
  std::filesystem::create_directories(dir / "fonts");
  std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig>\n"
                                    << "  <dir>" << (dir / "fonts").string() << "</dir>\n"
                                    << "  <cachedir>" << (dir / "cache").string() << "</cachedir>\n"
                                    << "</fontconfig>\n";
  EXPECT_EXIT(
      {
        setenv("FONTCONFIG_FILE", (dir / "fonts.conf").c_str(), 1);
        LoadFontConfiguration();
        const bool found = HasFontDir(FcConfigGetCurrent(), (dir / "fonts").string());
        FcFini();
        std::exit(found ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  std::filesystem::remove_all(dir);
}

TEST(FontConfigTest, AnUnreadableConfigurationLeavesFontconfigAlone) {
  EXPECT_EXIT(
      {
        setenv("FONTCONFIG_FILE", "/nonexistent/fonts.conf", 1);
        LoadFontConfiguration();
        // Fontconfig's own load at the first use, with its built-in fallback
        // configuration, which still finds the system's fonts.
        const bool fonts = FontCount(FcConfigGetCurrent()) > 0;
        FcFini();
        std::exit(fonts ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

