#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "Core/NumberGlyphMap.h"
#include "Core/SFontFace.h"
#include "Core/SPictureGlyph.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/Font.h"
#include "Display/Driver/DisplayDriverGL.h"
#include "Display/Driver/PixelPrograms.h"

namespace {

constexpr float kPaleYellow[4] = {1.0f, 0.98431f, 0.65490f, 1.0f};
constexpr float kLightBlue[4] = {0.45098f, 0.73333f, 0.93725f, 1.0f};
constexpr uint8_t kTintedPicture = 148;

uint32_t ColourByte(float value) {
  return static_cast<uint32_t>(std::clamp(value * 255.0f, 0.0f, 255.0f));
}

uint32_t ToArgb(const float colour[4]) {
  return ColourByte(colour[3]) << 24 | ColourByte(colour[0]) << 16 | ColourByte(colour[1]) << 8 |
         ColourByte(colour[2]);
}

}  // namespace

bool DisplayDriverGL::PlaceGlyph(const Daxo::Font& font, uint32_t code, float penX, float baseline,
                                 const float colour[4], std::vector<GlyphEntry>& list) {
  if (font.glyphs.empty()) return false;
  const uint32_t glyph = font.GetGlyphIndex(code);
  if (font.glyphs[glyph].width == 0) return false;
  // The pre-rendered sub-pixel variant nearest the pen, placed on whole pixels.
  const int32_t steps = std::max(font.subPixelPositions, 1);
  const float fx = std::floor(penX);
  const float fraction = penX - fx;
  const int32_t j =
      static_cast<int32_t>((fraction + 0.5f / static_cast<float>(steps)) * static_cast<float>(steps));
  const int32_t variant = j % steps;
  const int32_t carry = j / steps;
  const size_t image = static_cast<size_t>(glyph) * static_cast<size_t>(steps) + static_cast<size_t>(variant);
  if (image >= font.glyphTextures.size()) return false;
  const Daxo::GlyphTexture& texture = font.glyphTextures[image];
  GlyphEntry entry;
  entry.image = static_cast<int32_t>(image);
  entry.x0 = fx + static_cast<float>(carry + texture.offsetX);
  entry.y0 = baseline + static_cast<float>(texture.offsetY);
  entry.x1 = entry.x0 + static_cast<float>(texture.width);
  entry.y1 = entry.y0 + static_cast<float>(texture.height);
  std::copy(colour, colour + 4, entry.colour);
  list.push_back(entry);
  return true;
}

void DisplayDriverGL::DrawGlyphList(const std::vector<GlyphEntry>& list, const Daxo::Font& font) {
  const int32_t n = static_cast<int32_t>(list.size());
  if (n < 1) return;
  // Four vertices a glyph: a longer line than the vertex array holds is the reservation's fatal report.
  ScreenVertex* v = ReserveVertices(4 * n);
  for (int32_t i = 0; i < n; ++i) {
    const GlyphEntry& e = list[static_cast<size_t>(i)];
    const Daxo::GlyphTexture& t = font.glyphTextures[static_cast<size_t>(e.image)];
    const uint32_t colour = ToArgb(e.colour);
    ScreenVertex* q = v + 4 * i;
    q[0] = {e.x0, e.y0, 0.0f, 1.0f, colour, t.left, t.top};
    q[1] = {e.x1, e.y0, 0.0f, 1.0f, colour, t.right, t.top};
    q[2] = {e.x0, e.y1, 0.0f, 1.0f, colour, t.left, t.bottom};
    q[3] = {e.x1, e.y1, 0.0f, 1.0f, colour, t.right, t.bottom};
  }
  DrawQuads(n);
}

