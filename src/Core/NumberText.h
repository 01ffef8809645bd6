#pragma once

#include <cstdint>
#include <string>

// Short number texts and their conversion to the font's number glyphs.
namespace NumberText {

// Below 10,000 in full, then thousands with "K" and from 1,000,000 millions with "M" (truncated).
void FormatAbbreviated(uint32_t amount, std::string& out);

// Digits become the first (or second) glyph set's digits; '-', '+' and '.' just before a digit, and
// 'K', 'M', 'B' and '%' just after a digit or a ')', become its signs.
void UseNumberGlyphs(std::string& text);
void UseAltNumberGlyphs(std::string& text);

}  // namespace NumberText
