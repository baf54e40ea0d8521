// ApplicationTitleFromPath on any text: UTF-16 units two bytes each (lone
// surrogates included) when the first byte is even, UTF-8 bytes as a file
// name gives them (invalid sequences and all) when it is odd. The title has
// no "/" and no ".", at most 255 units, is what the name (after the last "/",
// before its first ".") gives with all but its first unit in lower case, cut
// to the limit, never inside a surrogate pair; and it is its own title.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/qstring_units.h"
#include "platform/widgets/application_title.h"

namespace {

constexpr qsizetype kMaxTitle = 255;

std::string Describe(const QString& path) {
  std::string text = "path units";
  for (QChar c : path) text += " " + std::to_string(c.unicode());
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const QString path =
      data[0] % 2 == 0
          ? QStringOfUnits(Utf16Units(data + 1, size - 1))
          : QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

  const QString title = ApplicationTitleFromPath(path);
  if (title.contains(u'/')) Fail("a \"/\" in the title: " + Describe(path));
  if (title.contains(u'.')) Fail("a \".\" in the title: " + Describe(path));
  if (title.size() > kMaxTitle) Fail("a title over 255 units: " + Describe(path));

  // The whole title before the cut to the limit.
  QString name = path.mid(path.lastIndexOf(u'/') + 1);
  name.truncate(name.indexOf(u'.') >= 0 ? name.indexOf(u'.') : name.size());
  const QString full = name.size() > 1 ? name.left(1) + name.mid(1).toLower() : name;
  if (!full.startsWith(title)) Fail("the title is not the start of the name's: " + Describe(path));
  if (full.size() <= kMaxTitle && title != full) Fail("a short title was cut: " + Describe(path));
  if (full.size() > kMaxTitle && title.size() < kMaxTitle - 1)
    Fail("the title was cut below the limit by more than one unit: " + Describe(path));
  if (title.size() < full.size()) {
    if (!title.isEmpty() && title.back().isHighSurrogate() && full[title.size()].isLowSurrogate())
      Fail("the cut split a surrogate pair: " + Describe(path));
    if (title.size() == kMaxTitle - 1 && !full[kMaxTitle - 1].isHighSurrogate())
      Fail("a unit dropped below the limit that starts no pair: " + Describe(path));
  }

  if (ApplicationTitleFromPath(title) != title) Fail("the title's own title differs: " + Describe(path));
  return 0;
}
