/*
 * Builds bitmap fonts with FreeType and caches them by description, with size and stroke width
 * already multiplied by the display scale. GetFont searches the cache and on a miss runs
 * Configure, then Build, which makes one pass for the plain font and, with a stroke type, a second
 * for its outline. A pass opens and sizes the face, renders the glyphs, packs the atlas and builds
 * the code-point pages, in this order, since later steps read the lists that earlier ones fill.
 * Settings, ranges and working lists are members, so one build must end before another starts.
 */
#include "Daxo/ResourceSystem/FontBuilder.h"

#include FT_GLYPH_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>

#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Daxo/ResourceSystem/Typeface.h"

namespace Daxo {

namespace {

// Gives metrics in font units, whatever size the face is set to.
constexpr FT_Int32 kLoadUnscaled = FT_LOAD_NO_SCALE | FT_LOAD_IGNORE_TRANSFORM;

// Coverage is stored with a 1 / 2.2 power so that thin strokes keep their weight when blended.
const std::array<uint8_t, 256>& GammaTable() {
  static const std::array<uint8_t, 256> table = [] {
    std::array<uint8_t, 256> values{};
    // The ends stay at 0 and 255 while the middle is lifted: 128 becomes 186.
    for (int v = 0; v < 256; ++v)
      values[v] = static_cast<uint8_t>(255.0 * std::pow(static_cast<double>(v) / 255.0, 1.0 / 2.2));
    return values;
  }();
  return table;
}

// The shift is 0 for metrics in font units and 6 for metrics in 1/64 pixel, where an advance of
// 640 becomes 10.
void ReadMetrics(const FT_Glyph_Metrics& m, int shift, GlyphMetrics& metrics) {
  metrics.advance = static_cast<int32_t>(m.horiAdvance >> shift);
  metrics.bearingX = static_cast<int32_t>(m.horiBearingX >> shift);
  metrics.bearingY = static_cast<int32_t>(m.horiBearingY >> shift);
  metrics.width = static_cast<int32_t>(m.width >> shift);
  metrics.height = static_cast<int32_t>(m.height >> shift);
}

// Releases a glyph object that a fatal report leaves behind.
struct GlyphGuard {
  FT_Glyph glyph = nullptr;
  ~GlyphGuard() {
    if (glyph) FT_Done_Glyph(glyph);
  }
};

}  // namespace

FontBuilder::FontBuilder() {
  if (FT_Init_FreeType(&library_) != 0) FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 26);
}

FontBuilder::~FontBuilder() {
  cache_.clear();
  if (!library_) FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 32);
  FT_Done_FreeType(library_);
}

// The first call makes the builder and with it starts FreeType.
FontBuilder& FontBuilder::Instance() {
  static FontBuilder builder;
  return builder;
}

void FontBuilder::AddBasicLatinRange() {
  AddRange(32, 126);
}

// The ranges kept never overlap, so only the two neighbours of a new one need checking. With 32 to
// 126 present, 100 to 200 fails against the range before it and 10 to 40 against the one after it.
// Ranges are not part of the cache key: a font already cached keeps the glyphs it was built with.
void FontBuilder::AddRange(uint32_t first, uint32_t last) {
  auto next = ranges_.lower_bound(first);
  bool overlaps = next != ranges_.end() && last >= next->first;
  if (next != ranges_.begin() && std::prev(next)->second >= first) overlaps = true;
  if (overlaps) FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 91);
  ranges_[first] = last;
}

Font* FontBuilder::GetFont(float scale, const FontDescription& description) {
  FontDescription key(description);
  // The key is in display pixels: without a stroke width, size 12 at scale 1.5 and size 18 at
  // scale 1 share one font if the other fields agree.
  key.size = description.size * scale;
  key.strokeWidth = description.strokeWidth * scale;
  auto cached = cache_.find(key);
  if (cached != cache_.end()) return cached->second.get();

  Typeface* typeface = ResourceSystem::Instance().GetOrFail<Typeface>(description.name);
  Configure(key);
  std::unique_ptr<Font> font = Build(typeface->GetData(), typeface->GetSize());
  // Taken before the move. The cache owns the font from then on and drops it only when the builder
  // is destroyed.
  Font* result = font.get();
  cache_.emplace(key, std::move(font));
  return result;
}

