#pragma once

#include <cstdint>
#include <unordered_map>

#include "Core/SPictureGlyph.h"

namespace Daxo {
class Font;
}
class SBitmapFont;

// Measures runs of text bytes [first, last) with the engine font and the picture glyphs; what the
// display driver receives to draw a line.
class SFontFace {
 public:
  // The measures of one byte: its number glyph mapped, a picture glyph before a font glyph.
  struct Glyph {
    int32_t advance;
    int32_t leftBearing;
    int32_t width;  // 0: blank
  };
  Glyph Lookup(uint8_t byte) const;
  // The picture glyph of a byte as it stands, or null.
  const SPictureGlyph* FindPicture(uint8_t byte) const;

  // Font units.
  int64_t GetAdvanceSum(const char* first, const char* last) const;
  int64_t GetLeadingOffset(const char* first, const char* last) const;
  int64_t GetTrailingOffset(const char* first, const char* last) const;
  // Logical units at the given window pixels per logical unit, rounded up.
  int32_t GetInkWidth(const char* first, const char* last, float scale) const;

  // The ink width of a run that grows one byte at a time, each step as GetInkWidth of the whole run
  // without measuring it again.
  class InkMeter {
   public:
    explicit InkMeter(const SFontFace& face) : face_(face) {}
    void Add(uint8_t byte);
    // Font units.
    int64_t Ink() const { return Blank() ? 0 : advance_ - leading_ - trailing_; }
    int32_t Width(float scale) const;

   private:
    bool Blank() const { return !inked_ || advance_ == leading_; }

    const SFontFace& face_;
    int64_t advance_ = 0;
    int64_t leading_ = 0;   // advances before the first inked glyph and its left bearing
    int64_t trailing_ = 0;  // what follows the last inked glyph's ink
    bool inked_ = false;
  };
  // Pixels of the built font (not divided by the scale, not rounded).
  float GetCharAdvance(uint8_t byte) const;

  // Font units to logical units.
  float ToLogical(int64_t fontUnits, float scale) const;

  // Resolves every byte once, so that measuring does no map lookups; again after the font or the
  // pictures change.
  void ResolveGlyphs();

  const Daxo::Font* font = nullptr;
  const std::unordered_map<uint8_t, SPictureGlyph>* pictureGlyphs = nullptr;
  SBitmapFont* bitmapFont = nullptr;
  SBitmapFont* bitmapFontInUse = nullptr;
  uint32_t topColour = 0;  // ARGB
  uint32_t bottomColour = 0;
  uint32_t gradient[3] = {0, 0, 0};

 private:
  Glyph LookupUncached(uint8_t byte) const;

  Glyph resolved_[256] = {};
  const Daxo::Font* resolvedFont_ = nullptr;  // the font resolved_ was made for; null: none
};
