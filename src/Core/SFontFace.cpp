/*
 * Measures runs of 8-bit text by adding up glyph metrics in font units, converting to logical
 * units only at the end so that rounding happens once. Measuring goes through a 256-entry table
 * that ResolveGlyphs fills; while the table does not belong to the current font, each lookup is
 * worked out afresh. InkMeter gathers the advance and the blank space at both ends in one pass,
 * and GetInkWidth is that meter run over a whole range.
 */
#include "Core/SFontFace.h"

#include <cmath>

#include "Core/NumberGlyphMap.h"
#include "Daxo/ResourceSystem/Font.h"

const SPictureGlyph* SFontFace::FindPicture(uint8_t byte) const {
  if (!pictureGlyphs) return nullptr;
  auto found = pictureGlyphs->find(byte);
  return found == pictureGlyphs->end() ? nullptr : &found->second;
}

SFontFace::Glyph SFontFace::Lookup(uint8_t byte) const {
  // Only the font pointer is compared, so changed pictures under the same font keep their old
  // measures until ResolveGlyphs runs again.
  if (resolvedFont_ && resolvedFont_ == font) return resolved_[byte];
  return LookupUncached(byte);
}

void SFontFace::ResolveGlyphs() {
  resolvedFont_ = nullptr;
  if (!font) return;
  for (int byte = 0; byte < 256; ++byte) resolved_[byte] = LookupUncached(static_cast<uint8_t>(byte));
  resolvedFont_ = font;
}

SFontFace::Glyph SFontFace::LookupUncached(uint8_t byte) const {
  // Pictures are looked up by the mapped code, not by the text byte.
  const uint8_t code = MapNumberGlyph(byte);
  if (const SPictureGlyph* picture = FindPicture(code))
    return {picture->advance, picture->leftBearing, picture->width};
  const Daxo::GlyphMetrics& metrics = font->GetGlyph(code);
  return {metrics.advance, metrics.bearingX, metrics.width};
}

int64_t SFontFace::GetAdvanceSum(const char* first, const char* last) const {
  int64_t sum = 0;
  for (const char* p = first; p < last; ++p) sum += Lookup(static_cast<uint8_t>(*p)).advance;
  return sum;
}

int64_t SFontFace::GetLeadingOffset(const char* first, const char* last) const {
  int64_t sum = 0;
  for (const char* p = first; p < last; ++p) {
    Glyph glyph = Lookup(static_cast<uint8_t>(*p));
    // A blank of advance 250 before a glyph with bearing 30 gives 280.
    if (glyph.width != 0) return sum + glyph.leftBearing;
    sum += glyph.advance;
  }
  return sum;
}

int64_t SFontFace::GetTrailingOffset(const char* first, const char* last) const {
  int64_t sum = 0;
  for (const char* p = last; p > first; --p) {
    Glyph glyph = Lookup(static_cast<uint8_t>(p[-1]));
    if (glyph.width != 0) return sum + glyph.advance - glyph.leftBearing - glyph.width;
    sum += glyph.advance;
  }
  return sum;
}

float SFontFace::ToLogical(int64_t fontUnits, float scale) const {
  return static_cast<float>(fontUnits) * font->emSize / static_cast<float>(font->unitsPerEm) / scale;
}

int32_t SFontFace::GetInkWidth(const char* first, const char* last, float scale) const {
  InkMeter meter(*this);
  for (const char* p = first; p < last; ++p) meter.Add(static_cast<uint8_t>(*p));
  return meter.Width(scale);
}

void SFontFace::InkMeter::Add(uint8_t byte) {
  const Glyph glyph = face_.Lookup(byte);
  if (glyph.width != 0) {
    // advance_ does not yet include this glyph, so it holds just the blanks before it.
    if (!inked_) leading_ = advance_ + glyph.leftBearing;
    inked_ = true;
    // Restarts at each inked glyph, so blanks between glyphs count as ink width. A blank of 250,
    // then advance 600, bearing 50 and width 500, gives leading 300, trailing 50 and ink 850 - 300
    // - 50 = 500.
    trailing_ = glyph.advance - glyph.leftBearing - glyph.width;
  } else {
    trailing_ += glyph.advance;
  }
  advance_ += glyph.advance;
}

int32_t SFontFace::InkMeter::Width(float scale) const {
  if (Blank()) return 0;
  return static_cast<int32_t>(std::ceil(face_.ToLogical(Ink(), scale)));
}

float SFontFace::GetCharAdvance(uint8_t byte) const {
  const float perUnit = font->emSize / static_cast<float>(font->unitsPerEm);
  if (const SPictureGlyph* picture = FindPicture(byte)) return static_cast<float>(picture->advance) * perUnit;
  const Daxo::GlyphMetrics& metrics = font->GetGlyph(byte);
  // These advances are already pixels, while picture advances stay in font units and are converted
  // above.
  if (font->metricsInPixels) return static_cast<float>(metrics.advance);
  return static_cast<float>(metrics.advance) * perUnit;
}
