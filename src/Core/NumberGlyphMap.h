#pragma once

#include <cstdint>
#include <unordered_map>

// The bytes of a number glyph set: ten digits from `firstDigit`, then the signs of kNumberGlyphSigns in
// that order from `firstSign`.
struct NumberGlyphSet {
  uint8_t firstDigit;
  uint8_t firstSign;
};
inline constexpr NumberGlyphSet kNumberGlyphSet1{14, 24};    // 14 to 30, pale yellow
inline constexpr NumberGlyphSet kNumberGlyphSet2{160, 130};  // 160 to 169 and 130 to 136, light blue
inline constexpr char kNumberGlyphSigns[] = "KMB%-+.";

// Bytes that stand for digits and signs drawn in two highlight colours: the byte is measured and
// drawn as the character it maps to.
extern const std::unordered_map<uint8_t, uint8_t> NumberGlyphMap1;
extern const std::unordered_map<uint8_t, uint8_t> NumberGlyphMap2;

// The character a text byte is measured as: its number glyph, else the byte itself.
uint8_t MapNumberGlyph(uint8_t byte);
