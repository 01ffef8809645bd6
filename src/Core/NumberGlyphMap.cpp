#include "Core/NumberGlyphMap.h"

namespace {

std::unordered_map<uint8_t, uint8_t> MakeMap(uint8_t firstDigit, uint8_t firstSign) {
  std::unordered_map<uint8_t, uint8_t> map;
  for (uint8_t digit = 0; digit < 10; ++digit) map[uint8_t(firstDigit + digit)] = uint8_t('0' + digit);
  const char signs[] = {'K', 'M', 'B', '%', '-', '+', '.'};
  for (uint8_t i = 0; i < sizeof(signs); ++i) map[uint8_t(firstSign + i)] = uint8_t(signs[i]);
  return map;
}

}  // namespace

const std::unordered_map<uint8_t, uint8_t> NumberGlyphMap1 = MakeMap(14, 24);
const std::unordered_map<uint8_t, uint8_t> NumberGlyphMap2 = MakeMap(160, 130);

uint8_t MapNumberGlyph(uint8_t byte) {
  auto found = NumberGlyphMap1.find(byte);
  if (found != NumberGlyphMap1.end()) return found->second;
  found = NumberGlyphMap2.find(byte);
  if (found != NumberGlyphMap2.end()) return found->second;
  return byte;
}
