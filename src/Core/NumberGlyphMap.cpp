/*
 * Builds a byte-to-character map for each glyph set and looks a byte up in the first, then the
 * second.
 */
#include "Core/NumberGlyphMap.h"

namespace {

// Signs are numbered by their place in kNumberGlyphSigns: in set 1 '%' has index 3, so byte 24 + 3
// = 27 maps to '%'.
std::unordered_map<uint8_t, uint8_t> MakeMap(NumberGlyphSet set) {
  std::unordered_map<uint8_t, uint8_t> map;
  for (uint8_t digit = 0; digit < 10; ++digit) map[uint8_t(set.firstDigit + digit)] = uint8_t('0' + digit);
  for (uint8_t i = 0; kNumberGlyphSigns[i] != '\0'; ++i)
    map[uint8_t(set.firstSign + i)] = uint8_t(kNumberGlyphSigns[i]);
  return map;
}

}  // namespace

const std::unordered_map<uint8_t, uint8_t> NumberGlyphMap1 = MakeMap(kNumberGlyphSet1);
const std::unordered_map<uint8_t, uint8_t> NumberGlyphMap2 = MakeMap(kNumberGlyphSet2);

uint8_t MapNumberGlyph(uint8_t byte) {
  auto found = NumberGlyphMap1.find(byte);
  if (found != NumberGlyphMap1.end()) return found->second;
  found = NumberGlyphMap2.find(byte);
  if (found != NumberGlyphMap2.end()) return found->second;
  return byte;
}
