#pragma once

#include <string>

// The mask pass written the plain way: edits the text in place and re-reads
// it at every position. Quadratic, kept only to check Mascara against. With
// `capitals`, "A" to "Z" count as digits.
inline std::string MascaraInPlace(std::string text, const std::string& mask, bool capitals = false) {
  const std::size_t n = text.size();
  auto at = [](const std::string& s, std::size_t i) { return i < s.size() ? s[i] : '\0'; };
  auto digit = [capitals](char c) {
    return static_cast<unsigned char>(c - 48) < 10 || (capitals && c >= 'A' && c <= 'Z');
  };
  for (std::size_t i = 0; i < n; ++i) {
    const char m = at(mask, i);
    if (m == '9' && !digit(at(text, i)) && text.size() == mask.size() + 1) {
      if (i < text.size()) text.erase(i, 1);
    } else if (m != '9' && digit(at(text, i))) {
      text.insert(i, 1, m);
    }
  }
  return text;
}
