/*
 * Shortens amounts to a few characters and rewrites number texts in place with the bytes of a
 * glyph set. The rewriting replaces one byte by one byte, so the text keeps its length.
 */
#include "Core/NumberText.h"

#include <cstdio>
#include <cstring>

#include "Core/NumberGlyphMap.h"

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The set's byte for a sign character, or 0 when the set has none.
char SignGlyph(NumberGlyphSet set, char c, const char* which) {
  // The '\0' test is needed because strchr also finds the terminator. The characters in which must
  // all occur in kNumberGlyphSigns, or the subtraction below would use a null pointer.
  if (c == '\0' || std::strchr(which, c) == nullptr) return 0;
  return char(set.firstSign + (std::strchr(kNumberGlyphSigns, c) - kNumberGlyphSigns));
}

void UseGlyphs(std::string& text, NumberGlyphSet set) {
  bool afterNumber = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char& c = text[i];
    if (IsDigit(c)) {
      c = char(set.firstDigit + (c - '0'));
      afterNumber = true;
      continue;
    }
    // The next character is still unconverted on this left-to-right pass, so IsDigit can recognise
    // it. With set 1, "1.5M" becomes the bytes 15, 30, 19, 25.
    if (i + 1 < text.size() && IsDigit(text[i + 1])) {
      if (char glyph = SignGlyph(set, c, "-+.")) c = glyph;
    }
    if (afterNumber) {
      if (char glyph = SignGlyph(set, c, "KMB%")) c = glyph;
    }
    afterNumber = c == ')';
  }
}

}  // namespace

namespace NumberText {

void FormatAbbreviated(uint32_t amount, std::string& out) {
  char buffer[16];
  if (amount >= 1000000u) {
    std::snprintf(buffer, sizeof(buffer), "%luM", static_cast<unsigned long>(amount / 1000000u));
  } else if (amount < 10000u) {
    std::snprintf(buffer, sizeof(buffer), "%lu", static_cast<unsigned long>(amount));
  } else {
    std::snprintf(buffer, sizeof(buffer), "%luK", static_cast<unsigned long>(amount / 1000u));
  }
  out = buffer;
}

void UseNumberGlyphs(std::string& text) {
  UseGlyphs(text, kNumberGlyphSet1);
}

void UseAltNumberGlyphs(std::string& text) {
  UseGlyphs(text, kNumberGlyphSet2);
}

}  // namespace NumberText
