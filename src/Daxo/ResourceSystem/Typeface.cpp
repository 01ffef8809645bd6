/*
 * Keeps a font file's bytes and measures its first face once, at construction. Both constructors
 * fill the buffer and then call Measure, which opens FreeType on those bytes, stores the measures
 * and closes everything again. A file that FreeType cannot open, or that lacks a 'W' or an 'x', is
 * fatal.
 */
#include "Daxo/ResourceSystem/Typeface.h"

#include <climits>
#include <cstring>

#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceEntry.h"

namespace Daxo {

namespace {

// Without scaling, FreeType gives measures in font units and no size has to be set on the face
// first.
constexpr FT_Int32 kUnscaledGlyphLoad = FT_LOAD_NO_SCALE | FT_LOAD_IGNORE_TRANSFORM;

// Closes what a fatal report in the middle of measuring leaves open; the normal path closes by hand
// to check the results.
struct LibraryGuard {
  FT_Library library = nullptr;
  ~LibraryGuard() {
    if (library) FT_Done_FreeType(library);
  }
};
struct FaceGuard {
  FT_Face face = nullptr;
  ~FaceGuard() {
    if (face) FT_Done_Face(face);
  }
};

// The top of a character's glyph above the baseline, or false when the face has no glyph for it.
bool TopOfGlyph(FT_Face face, FT_ULong charCode, int32_t& top) {
  // Glyph index 0 stands for a missing character, and a face without a selected character map is
  // treated the same way.
  const FT_UInt index = face->charmap ? FT_Get_Char_Index(face, charCode) : 0;
  if (index == 0) return false;
  GlyphMetrics metrics;
  Typeface::GetGlyphMetrics(face, index, metrics);
  top = metrics.bearingY;
  return true;
}

}  // namespace

Typeface::Typeface(ResourceEntry& entry) {
  const char* id = entry.GetId().c_str();
  if (!entry.GetSize(size_))
    FATAL_ERROR_DETAIL("Daxo/ResourceSystem/Typeface", 12, "Failed to read \"%s\"", id);
  // The buffer is left uninitialised because the read fills it. An empty file still gets one byte.
  data_ = std::make_unique_for_overwrite<uint8_t[]>(size_ ? size_ : 1);
  if (!entry.Read(data_.get(), size_))
    FATAL_ERROR_DETAIL("Daxo/ResourceSystem/Typeface", 15, "Failed to read \"%s\"", id);
  Measure(entry.GetId());
}

Typeface::Typeface(const uint8_t* bytes, uint64_t byteCount, const std::string& name) {
  size_ = byteCount;
  data_ = std::make_unique_for_overwrite<uint8_t[]>(byteCount ? byteCount : 1);
  // With a count of zero, the source pointer is not touched and may be null.
  if (byteCount) std::memcpy(data_.get(), bytes, byteCount);
  Measure(name);
}

std::unique_ptr<Resource> Typeface::Create(ResourceEntry& entry) {
  return std::make_unique<Typeface>(entry);
}

void Typeface::Measure(const std::string& name) {
  LibraryGuard library;
  if (FT_Init_FreeType(&library.library) != 0) FATAL_ERROR("Daxo/ResourceSystem/Typeface", 20);
  // Declared after the library guard so that it is destroyed first: closing the library also frees
  // its faces.
  FaceGuard face;
  // FreeType takes the size as a signed long, which may be 32 bits wide. It does not copy the
  // bytes, so data_ must outlive the face.
  if (size_ > static_cast<uint64_t>(LONG_MAX) ||
      FT_New_Memory_Face(library.library, data_.get(), static_cast<FT_Long>(size_), 0, &face.face) != 0)
    FATAL_ERROR_DETAIL("Daxo/ResourceSystem/Typeface", 22, "Not a typeface: \"%s\"", name.c_str());
  // The measures share this scale: at 2048 units per em, a 'W' top of 1434 is about 0.7 em.
  unitsPerEm = face.face->units_per_EM;
  lineHeight = face.face->height;
  if (!TopOfGlyph(face.face, 'W', capHeight))
    FATAL_ERROR_DETAIL("Daxo/ResourceSystem/Typeface", 28, "The typeface \"%s\" has no 'W'", name.c_str());
  if (!TopOfGlyph(face.face, 'x', xHeight))
    FATAL_ERROR_DETAIL("Daxo/ResourceSystem/Typeface", 33, "The typeface \"%s\" has no 'x'", name.c_str());
  FT_Face open = face.face;
  // The guard lets go before the close, so a fatal report about a failed close cannot close the
  // face twice. The library below follows the same pattern.
  face.face = nullptr;
  if (FT_Done_Face(open) != 0) FATAL_ERROR("Daxo/ResourceSystem/Typeface", 38);
  FT_Library instance = library.library;
  library.library = nullptr;
  if (FT_Done_FreeType(instance) != 0) FATAL_ERROR("Daxo/ResourceSystem/Typeface", 40);
}

void Typeface::GetGlyphMetrics(FT_Face face, FT_UInt glyphIndex, GlyphMetrics& metrics) {
  if (FT_Load_Glyph(face, glyphIndex, kUnscaledGlyphLoad) != 0)
    FATAL_ERROR("Daxo/ResourceSystem/Typeface", 69);
  // The glyph slot belongs to the face and is overwritten by the next load, so the values are
  // copied out at once.
  const FT_Glyph_Metrics& m = face->glyph->metrics;
  metrics.advance = static_cast<int32_t>(m.horiAdvance);
  metrics.bearingX = static_cast<int32_t>(m.horiBearingX);
  metrics.bearingY = static_cast<int32_t>(m.horiBearingY);
  metrics.width = static_cast<int32_t>(m.width);
  metrics.height = static_cast<int32_t>(m.height);
}

}  // namespace Daxo
