#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <memory>
#include <string>

#include "Daxo/ResourceSystem/Blob.h"
#include "Daxo/ResourceSystem/GlyphMetrics.h"

namespace Daxo {

// A TrueType or OpenType font file and the measures the font builder needs from it. No FreeType face
// stays open: the builder opens its own from the bytes.
class Typeface : public Blob {
 public:
  static constexpr const char* kResourceKind = "a typeface";

  // Reads the whole entry and measures its first face.
  explicit Typeface(ResourceEntry& entry);
  // Takes a copy of a whole font file held in memory and measures its first face; the name is for
  // the reports.
  Typeface(const uint8_t* bytes, uint64_t byteCount, const std::string& name = {});
  // The factory of ".ttf" and ".otf" files.
  static std::unique_ptr<Resource> Create(ResourceEntry& entry);

  // Loads a glyph unscaled and gives its measures in font units.
  static void GetGlyphMetrics(FT_Face face, FT_UInt glyphIndex, GlyphMetrics& metrics);

  int32_t unitsPerEm = 0;
  int32_t capHeight = 0;   // top of 'W' above the baseline
  int32_t xHeight = 0;     // top of 'x' above the baseline
  int32_t lineHeight = 0;  // the face's line spacing

 private:
  void Measure(const std::string& name);
};

}  // namespace Daxo