void FontBuilder::Configure(const FontDescription& description) {
  faceIndex_ = description.faceIndex;
  pixelSize_ = description.size;
  hinting_ = description.hinting;
  subPixelPositions_ = description.subPixelPositions;
  strokeType_ = description.strokeType;
  lineJoin_ = description.lineJoin;
  lineCap_ = description.lineCap;
  strokeRadius_ = description.strokeWidth;
  miterLimit_ = description.miterLimit;
  glyphSources_ = description.glyphSources;
  // Types 2 and 3 need FreeType's stroker; type 1 emboldens the outline directly.
  strokerNeeded_ = strokeType_ == 2 || strokeType_ == 3;
}

// withPixels_ and withoutPixels_ point into glyphBitmaps_, and placements_ is looked up by the
// same addresses, so they are all emptied together.
void FontBuilder::ClearBuildState() {
  codePoints_.clear();
  glyphBitmaps_.clear();
  withPixels_.clear();
  withoutPixels_.clear();
  placements_.clear();
}

// FreeType reads the font bytes in place and does not copy them, so they must stay alive until
// this returns.
std::unique_ptr<Font> FontBuilder::Build(const uint8_t* fontData, uint64_t size) {
  fontData_ = fontData;
  fontDataSize_ = size;
  if (!fontData_) FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 105);
  if (fontDataSize_ == 0) FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 106);
  // Written as a negation so that NaN gets the default too, not just zero and negative sizes.
  if (!(pixelSize_ > 0)) pixelSize_ = 10;
  if (subPixelPositions_ < 1) FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 113);
  if (hinting_ != 0 && subPixelPositions_ != 1) FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 114);
  if (ranges_.empty()) FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 115);
  // The missing glyph alone takes one bitmap per sub-pixel position, and the limit check in
  // BuildPass covers only the glyphs after it.
  if (static_cast<uint64_t>(subPixelPositions_) > kMaxGlyphBitmaps)
    FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 116);

  std::unique_ptr<Font> font = BuildPass(false);
  // The same face and ranges give the outline font the same glyph numbering, so an index found in
  // one font fits the other.
  if (strokeType_ != 0) font->outline = BuildPass(true);
  return font;
}

std::unique_ptr<Font> FontBuilder::BuildPass(bool stroked) {
  ClearBuildState();
  auto font = std::make_unique<Font>();
  font->atlas = std::make_unique<Image>();
  font->atlas->format = 0;
  font->atlas->source = nullptr;
  font->atlas->mipLevelCount = 1;

  // A fatal report in the middle of a pass must not leave the face or the stroker open.
  struct PassGuard {
    FontBuilder& builder;
    // The normal end of a pass sets both pointers to null, so this then finds nothing to release.
    ~PassGuard() {
      if (builder.stroker_) FT_Stroker_Done(builder.stroker_);
      builder.stroker_ = nullptr;
      if (builder.face_) FT_Done_Face(builder.face_);
      builder.face_ = nullptr;
    }
  } guard{*this};

  // FT_Long is a signed long, only 32 bits wide on some platforms, so a larger size would not
  // survive the cast.
  if (fontDataSize_ > static_cast<uint64_t>(LONG_MAX) ||
      FT_New_Memory_Face(library_, fontData_, static_cast<FT_Long>(fontDataSize_), faceIndex_, &face_) != 0) {
    face_ = nullptr;
    FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 142);
  }
  // A face that holds only bitmaps cannot be scaled to the size SizeFace asks for.
  if (!FT_IS_SCALABLE(face_)) FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 252);
  SizeFace(*font);
  if (stroked && strokerNeeded_) SetUpStroker();

  // The missing glyph must go in first: it takes index 0, which Font::GetGlyphIndex gives for
  // whatever it cannot find.
  AddGlyph(*font, 0, 0, stroked);
  for (const auto& [first, last] : ranges_) {
    // Counted in 64 bits, because a 32-bit counter could never pass a range that ends at the
    // largest 32-bit value.
    for (uint64_t codePoint = first; codePoint <= last; ++codePoint) {
      // A code point drawn as another takes that one's glyph; the face lacking it leaves the code point
      // on the missing glyph, as any code point the face lacks.
      const auto source = glyphSources_.find(static_cast<uint32_t>(codePoint));
      const uint64_t drawn = source != glyphSources_.end() ? source->second : codePoint;
      FT_UInt glyphIndex = FT_Get_Char_Index(face_, static_cast<FT_ULong>(drawn));
      if (glyphIndex == 0) continue;
      // With 4 sub-pixel positions 4096 glyphs fit, the missing glyph included; the next one is
      // fatal.
      if ((codePoints_.size() + 1) * static_cast<uint64_t>(subPixelPositions_) > kMaxGlyphBitmaps)
        FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 170);
      AddGlyph(*font, static_cast<uint32_t>(codePoint), glyphIndex, stroked);
    }
  }

  // The pointers taken here need glyphBitmaps_ to be complete: another AddGlyph could move its
  // elements and leave them dangling.
  for (const GlyphBitmap& bitmap : glyphBitmaps_) {
    if (bitmap.height != 0 && bitmap.width == 0) FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 191);
    if (bitmap.width != 0)
      withPixels_.push_back(&bitmap);
    else
      withoutPixels_.push_back(&bitmap);
  }
  PackAtlas(*font);
  BuildPages(*font);

  if (stroker_) FT_Stroker_Done(stroker_);
  stroker_ = nullptr;
  FT_Face face = face_;
  // Cleared before the call, so that the guard does not release the face a second time if
  // FT_Done_Face reports an error.
  face_ = nullptr;
  if (FT_Done_Face(face) != 0) FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 222);
  return font;
}

