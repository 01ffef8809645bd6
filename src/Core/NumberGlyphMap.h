#pragma once

#include <cstdint>
#include <unordered_map>

// Bytes that stand for digits and signs drawn in two highlight colours: the byte is measured and
// drawn as the character it maps to.
extern const std::unordered_map<uint8_t, uint8_t> NumberGlyphMap1;  // 14 to 30, pale yellow
extern const std::unordered_map<uint8_t, uint8_t> NumberGlyphMap2;  // 160 to 169 and 130 to 136, light blue

// The character a text byte is measured as: its number glyph, else the byte itself.
uint8_t MapNumberGlyph(uint8_t byte);