void DisplayDriverGL::DrawText(const char* text, float x, float y, const SFontFace* face,
                               const RenderState* state, const float* colour, const float* outlineColour,
                               const float* shadowColour) {
  SetAlphaBlend(true);
  fillGlyphs_.clear();
  outlineGlyphs_.clear();
  shadowGlyphs_.clear();
  pictureGlyphs_.clear();
  if (window_ == nullptr || face == nullptr || face->font == nullptr || text == nullptr) return;
  const Daxo::Font& font = *face->font;
  const Daxo::Font* outline = font.outline.get();
  const bool outlined = outline != nullptr && state->outline != 0;
  const bool shadowed = state->mode == 1;
  if (font.unitsPerEm <= 0) return;

  // Pixels per font unit of the built font.
  const float s = font.emSize / static_cast<float>(font.unitsPerEm);
  const char* end = text + std::char_traits<char>::length(text);
  float penX = x;
  if (font.metricsInPixels) penX = std::ceil(penX - 0.5f);
  // The first visible pixel of the text lands on the position.
  const float leading = static_cast<float>(face->GetLeadingOffset(text, end));
  penX -= font.metricsInPixels ? leading : leading * s;
  const float baseline = std::ceil(static_cast<float>(font.ascender) * s + y);

  for (const char* p = text; p < end; ++p) {
    const uint8_t byte = static_cast<uint8_t>(*p);
    uint8_t code = byte;
    const float* glyphColour = colour;
    if (auto found = NumberGlyphMap1.find(byte); found != NumberGlyphMap1.end()) {
      code = found->second;
      glyphColour = kPaleYellow;
    } else if (auto found2 = NumberGlyphMap2.find(byte); found2 != NumberGlyphMap2.end()) {
      code = found2->second;
      glyphColour = kLightBlue;
    }
    if (const SPictureGlyph* picture = face->FindPicture(code)) {
      if (picture->width != 0 && picture->picture != nullptr) {
        PictureEntry entry;
        entry.image = picture->picture;
        entry.x = penX + static_cast<float>(picture->leftBearing) * s;
        entry.y = baseline - static_cast<float>(picture->topBearing) * s;
        entry.width = static_cast<float>(picture->width) * s;
        entry.height = static_cast<float>(picture->height) * s;
        entry.sourceWidth = static_cast<float>(picture->picture->width);
        entry.sourceHeight = static_cast<float>(picture->picture->height);
        entry.colour = 0xFFFFFFFFu;
        if (code == kTintedPicture) {
          entry.colour = 0xFF000000u | static_cast<uint32_t>(colour[0] * 255.0f) << 16 |
                         static_cast<uint32_t>(colour[1] * 255.0f) << 8 |
                         static_cast<uint32_t>(colour[2] * 255.0f);
        }
        pictureGlyphs_.push_back(entry);
      }
    } else if (PlaceGlyph(font, code, penX, baseline, glyphColour, fillGlyphs_) && outlined) {
      // The outline follows the glyph drawn: a number glyph gets its digit's outline, not the
      // missing glyph's box. Other bytes above 127 give glyph 0.
      const uint32_t outlineCode = code < 128 ? code : 0;
      PlaceGlyph(*outline, outlineCode, penX, baseline, outlineColour, outlineGlyphs_);
    }
    penX += face->GetCharAdvance(code);
  }

  auto drawShadowOf = [&](const std::vector<GlyphEntry>& list, const Daxo::Font& of) {
    shadowGlyphs_.assign(list.begin(), list.end());
    for (GlyphEntry& e : shadowGlyphs_) {
      e.x0 += state->shadowX;
      e.x1 += state->shadowX;
      e.y0 += state->shadowY;
      e.y1 += state->shadowY;
      std::copy(shadowColour, shadowColour + 4, e.colour);
    }
    DrawGlyphList(shadowGlyphs_, of);
  };

  const int32_t glyphProgram = PixelPrograms::Index(PixelPrograms::kGlyph, 0, 0);
  if (outlined && !outlineGlyphs_.empty() && outline->atlas != nullptr) {
    TextureHandle atlas = nullptr;
    GetImageTexture(&atlas, outline->atlas.get());
    const Texture* texture = CheckTexture(atlas);
    UseProgram(glyphProgram);
    LoadTexSize(texture);
    BindTexture(0, texture);
    if (shadowed) drawShadowOf(outlineGlyphs_, *outline);
    DrawGlyphList(outlineGlyphs_, *outline);
  }
  if (!fillGlyphs_.empty() && font.atlas != nullptr) {
    TextureHandle atlas = nullptr;
    GetImageTexture(&atlas, font.atlas.get());
    const Texture* texture = CheckTexture(atlas);
    UseProgram(glyphProgram);
    LoadTexSize(texture);
    BindTexture(0, texture);
    if (shadowed && !outlined) drawShadowOf(fillGlyphs_, font);
    DrawGlyphList(fillGlyphs_, font);
  }
  for (const PictureEntry& picture : pictureGlyphs_) {
    // Fetched just before its draw, so that a texture made for a later one cannot free it first.
    TextureHandle texture = nullptr;
    GetImageTexture(&texture, picture.image);
    QuadCore(QuadProgram(false), texture, picture.x, picture.y, picture.width, picture.height, 0.0f, 0.0f,
             picture.sourceWidth, picture.sourceHeight, picture.colour, false);
  }
}