// Scales the face so that the top of its 'W' stands pixelSize_ pixels above the baseline, then
// records the face's measures in the font. A face without 'W' or 'x' is fatal.
void FontBuilder::SizeFace(Font& font) {
  FT_UInt capGlyph = FT_Get_Char_Index(face_, 'W');
  if (capGlyph == 0) FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 260);
  GlyphMetrics metrics;
  GetGlyphMetrics(face_, capGlyph, metrics);
  const int32_t capHeight = metrics.bearingY;
  // A capital that does not rise above the baseline cannot give the scale.
  if (capHeight <= 0) FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 262);
  FT_UInt xGlyph = FT_Get_Char_Index(face_, 'x');
  if (xGlyph == 0) FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 265);
  GetGlyphMetrics(face_, xGlyph, metrics);
  const int32_t xHeight = metrics.bearingY;

  // The scale is a 16.16 factor from font units to 1/64 pixel. Size 14 with a cap height of 1400
  // gives 41943, about 0.64, so 1400 units become 896 sixty-fourths, which is 14 pixels.
  const double factor = static_cast<double>(pixelSize_) * 65536.0 * 64.0 / capHeight;
  FT_Size_RequestRec request{};
  request.type = FT_SIZE_REQUEST_TYPE_SCALES;
  // Converting an infinite or too large factor to an integer would be undefined, so it becomes 0.
  // The check below then reports it, as it does a factor below 1.
  request.width = request.height =
      std::isfinite(factor) && factor < 2147483647.0 ? static_cast<FT_Long>(factor) : 0;
  if (request.width <= 0 || FT_Request_Size(face_, &request) != 0)
    FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 275);

  font.metricsInPixels = hinting_ != 0;
  font.unitsPerEm = face_->units_per_EM;
  font.faceHeight = face_->height;
  font.lineHeight = face_->height;
  font.capHeight = capHeight;
  font.xHeight = xHeight;
  font.ascender = face_->ascender;
  font.descender = face_->descender;
  font.fixedAdvance = FT_IS_FIXED_WIDTH(face_) ? face_->max_advance_width : 0;
  font.size = pixelSize_;
  // The size is that of a capital, not of the em: size 14, a cap height of 1400 and 2000 units per
  // em give an em of 20 pixels.
  font.emSize = static_cast<float>(face_->units_per_EM) * pixelSize_ / static_cast<float>(capHeight);
  font.subPixelPositions = subPixelPositions_;
}

