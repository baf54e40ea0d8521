/*
 * Walks the mask, not the text, so the text's punctuation is skipped unread.
 */
#include "entry/registry_number.h"

std::string RegistryNumber::Places(std::string_view text) const {
  std::string places;
  for (std::size_t i = 0; mask[i] != '\0'; ++i)
    if (mask[i] == kMaskPlace) places.push_back(text[i]);
  return places;
}
