/*
 * Lays out a string as glyph quads and inline pictures and draws them, and keeps a small cache so
 * that repeated text is drawn from one texture. DrawText first looks its arguments up as a byte
 * key: an unknown text is drawn glyph by glyph and only its key is stored, the second draw tries
 * to build a coverage image, and later draws reuse that image. Pictures of texts drawn from images
 * are queued, and FlushTextPictures draws them in batches before anything that must come after
 * them. The glyph lists are members refilled by each DrawText call, and BuildTextImage and
 * DrawTextPictures read them, so both depend on the layout loop having just run.
 */
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "Core/NumberGlyphMap.h"
#include "Core/SFontFace.h"
#include "Core/SPictureGlyph.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/Font.h"
#include "Display/Driver/DisplayDriverGL.h"
#include "Display/Driver/PixelPrograms.h"

namespace {

// These two colours replace the caller's fill colour for bytes found in NumberGlyphMap1 and
// NumberGlyphMap2. The outline and shadow keep the colours passed in.
constexpr float kPaleYellow[4] = {1.0f, 0.98431f, 0.65490f, 1.0f};
constexpr float kLightBlue[4] = {0.45098f, 0.73333f, 0.93725f, 1.0f};
// The picture code that is drawn in the caller's text colour; other pictures are drawn with white,
// which leaves their own colours alone.
constexpr uint8_t kTintedPicture = 148;

// Truncates instead of rounding, so 0.5 gives 127. The clamp comes before the cast because an
// out-of-range value would spill into the neighbouring channels once shifted.
uint32_t ColourByte(float value) {
  return static_cast<uint32_t>(std::clamp(value * 255.0f, 0.0f, 255.0f));
}

// Packs R, G, B, A floats as 0xAARRGGBB. kPaleYellow, for instance, becomes 0xFFFFFAA6, since
// 0.98431 * 255 is just under 251 and truncates to 250.
uint32_t ToArgb(const float colour[4]) {
  return ColourByte(colour[3]) << 24 | ColourByte(colour[0]) << 16 | ColourByte(colour[1]) << 8 |
         ColourByte(colour[2]);
}

}  // namespace