void FontBuilder::SetUpStroker() {
  if (FT_Stroker_New(library_, &stroker_) != 0) {
    // Set to null whatever the failed call left there, so that the pass guard does not release a
    // stroker that was never made.
    stroker_ = nullptr;
    FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 281);
  }
  FT_Stroker_LineCap cap;
  switch (lineCap_) {
    case 0:
      cap = FT_STROKER_LINECAP_BUTT;
      break;
    case 1:
      cap = FT_STROKER_LINECAP_ROUND;
      break;
    case 2:
      cap = FT_STROKER_LINECAP_SQUARE;
      break;
    default:
      FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 294);
  }
  FT_Stroker_LineJoin join;
  switch (lineJoin_) {
    case 0:
      join = FT_STROKER_LINEJOIN_ROUND;
      break;
    case 1:
      join = FT_STROKER_LINEJOIN_BEVEL;
      break;
    case 2:
      join = FT_STROKER_LINEJOIN_MITER_VARIABLE;
      break;
    case 3:
      join = FT_STROKER_LINEJOIN_MITER_FIXED;
      break;
    default:
      FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 312);
  }
  // FreeType takes the radius in 1/64 pixel and the miter limit in 16.16: a radius of 1.5 is
  // passed as 96, a limit of 4 as 262144.
  FT_Stroker_Set(stroker_, static_cast<FT_Fixed>(strokeRadius_ * 64.0f), cap, join,
                 static_cast<FT_Fixed>(miterLimit_ * 65536.0f));
}

void FontBuilder::GetGlyphMetrics(FT_Face face, FT_UInt glyphIndex, GlyphMetrics& metrics) {
  if (FT_Load_Glyph(face, glyphIndex, kLoadUnscaled) != 0)
    FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 321);
  ReadMetrics(face->glyph->metrics, 0, metrics);
}

