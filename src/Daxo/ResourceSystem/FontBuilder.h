#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_STROKER_H

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Daxo/Math/Pack.h"
#include "Daxo/ResourceSystem/Font.h"
#include "Daxo/ResourceSystem/FontDescription.h"
#include "Daxo/ResourceSystem/GlyphMetrics.h"

namespace Daxo {

// Renders the glyphs of the configured code-point ranges with FreeType into one atlas and keeps every
// font it built, by description and display scale, for the whole run.
class FontBuilder {
 public:
  // Fonts come from expansion folders too, so what one font may ask for is bounded: the sides of its
  // atlas, the glyph bitmaps it holds (code points x sub-pixel positions) and each glyph's size.
  static constexpr int32_t kMaxAtlasExponent = 12;
  static constexpr int32_t kMaxAtlasSide = int32_t{1} << kMaxAtlasExponent;
  static constexpr size_t kMaxGlyphBitmaps = 16384;

  FontBuilder();
  ~FontBuilder();
  FontBuilder(const FontBuilder&) = delete;
  FontBuilder& operator=(const FontBuilder&) = delete;

  // The process-wide builder and its cache.
  static FontBuilder& Instance();

  // Adds the code points 32 to 126.
  void AddBasicLatinRange();
  // Adds the code points first to last (inclusive); a range that overlaps another is fatal.
  void AddRange(uint32_t first, uint32_t last);

  // The font of the description at the display scale: from the cache, or built and kept.
  Font* GetFont(float scale, const FontDescription& description);

  // Takes the build settings from a description (its size and stroke width as they stand), with its
  // glyph sources.
  void Configure(const FontDescription& description);
  // Builds a font from a font file in memory with the current settings; with a stroke type the
  // stroked font comes along as its outline font.
  std::unique_ptr<Font> Build(const uint8_t* fontData, uint64_t size);

  // Forgets the working lists of the last build.
  void ClearBuildState();

  // The same as Typeface::GetGlyphMetrics, for the builder's own face.
  static void GetGlyphMetrics(FT_Face face, FT_UInt glyphIndex, GlyphMetrics& metrics);

  size_t CachedFontCount() const { return cache_.size(); }

 private:
  // One glyph at one sub-pixel position: its size with the border, and its coverage.
  struct GlyphBitmap : PackRect {
    std::vector<uint8_t> pixels;
  };
  struct DescriptionHash {
    size_t operator()(const FontDescription& description) const { return description.Hash(); }
  };

  std::unique_ptr<Font> BuildPass(bool stroked);
  void SizeFace(Font& font);
  void SetUpStroker();
  void AddGlyph(Font& font, uint32_t codePoint, FT_UInt glyphIndex, bool stroked);
  void PackAtlas(Font& font);
  void BuildPages(Font& font);

  const uint8_t* fontData_ = nullptr;
  uint64_t fontDataSize_ = 0;
  int32_t faceIndex_ = 0;
  float pixelSize_ = 0;
  int32_t hinting_ = 0;
  int32_t subPixelPositions_ = 1;
  int32_t strokeType_ = 0;
  int32_t lineJoin_ = 0;
  int32_t lineCap_ = 1;
  float miterLimit_ = 10;
  float strokeRadius_ = 1;
  std::map<uint32_t, uint32_t> ranges_;        // first code point -> last
  std::map<uint32_t, uint32_t> glyphSources_;  // code point -> the code point whose glyph it gets
  std::vector<uint32_t> codePoints_;           // of this build; the first is 0, the missing glyph
  std::vector<GlyphBitmap> glyphBitmaps_;
  std::vector<const PackRect*> withPixels_;
  std::vector<const GlyphBitmap*> withoutPixels_;
  PackPlacements placements_;
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  FT_Stroker stroker_ = nullptr;
  bool strokerNeeded_ = false;

  std::unordered_map<FontDescription, std::unique_ptr<Font>, DescriptionHash> cache_;
};

}  // namespace Daxo