// Turns one character into a quad on whole pixels and appends it to `list`. An empty font, a glyph
// of zero width or an image index past the font's images appends nothing and returns false;
// DrawText then skips the outline too but still advances the pen.
bool DisplayDriverGL::PlaceGlyph(const Daxo::Font& font, uint32_t code, float penX, float baseline,
                                 const float colour[4], std::vector<GlyphEntry>& list) {
  if (font.glyphs.empty()) return false;
  const uint32_t glyph = font.GetGlyphIndex(code);
  if (font.glyphs[glyph].width == 0) return false;
  // The pre-rendered sub-pixel variant nearest the pen, placed on whole pixels.
  const int32_t steps = std::max(font.subPixelPositions, 1);
  const float fx = std::floor(penX);
  const float fraction = penX - fx;
  // Adding half a step rounds to the nearest variant. With 4 steps and a pen at 10.3, (0.3 +
  // 0.125) * 4 = 1.7 gives variant 1; at 10.9 the sum is 4.1, so j is 4, which means variant 0 of
  // the next pixel.
  const int32_t j =
      static_cast<int32_t>((fraction + 0.5f / static_cast<float>(steps)) * static_cast<float>(steps));
  const int32_t variant = j % steps;
  // Carries a pen that rounded up past its last variant into the next whole pixel: j = 4 with 4
  // steps moves the quad one pixel right.
  const int32_t carry = j / steps;
  // The variants of a glyph lie next to one another in glyphTextures: glyph 5 with 4 steps and
  // variant 2 is image 22.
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

// Draws with whatever program, texture size and texture are current, so the caller must have set
// up the atlas of this same `font` beforehand.
void DisplayDriverGL::DrawGlyphList(const std::vector<GlyphEntry>& list, const Daxo::Font& font) {
  // Four vertices a glyph, in strips of as many glyphs as the vertex array holds, so that no line is
  // too long to draw; the strips go in order, so overlapping glyphs blend as in one draw.
  const size_t n = list.size();
  for (size_t first = 0; first < n; first += kMaxQuads) {
    const int32_t count = static_cast<int32_t>(std::min(n - first, static_cast<size_t>(kMaxQuads)));
    ScreenVertex* v = ReserveVertices(4 * count);
    for (int32_t i = 0; i < count; ++i) {
      const GlyphEntry& e = list[first + static_cast<size_t>(i)];
      // The image index was range-checked by PlaceGlyph against the font it was given, so the list
      // must be drawn with that font: outline entries with the outline font, fill entries with the
      // main one.
      const Daxo::GlyphTexture& t = font.glyphTextures[static_cast<size_t>(e.image)];
      const uint32_t colour = ToArgb(e.colour);
      ScreenVertex* q = v + 4 * i;
      q[0] = {e.x0, e.y0, 0.0f, 1.0f, colour, t.left, t.top};
      q[1] = {e.x1, e.y0, 0.0f, 1.0f, colour, t.right, t.top};
      q[2] = {e.x0, e.y1, 0.0f, 1.0f, colour, t.left, t.bottom};
      q[3] = {e.x1, e.y1, 0.0f, 1.0f, colour, t.right, t.bottom};
    }
    DrawQuads(count);
  }
}

// Draws one line in this order: shadow, outline, fill, pictures. A shadow is cast by the outline
// if the text has one, otherwise by the fill, so it always comes from the outermost shape.
void DisplayDriverGL::DrawText(const char* text, float x, float y, const SFontFace* face,
                               const RenderState* state, const float* colour, const float* outlineColour,
                               const float* shadowColour) {
  // SetBlend and not SetAlphaBlend, because the latter would draw the waiting pictures here and
  // defeat the batching across lines.
  SetBlend(true);
  fillGlyphs_.clear();
  outlineGlyphs_.clear();
  shadowGlyphs_.clear();
  pictureGlyphs_.clear();
  if (window_ == nullptr || face == nullptr || face->font == nullptr || text == nullptr) return;
  const Daxo::Font& font = *face->font;
  const Daxo::Font* outline = font.outline.get();
  const bool outlined = outline != nullptr && state->outline != 0;
  const bool shadowed = state->mode == 1;
  // Guards the division that gives the scale `s` below.
  if (font.unitsPerEm <= 0) return;

  // A text drawn again with the same arguments gives the same glyph lists: draw its image instead.
  TextImageList::iterator cached = textImages_.end();
  if (textImageBudget_ > 0) {
    MakeTextKey(textKey_, text, x, y, face, state, colour, outlineColour, shadowColour);
    if (auto found = textImageIndex_.find(textKey_); found != textImageIndex_.end()) {
      cached = found->second;
      // Splicing moves the entry to the front without invalidating iterators, so both `cached` and
      // the one in textImageIndex_ stay usable, and the back of the list remains the least
      // recently drawn text.
      textImages_.splice(textImages_.begin(), textImages_, cached);
      // An entry without a texture is either on its second draw or marked perGlyph. Both fall
      // through to the layout with `cached` set, which later tells them apart from a new text.
      if (cached->texture) {
        DrawTextImage(*cached);
        DeferTextPictures(*cached);
        return;
      }
    }
  }
  // This text is about to be laid out and drawn afresh, so pictures of earlier texts have to reach
  // the framebuffer first to stay beneath it.
  FlushTextPictures();

  // Pixels per font unit of the built font.
  const float s = font.emSize / static_cast<float>(font.unitsPerEm);
  const char* end = text + std::char_traits<char>::length(text);
  float penX = x;
  // Rounds to the nearest whole pixel with halves going down: 10.5 stays 10, while 10.6 becomes
  // 11.
  if (font.metricsInPixels) penX = std::ceil(penX - 0.5f);
  // The first visible pixel of the text lands on the position.
  const float leading = static_cast<float>(face->GetLeadingOffset(text, end));
  // The leading offset is already in pixels for a font with pixel metrics and in font units
  // otherwise, hence the scaling in one case only.
  penX -= font.metricsInPixels ? leading : leading * s;
  // The baseline is rounded up to a whole pixel, which keeps glyph quads on whole rows;
  // BuildTextImage rejects quads that are not.
  const float baseline = std::ceil(static_cast<float>(font.ascender) * s + y);

  for (const char* p = text; p < end; ++p) {
    // Read as unsigned because plain char may be signed, and bytes above 127 would then not match
    // the map keys.
    const uint8_t byte = static_cast<uint8_t>(*p);
    uint8_t code = byte;
    const float* glyphColour = colour;
    // A mapped byte changes both the code and the colour. The first map wins if both contain the
    // byte.
    if (auto found = NumberGlyphMap1.find(byte); found != NumberGlyphMap1.end()) {
      code = found->second;
      glyphColour = kPaleYellow;
    } else if (auto found2 = NumberGlyphMap2.find(byte); found2 != NumberGlyphMap2.end()) {
      code = found2->second;
      glyphColour = kLightBlue;
    }
    // A picture takes precedence over the font's glyph for the same code. One with no width or no
    // image draws nothing, yet its advance is still added below.
    if (const SPictureGlyph* picture = face->FindPicture(code)) {
      if (picture->width != 0 && picture->picture != nullptr) {
        PictureEntry entry;
        entry.image = picture->picture;
        entry.x = penX + static_cast<float>(picture->leftBearing) * s;
        entry.y = baseline - static_cast<float>(picture->topBearing) * s;
        entry.width = static_cast<float>(picture->width) * s;
        entry.height = static_cast<float>(picture->height) * s;
        // The visible size of the picture, not the stored size, which may be padded. Dividing it
        // by the texture's size later keeps the padding out of the quad.
        entry.sourceWidth = static_cast<float>(picture->picture->width);
        entry.sourceHeight = static_cast<float>(picture->picture->height);
        entry.colour = 0xFFFFFFFFu;
        if (code == kTintedPicture) {
          // The tint takes red, green and blue from the text colour but forces full alpha, so
          // translucent text still gets an opaque tinted picture.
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
    // Advances by the mapped code, so a number glyph takes the width of the digit shown. The
    // advance is added unscaled, in pixels.
    penX += face->GetCharAdvance(code);
  }

  auto drawShadowOf = [&](const std::vector<GlyphEntry>& list, const Daxo::Font& of) {
    // Works on a copy because the source list is drawn afterwards at its own place and in its own
    // colours.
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

  if (textImageBudget_ > 0) {
    if (cached == textImages_.end()) {
      // Seen once: only the key is kept, so that text that changes every frame builds no image.
      textImages_.emplace_front();
      textImages_.front().key = textKey_;
      // The index key is a view, so it must point at the string inside the list node, which stays
      // put for the entry's lifetime. A view of textKey_ would change with the next text.
      textImageIndex_.emplace(textImages_.front().key, textImages_.begin());
      while (textImages_.size() > kTextImageEntries) DropTextImage(std::prev(textImages_.end()));
    } else if (!cached->perGlyph) {
      // Success fills in the planes, texture and byte size; the pictures and the running byte
      // total are added here, once per entry.
      if (BuildTextImage(*cached, font, outline, outlined, shadowed, state, shadowColour)) {
        cached->pictures.assign(pictureGlyphs_.begin(), pictureGlyphs_.end());
        textImageBytes_ += cached->bytes;
        // Evicts from the least recently drawn end and stops at this entry, which the splice put
        // at the front. BuildTextImage refuses an image larger than the budget, so dropping the
        // others is enough to get within it.
        while (textImageBytes_ > textImageBudget_ && std::prev(textImages_.end()) != cached)
          DropTextImage(std::prev(textImages_.end()));
        DrawTextImage(*cached);
        DeferTextPictures(*cached);
        return;
      }
      // Remembers the refusal, so later draws of this text go straight to glyph quads without
      // repeating the costly overlap tests.
      cached->perGlyph = true;
    }
  }

  const int32_t glyphProgram = PixelPrograms::Index(PixelPrograms::kGlyph, 0, 0);
  if (outlined && !outlineGlyphs_.empty() && outline->atlas != nullptr) {
    TextureHandle atlas = nullptr;
    // The atlas is fetched right before its own draws, and the outline and fill may use different
    // atlases, so each layer sets up its texture and size again.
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
    // With an outline the shadow has been drawn from the outline glyphs already; a second one here
    // would blend twice.
    if (shadowed && !outlined) drawShadowOf(fillGlyphs_, font);
    DrawGlyphList(fillGlyphs_, font);
  }
  DrawTextPictures();
}

// Draws the pictures at once, over the glyphs, on the path where the text has no image. Texts with
// an image queue theirs through DeferTextPictures instead.
void DisplayDriverGL::DrawTextPictures() {
  for (const PictureEntry& picture : pictureGlyphs_) {
    // Fetched just before its draw, so that a texture made for a later one cannot free it first.
    TextureHandle texture = nullptr;
    GetImageTexture(&texture, picture.image);
    QuadCore(QuadProgram(false), texture, picture.x, picture.y, picture.width, picture.height, 0.0f, 0.0f,
             picture.sourceWidth, picture.sourceHeight, picture.colour, false);
  }
}

// ---- Text images ----
// A text image holds the atlas coverage of a text's glyphs, copied texel for texel, in bands: the
// glyph program draws a band with a vertex colour exactly as it drew each glyph quad. Glyphs of one
// layer whose ink overlaps go to later bands, in drawing order, so that every pixel blends the same
// glyphs in the same order; pixels of no ink are discarded either way.

void DisplayDriverGL::MakeTextKey(std::string& key, const char* text, float x, float y, const SFontFace* face,
                                  const RenderState* state, const float* colour, const float* outlineColour,
                                  const float* shadowColour) {
  // The terminator separates the text, whose length varies, from the raw bytes that follow. The
  // text itself cannot contain a zero byte, so the boundary is unambiguous.
  key.assign(text);
  key += '\0';
  // Values are compared by their bytes, so 0.0 and -0.0 give different keys. That costs an extra
  // entry but cannot match a wrong one.
  auto add = [&key](const void* data, size_t size) { key.append(static_cast<const char*>(data), size); };
  const Daxo::Font* font = face->font;
  const Daxo::Font* outline = font->outline.get();
  // The atlas pointers are part of the key so that a font whose atlas is replaced by another
  // object no longer matches images copied from the old one.
  const Daxo::Image* atlases[2] = {font->atlas.get(), outline != nullptr ? outline->atlas.get() : nullptr};
  add(&x, sizeof x);
  add(&y, sizeof y);
  add(&face, sizeof face);
  add(&font, sizeof font);
  add(&outline, sizeof outline);
  add(atlases, sizeof atlases);
  if (face->pictureGlyphs != nullptr) {
    // The picture set can change while the face stays the same; including each byte with its
    // picture pointer makes such a change miss the cache.
    for (const auto& [byte, glyph] : *face->pictureGlyphs) {
      add(&byte, sizeof byte);
      add(&glyph.picture, sizeof glyph.picture);
    }
  }
  add(&state->mode, sizeof state->mode);
  add(&state->outline, sizeof state->outline);
  add(colour, 4 * sizeof(float));
  // The outline colour, like the shadow values below, counts only when it affects the result. Text
  // without an outline therefore shares one entry whatever outline colour is passed, and the
  // pointer is not read. The conditions must match those in DrawText.
  if (outline != nullptr && state->outline != 0) add(outlineColour, 4 * sizeof(float));
  if (state->mode == 1) {
    add(&state->shadowX, sizeof state->shadowX);
    add(&state->shadowY, sizeof state->shadowY);
    add(shadowColour, 4 * sizeof(float));
  }
}

// Sorts glyphs into bands, packs the bands into one texture, copies the atlas texels and records
// the quads to draw. Each failing return comes before `image` is touched, so a refused entry stays
// as it was and DrawText can go on with the glyph lists.
bool DisplayDriverGL::BuildTextImage(TextImage& image, const Daxo::Font& font, const Daxo::Font* outline,
                                     bool outlined, bool shadowed, const RenderState* state,
                                     const float* shadowColour) {
  struct Layer {
    const std::vector<GlyphEntry>* glyphs;
    const Daxo::Font* font;
    bool shadow;
  };
  // At most the outline and the fill, stored in drawing order; the planes are later emitted in the
  // same order.
  Layer layers[2];
  int32_t layerCount = 0;
  if (outlined && !outlineGlyphs_.empty() && outline->atlas != nullptr)
    layers[layerCount++] = {&outlineGlyphs_, outline, shadowed};
  if (!fillGlyphs_.empty() && font.atlas != nullptr)
    layers[layerCount++] = {&fillGlyphs_, &font, shadowed && !outlined};
  // A shadow off whole pixels samples between texels: only the glyph quads draw it alike.
  if (shadowed &&
      (state->shadowX != std::floor(state->shadowX) || state->shadowY != std::floor(state->shadowY)))
    return false;

  // Glyphs of one layer, overlap level and colour. The rectangle is in window pixels, with right
  // and bottom exclusive; column and row are filled in when the bands are packed.
  struct Band {
    int32_t layer;
    int32_t sub;
    uint32_t colour;
    int32_t left, top, right, bottom;
    int32_t column, row;
  };
  std::vector<Band> bands;
  std::vector<int32_t> bandOf[2];
  std::vector<int32_t> texelX[2];
  std::vector<int32_t> texelY[2];
  for (int32_t l = 0; l < layerCount; ++l) {
    const std::vector<GlyphEntry>& glyphs = *layers[l].glyphs;
    const Daxo::Font& f = *layers[l].font;
    const Daxo::Image& atlas = *f.atlas;
    // The texels are read straight from the image's bytes, one byte each, so the format must be
    // gray and the first level complete.
    if (atlas.format != Daxo::kImageGray8 || atlas.storedWidth <= 0 || atlas.storedHeight <= 0 ||
        atlas.pixels.size() <
            static_cast<size_t>(atlas.storedWidth) * static_cast<size_t>(atlas.storedHeight))
      return false;
    const size_t n = glyphs.size();
    texelX[l].resize(n);
    texelY[l].resize(n);
    std::vector<int32_t> sub(n, 0);
    for (size_t i = 0; i < n; ++i) {
      const GlyphEntry& e = glyphs[i];
      const Daxo::GlyphTexture& t = f.glyphTextures[static_cast<size_t>(e.image)];
      // The quad must map texels one to one onto whole pixels.
      const float tx = t.left * static_cast<float>(atlas.storedWidth);
      const float ty = t.top * static_cast<float>(atlas.storedHeight);
      // The comparisons are exact on purpose, as any fraction would mean filtering between texels.
      // The limit of 1.0e6 keeps coordinates where floats still hold whole numbers exactly and the
      // casts to int32_t cannot overflow.
      if (tx != std::floor(tx) || ty != std::floor(ty) || e.x0 != std::floor(e.x0) ||
          e.y0 != std::floor(e.y0) ||
          t.right * static_cast<float>(atlas.storedWidth) != tx + static_cast<float>(t.width) ||
          t.bottom * static_cast<float>(atlas.storedHeight) != ty + static_cast<float>(t.height) ||
          e.x1 - e.x0 != static_cast<float>(t.width) || e.y1 - e.y0 != static_cast<float>(t.height) ||
          tx + static_cast<float>(t.width) > static_cast<float>(atlas.storedWidth) ||
          ty + static_cast<float>(t.height) > static_cast<float>(atlas.storedHeight) ||
          std::fabs(e.x0) > 1.0e6f || std::fabs(e.y0) > 1.0e6f)
        return false;
      texelX[l][i] = static_cast<int32_t>(tx);
      texelY[l][i] = static_cast<int32_t>(ty);
    }
    // Coverage of glyph i at a window pixel. The pixel must lie inside that glyph's quad; the
    // overlap loop guarantees this by visiting the intersection only.
    auto texel = [&](size_t i, int32_t px, int32_t py) {
      const GlyphEntry& e = glyphs[i];
      const size_t ax = static_cast<size_t>(texelX[l][i] + px - static_cast<int32_t>(e.x0));
      const size_t ay = static_cast<size_t>(texelY[l][i] + py - static_cast<int32_t>(e.y0));
      return atlas.pixels[ay * static_cast<size_t>(atlas.storedWidth) + ax];
    };
    // Each glyph goes one band after the last earlier glyph its ink meets.
    for (size_t i = 0; i < n; ++i) {
      const GlyphEntry& a = glyphs[i];
      for (size_t j = 0; j < i; ++j) {
        const GlyphEntry& b = glyphs[j];
        const int32_t x0 = static_cast<int32_t>(std::max(a.x0, b.x0));
        const int32_t x1 = static_cast<int32_t>(std::min(a.x1, b.x1));
        const int32_t y0 = static_cast<int32_t>(std::max(a.y0, b.y0));
        const int32_t y1 = static_cast<int32_t>(std::min(a.y1, b.y1));
        // Skips pairs whose quads do not overlap and those that could not raise sub[i] anyway,
        // which saves the texel scan. sub[j] is final by now, since j comes before i.
        if (x0 >= x1 || y0 >= y1 || sub[j] + 1 <= sub[i]) continue;
        bool meet = false;
        for (int32_t py = y0; py < y1 && !meet; ++py)
          for (int32_t px = x0; px < x1 && !meet; ++px) meet = texel(i, px, py) != 0 && texel(j, px, py) != 0;
        // If B's ink meets A and C's ink meets B, the levels are 0, 1 and 2. A glyph that meets
        // nothing earlier stays at level 0, however late it comes in the text.
        if (meet) sub[i] = sub[j] + 1;
      }
    }
    bandOf[l].resize(n);
    // The search for a matching band starts here, so layers never share one; the outline must be
    // drawn completely before the fill.
    const int32_t firstBand = static_cast<int32_t>(bands.size());
    const int32_t subs = n == 0 ? 0 : *std::max_element(sub.begin(), sub.end()) + 1;
    // Going level by level appends bands in ascending order, which is the order they are drawn in.
    // Colours within a level get separate bands, but their ink does not overlap, so their relative
    // order does not matter.
    for (int32_t s = 0; s < subs; ++s) {
      for (size_t i = 0; i < n; ++i) {
        if (sub[i] != s) continue;
        const GlyphEntry& e = glyphs[i];
        const uint32_t c = ToArgb(e.colour);
        int32_t k = firstBand;
        while (k < static_cast<int32_t>(bands.size()) && !(bands[k].sub == s && bands[k].colour == c)) ++k;
        const int32_t x0 = static_cast<int32_t>(e.x0), y0 = static_cast<int32_t>(e.y0);
        const int32_t x1 = static_cast<int32_t>(e.x1), y1 = static_cast<int32_t>(e.y1);
        if (k == static_cast<int32_t>(bands.size())) {
          bands.push_back({l, s, c, x0, y0, x1, y1, 0, 0});
        } else {
          Band& b = bands[static_cast<size_t>(k)];
          b.left = std::min(b.left, x0);
          b.top = std::min(b.top, y0);
          b.right = std::max(b.right, x1);
          b.bottom = std::max(b.bottom, y1);
        }
        bandOf[l][i] = k;
      }
    }
  }
  // Text made of blanks or pictures alone has no coverage to store and stays on the per-glyph
  // path.
  if (bands.empty()) return false;

  // Bands on shelves of one texture, left to right.
  int32_t width = kTextImageShelf;
  // The widest band sets the width if it exceeds the minimum, so a band always fits on an empty
  // shelf.
  for (const Band& b : bands) width = std::max(width, b.right - b.left);
  int32_t height = 0;
  int32_t shelfX = 0;
  int32_t shelfHeight = 0;
  for (Band& b : bands) {
    // With width 256 and bands 200, 100 and 50 wide, all 20 high, the first lands at column 0, row
    // 0, the second opens a shelf at row 20, and the third follows it at column 100. The final
    // height is 40.
    if (shelfX + (b.right - b.left) > width) {
      height += shelfHeight;
      shelfX = 0;
      shelfHeight = 0;
    }
    b.column = shelfX;
    b.row = height;
    shelfX += b.right - b.left;
    shelfHeight = std::max(shelfHeight, b.bottom - b.top);
  }
  height += shelfHeight;
  // An upper bound: with an outline only that layer has a shadow, so fewer planes may result.
  // DrawTextImage reserves its vertices in one go, so the count must fit the vertex array.
  const size_t quads = bands.size() + (shadowed ? bands.size() : 0);
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (width > maxTextureSize_ || height > maxTextureSize_ || bytes > textImageBudget_ ||
      quads > static_cast<size_t>(kMaxQuads))
    return false;
  textPixels_.assign(bytes, 0);
  for (int32_t l = 0; l < layerCount; ++l) {
    const std::vector<GlyphEntry>& glyphs = *layers[l].glyphs;
    const Daxo::Image& atlas = *layers[l].font->atlas;
    for (size_t i = 0; i < glyphs.size(); ++i) {
      const GlyphEntry& e = glyphs[i];
      const Band& b = bands[static_cast<size_t>(bandOf[l][i])];
      const int32_t w = static_cast<int32_t>(e.x1 - e.x0);
      const int32_t h = static_cast<int32_t>(e.y1 - e.y0);
      // The glyph's offset inside its band plus the band's corner in the texture gives the
      // destination texel.
      const int32_t dx = static_cast<int32_t>(e.x0) - b.left + b.column;
      const int32_t dy = static_cast<int32_t>(e.y0) - b.top + b.row;
      for (int32_t py = 0; py < h; ++py) {
        const uint8_t* from = &atlas.pixels[static_cast<size_t>(texelY[l][i] + py) * atlas.storedWidth +
                                            static_cast<size_t>(texelX[l][i])];
        uint8_t* to = &textPixels_[static_cast<size_t>(dy + py) * width + static_cast<size_t>(dx)];
        // Zero texels draw nothing: they must not wipe the ink of a neighbour in the band.
        for (int32_t px = 0; px < w; ++px)
          if (from[px] != 0) to[px] = from[px];
      }
    }
  }

  image.planes.clear();
  const uint32_t shadowArgb = shadowed ? ToArgb(shadowColour) : 0;
  for (int32_t l = 0; l < layerCount; ++l) {
    // Pass 0 is the shadow and pass 1 the layer itself. Both use the same texels with a different
    // position and colour, so a shadow needs no extra texture space.
    for (int32_t pass = layers[l].shadow ? 0 : 1; pass < 2; ++pass) {
      const float sx = pass == 0 ? state->shadowX : 0.0f;
      const float sy = pass == 0 ? state->shadowY : 0.0f;
      for (const Band& b : bands) {
        if (b.layer != l) continue;
        image.planes.push_back({static_cast<float>(b.left) + sx, static_cast<float>(b.top) + sy, b.column,
                                b.row, b.right - b.left, b.bottom - b.top,
                                pass == 0 ? shadowArgb : b.colour});
      }
    }
  }
  // Starts from the first plane's corner, since starting from the zeroed rectangle would stretch
  // the bounds to the window origin. There is at least one plane because `bands` is not empty.
  image.bounds = {image.planes[0].x, image.planes[0].y, image.planes[0].x, image.planes[0].y};
  for (const TextPlane& p : image.planes) {
    image.bounds =
        image.bounds.Union({p.x, p.y, p.x + static_cast<float>(p.width), p.y + static_cast<float>(p.height)});
  }
  image.texture.reset(Upload(Format::kA8, width, height, 1, textPixels_.data(), bytes, "text"));
  image.bytes = bytes;
  return true;
}

void DisplayDriverGL::DrawTextImage(const TextImage& image) {
  // The image may go ahead of waiting pictures only where it cannot touch their pixels.
  if (!pendingPictures_.empty() && image.bounds.Meets(pendingReach_)) {
    for (const TextPlane& p : image.planes) {
      const PixelRect plane{p.x, p.y, p.x + static_cast<float>(p.width), p.y + static_cast<float>(p.height)};
      if (!plane.Meets(pendingReach_)) continue;
      for (const PictureEntry& picture : pendingPictures_) {
        if (plane.Meets(Reach(picture))) {
          // The flush empties pendingPictures_, the vector being iterated, so the loop must be
          // left at once. Further planes then find no pictures to test.
          FlushTextPictures();
          break;
        }
      }
    }
  }
  // While this is set FlushTextPictures returns without drawing, so the calls below leave the
  // waiting pictures queued.
  holdPictures_ = true;
  const Texture* texture = image.texture.get();
  UseProgram(PixelPrograms::Index(PixelPrograms::kGlyph, 0, 0));
  LoadTexSize(texture);
  BindTexture(0, texture);
  const float W = static_cast<float>(texture->width);
  const float H = static_cast<float>(texture->height);
  const int32_t n = static_cast<int32_t>(image.planes.size());
  ScreenVertex* v = ReserveVertices(4 * n);
  for (int32_t i = 0; i < n; ++i) {
    const TextPlane& p = image.planes[static_cast<size_t>(i)];
    const float x1 = p.x + static_cast<float>(p.width);
    const float y1 = p.y + static_cast<float>(p.height);
    const float u0 = static_cast<float>(p.column) / W;
    const float u1 = static_cast<float>(p.column + p.width) / W;
    const float v0 = static_cast<float>(p.row) / H;
    const float v1 = static_cast<float>(p.row + p.height) / H;
    ScreenVertex* q = v + 4 * i;
    q[0] = {p.x, p.y, 0.0f, 1.0f, p.colour, u0, v0};
    q[1] = {x1, p.y, 0.0f, 1.0f, p.colour, u1, v0};
    q[2] = {p.x, y1, 0.0f, 1.0f, p.colour, u0, v1};
    q[3] = {x1, y1, 0.0f, 1.0f, p.colour, u1, v1};
  }
  // One draw covers the planes in list order, so shadows, outline and fill blend in the same
  // sequence as separate glyph draws.
  DrawQuads(n);
  holdPictures_ = false;
}

// A picture at x = 10.4 with width 20 reaches from 9 to 32.
DisplayDriverGL::PixelRect DisplayDriverGL::Reach(const PictureEntry& picture) {
  // Every pixel a filtered quad can touch, with a pixel to spare.
  return {std::floor(picture.x) - 1.0f, std::floor(picture.y) - 1.0f,
          std::ceil(picture.x + picture.width) + 1.0f, std::ceil(picture.y + picture.height) + 1.0f};
}

// Queues the pictures of a text just drawn from its image. The queue holds no two pictures whose
// reaches overlap, which is what lets FlushTextPictures regroup them freely.
void DisplayDriverGL::DeferTextPictures(const TextImage& image) {
  // Waiting pictures that overlap one another keep their order: draw the earlier ones first. A draw
  // holds at most the vertex array.
  for (const PictureEntry& a : image.pictures) {
    const PixelRect reach = Reach(a);
    bool flush = pendingPictures_.size() >= static_cast<size_t>(kMaxQuads);
    if (!flush && !pendingPictures_.empty() && reach.Meets(pendingReach_)) {
      for (const PictureEntry& b : pendingPictures_) {
        if (reach.Meets(Reach(b))) {
          flush = true;
          break;
        }
      }
    }
    if (flush) FlushTextPictures();
    // The reach left over from a flushed queue is stale, so an empty queue starts again from this
    // picture alone.
    pendingReach_ = pendingPictures_.empty() ? reach : pendingReach_.Union(reach);
    pendingPictures_.push_back(a);
  }
}

// Draws the queued pictures grouped by image and colour. The hold flag keeps the drawing calls
// made here from entering the flush again.
void DisplayDriverGL::FlushTextPictures() {
  if (holdPictures_ || pendingPictures_.empty()) return;
  holdPictures_ = true;
  // A flush can happen in the middle of other drawing, so the blending state is saved and put back
  // at the end.
  const bool blend = blend_;
  flushedPictures_.swap(pendingPictures_);
  pendingPictures_.clear();
  // No two of them overlap, so each picture and colour goes in one draw, in order of first use.
  const int32_t program = QuadProgram(false);
  for (size_t first = 0; first < flushedPictures_.size(); ++first) {
    // A copy, because the inner loop clears the image pointer of the entries it draws, starting
    // with this one.
    const PictureEntry lead = flushedPictures_[first];
    // A null image marks an entry that went out with an earlier group.
    if (lead.image == nullptr) continue;
    TextureHandle handle = nullptr;
    GetImageTexture(&handle, lead.image);
    const Texture* texture = SetUpQuad(program, handle, lead.colour);
    const float W = static_cast<float>(texture->width);
    const float H = static_cast<float>(texture->height);
    int32_t quads = 0;
    // Reserves room for every remaining entry, as the group's size is not known yet; DrawQuads
    // sends just those filled in. DeferTextPictures caps the queue at kMaxQuads, so the request
    // fits the vertex array.
    ScreenVertex* v = ReserveVertices(4 * static_cast<int32_t>(flushedPictures_.size() - first));
    for (size_t i = first; i < flushedPictures_.size(); ++i) {
      PictureEntry& e = flushedPictures_[i];
      if (e.image != lead.image || e.colour != lead.colour) continue;
      // As QuadCore lays a quad out.
      const float uRight = e.sourceWidth / W;
      const float vBottom = e.sourceHeight / H;
      ScreenVertex* q = v + 4 * quads;
      q[0] = {e.x, e.y, 0.0f, 1.0f, e.colour, 0.0f, 0.0f};
      q[1] = {e.x + e.width, e.y, 0.0f, 1.0f, e.colour, uRight, 0.0f};
      q[2] = {e.x, e.y + e.height, 0.0f, 1.0f, e.colour, 0.0f, vBottom};
      q[3] = {e.x + e.width, e.y + e.height, 0.0f, 1.0f, e.colour, uRight, vBottom};
      ++quads;
      e.image = nullptr;
    }
    BindTexture(0, texture);
    DrawQuads(quads);
  }
  flushedPictures_.clear();
  SetBlend(blend);
  holdPictures_ = false;
}

// Removes one entry along with its texture and its share of the byte total, which is zero for an
// entry holding just a key.
void DisplayDriverGL::DropTextImage(TextImageList::iterator it) {
  if (it->texture) DestroyTexture(it->texture);
  textImageBytes_ -= it->bytes;
  // The index goes first: its key is a view into the entry's string, which the list erase
  // destroys.
  textImageIndex_.erase(it->key);
  textImages_.erase(it);
}

void DisplayDriverGL::ReleaseTextImages() {
  for (TextImage& image : textImages_) {
    if (image.texture) DestroyTexture(image.texture);
  }
  // Cleared before the list, since its keys point into the list's strings.
  textImageIndex_.clear();
  textImages_.clear();
  textImageBytes_ = 0;
}

void DisplayDriverGL::SetTextImageBudget(size_t bytes) {
  textImageBudget_ = bytes;
  while (textImageBytes_ > textImageBudget_ && !textImages_.empty())
    DropTextImage(std::prev(textImages_.end()));
  // With a budget of 0 the loop stops once no texture bytes are left, which can leave entries that
  // hold only a key; this clears them too.
  if (textImageBudget_ == 0) ReleaseTextImages();
}

// Counts the entries that have a texture. Texts seen once and those marked perGlyph are in the
// list but are left out.
size_t DisplayDriverGL::TextImageCount() const {
  size_t count = 0;
  for (const TextImage& image : textImages_) count += image.texture ? 1 : 0;
  return count;
}