// Appends one glyph and renders it at each sub-pixel position. The glyph, texture, bitmap and
// code-point lists grow in step, so that one index serves them all: with 4 positions, glyph 3 owns
// textures and bitmaps 12 to 15.
void FontBuilder::AddGlyph(Font& font, uint32_t codePoint, FT_UInt glyphIndex, bool stroked) {
  const size_t glyph = font.glyphs.size();
  const size_t positions = static_cast<size_t>(subPixelPositions_);
  font.glyphs.emplace_back();
  font.glyphTextures.resize(font.glyphTextures.size() + positions);
  glyphBitmaps_.resize(glyphBitmaps_.size() + positions);
  codePoints_.push_back(codePoint);

  FT_Int32 flags;
  switch (hinting_) {
    case 0:
      flags = FT_LOAD_NO_HINTING;
      break;
    case 1:
      flags = FT_LOAD_TARGET_LIGHT;
      break;
    case 2:
      flags = FT_LOAD_FORCE_AUTOHINT;
      break;
    case 3:
      flags = FT_LOAD_NO_AUTOHINT;
      break;
    default:
      FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 351);
  }
  // Bitmaps embedded in the face come in fixed sizes and could be neither stroked nor shifted, so
  // outlines are asked for.
  flags |= FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM;

  GlyphMetrics& metrics = font.glyphs[glyph];
  // Unhinted metrics stay in font units; hinted ones are read in pixels after the loop, from the
  // last load.
  if (hinting_ == 0) {
    if (FT_Load_Glyph(face_, glyphIndex, kLoadUnscaled) != 0)
      FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 358);
    ReadMetrics(face_->glyph->metrics, 0, metrics);
  }

  for (size_t k = 0; k < positions; ++k) {
    if (FT_Load_Glyph(face_, glyphIndex, flags) != 0) FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 373);
    // Stroking and rendering change this copy, not the face's glyph slot. The outline font
    // therefore has the metrics of the plain glyph, and only its textures differ.
    GlyphGuard object;
    if (FT_Get_Glyph(face_->glyph, &object.glyph) != 0) {
      object.glyph = nullptr;
      FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 376);
    }
    if (stroked && object.glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
      if (strokeType_ == 1) {
        FT_Outline* outline = &reinterpret_cast<FT_OutlineGlyph>(object.glyph)->outline;
        if (FT_Outline_Embolden(outline, static_cast<FT_Pos>(strokeRadius_ * 64.0f)) != 0)
          FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 381);
      } else if (strokeType_ == 2) {
        // The third argument picks the border, 0 for the outer and 1 for the inner. The last one
        // has FreeType free the old object and store the new one in its place, so the guard holds
        // the current object.
        if (FT_Glyph_StrokeBorder(&object.glyph, stroker_, 0, 1) != 0)
          FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 385);
      } else if (strokeType_ == 3) {
        if (FT_Glyph_StrokeBorder(&object.glyph, stroker_, 1, 1) != 0)
          FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 389);
      }
    }
    // A face from outside may scale a glyph to any size: refuse one that could never fit the atlas
    // before it is rendered.
    FT_BBox box;
    FT_Glyph_Get_CBox(object.glyph, FT_GLYPH_BBOX_PIXELS, &box);
    // The box may be 4092 pixels wide or high. That leaves room in the 4096 pixel atlas for the
    // border of 2 and for the pixel that the sub-pixel shift, not yet applied here, can add.
    if (int64_t{box.xMax} - box.xMin > kMaxAtlasSide - 4 || int64_t{box.yMax} - box.yMin > kMaxAtlasSide - 4)
      FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 367);

    // Spreads the positions evenly over one pixel, in 1/64 units: with 4 positions the shifts are
    // 0, 16, 32 and 48.
    FT_Vector origin{static_cast<FT_Pos>((k * 64) / positions), 0};
    if (FT_Glyph_To_Bitmap(&object.glyph, FT_RENDER_MODE_NORMAL, &origin, 1) != 0)
      FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 397);
    const FT_BitmapGlyph rendered = reinterpret_cast<FT_BitmapGlyph>(object.glyph);
    const FT_Bitmap& source = rendered->bitmap;
    GlyphBitmap& bitmap = glyphBitmaps_[glyph * positions + k];
    GlyphTexture& texture = font.glyphTextures[glyph * positions + k];
    // A glyph without ink, such as a space, leaves its bitmap and texture slots as they were made
    // and counts through its metrics alone.
    if (source.width != 0 && source.rows != 0) {
      if (source.pixel_mode != FT_PIXEL_MODE_GRAY) FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 397);
      const int32_t width = static_cast<int32_t>(source.width);
      const int32_t rows = static_cast<int32_t>(source.rows);
      // One empty pixel on each side keeps filtered sampling from picking up a neighbour in the
      // atlas.
      bitmap.width = width + 2;
      bitmap.height = rows + 2;
      bitmap.pixels.assign(static_cast<size_t>(bitmap.width) * bitmap.height, 0);
      const int32_t pitch = source.pitch < 0 ? -source.pitch : source.pitch;
      const auto& gamma = GammaTable();
      for (int32_t row = 0; row < rows; ++row) {
        // A negative pitch means the rows are stored bottom up.
        const int32_t fromRow = source.pitch < 0 ? rows - 1 - row : row;
        const uint8_t* from = source.buffer + static_cast<size_t>(fromRow) * pitch;
        // Starts one row down and one pixel in, inside the border that assign filled with zeros.
        uint8_t* to = bitmap.pixels.data() + static_cast<size_t>(row + 1) * bitmap.width + 1;
        for (int32_t x = 0; x < width; ++x) to[x] = gamma[from[x]];
      }
      texture.offsetX = rendered->left - 1;
      // FreeType's top counts upwards from the baseline and this offset downwards, with one more
      // pixel for the border: a top of 10 gives -11.
      texture.offsetY = -rendered->top - 1;
      texture.width = width + 2;
      texture.height = rows + 2;
    } else if (source.width != 0 || source.rows != 0) {
      FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 408);
    }
  }

  // 26.6 to whole pixels, rounding down.
  if (hinting_ != 0) ReadMetrics(face_->glyph->metrics, 6, metrics);

  font.maxTop = std::max(font.maxTop, metrics.bearingY);
  // The bottom edge lies one height below the top: a bearing of 10 and a height of 13 give -3.
  font.minBottom = std::min(font.minBottom, metrics.bearingY - metrics.height);
  font.minLeft = std::min(font.minLeft, metrics.bearingX);
  font.maxRight = std::max(font.maxRight, metrics.bearingX + metrics.width);
}

void FontBuilder::PackAtlas(Font& font) {
  int32_t width = 0;
  int32_t height = 0;
  if (!Pack(withPixels_, width, height, placements_, kMaxAtlasExponent))
    FATAL_ERROR("Daxo/ResourceSystem/FontBuilder", 198);
  Image& atlas = *font.atlas;
  atlas.width = atlas.storedWidth = width;
  atlas.height = atlas.storedHeight = height;
  atlas.pixels.assign(static_cast<size_t>(width) * height, 0);

  for (size_t i = 0; i < glyphBitmaps_.size(); ++i) {
    const GlyphBitmap& bitmap = glyphBitmaps_[i];
    if (bitmap.width == 0) continue;
    const PackPosition& at = placements_.at(&bitmap);
    // Rows in the atlas are longer than in the bitmap, or just as long, so each row is copied to
    // its own place.
    for (int32_t row = 0; row < bitmap.height; ++row)
      std::memcpy(atlas.pixels.data() + static_cast<size_t>(at.y + row) * width + at.x,
                  bitmap.pixels.data() + static_cast<size_t>(row) * bitmap.width,
                  static_cast<size_t>(bitmap.width));
    GlyphTexture& texture = font.glyphTextures[i];
    // The coordinates are fractions of the atlas and take in the border: a bitmap 32 pixels wide
    // at x 64 in an atlas 256 wide spans 0.25 to 0.375.
    texture.left = static_cast<float>(at.x) / static_cast<float>(width);
    texture.top = static_cast<float>(at.y) / static_cast<float>(height);
    texture.right = static_cast<float>(at.x + bitmap.width) / static_cast<float>(width);
    texture.bottom = static_cast<float>(at.y + bitmap.height) / static_cast<float>(height);
  }
}

// Builds the table that Font::GetGlyphIndex reads. After its first entry codePoints_ only rises,
// since the ranges are walked in order and do not overlap, so a single walk meets the pages in
// order and the last code point gives the last page.
void FontBuilder::BuildPages(Font& font) {
  // With only the missing glyph the tables stay empty, and each lookup gives glyph 0.
  if (codePoints_.size() < 2) return;
  const uint32_t firstPage = codePoints_[1] / Font::kPageSize;
  const uint32_t lastPage = codePoints_.back() / Font::kPageSize;
  font.firstPage = firstPage;
  font.pageOffsets.assign(lastPage - firstPage + 1, 0);
  font.glyphIndices.assign(Font::kPageSize, 0);
  uint32_t currentPage = firstPage;
  bool sharedBlockMade = false;
  uint32_t sharedBlock = 0;
  // For code points 65 and 600, page 0 has its block at 0, the empty pages 1 to 3 share the block
  // at 128 and page 4 gets the one at 256. Code point 600 is at place 88 of its page, so entry 344
  // holds its glyph index, 2.
  for (size_t i = 1; i < codePoints_.size(); ++i) {
    const uint32_t page = codePoints_[i] / Font::kPageSize;
    if (page > currentPage) {
      // Pages without glyphs share one block of zeros.
      for (uint32_t skipped = currentPage + 1; skipped < page; ++skipped) {
        if (!sharedBlockMade) {
          sharedBlock = static_cast<uint32_t>(font.glyphIndices.size());
          font.glyphIndices.resize(font.glyphIndices.size() + Font::kPageSize, 0);
          sharedBlockMade = true;
        }
        font.pageOffsets[skipped - firstPage] = sharedBlock;
      }
      font.pageOffsets[page - firstPage] = static_cast<uint32_t>(font.glyphIndices.size());
      font.glyphIndices.resize(font.glyphIndices.size() + Font::kPageSize, 0);
      currentPage = page;
    }
    font.glyphIndices[font.pageOffsets[page - firstPage] + codePoints_[i] % Font::kPageSize] =
        static_cast<uint32_t>(i);
  }
}

}  // namespace Daxo
