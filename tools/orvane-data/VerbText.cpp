// orvane-data text FONT.ttf TEXT OUT.png [SIZE]: builds the game's font from a font file and renders
// one line with its atlas glyphs, placed as the display driver places them, on a plain background.
// TEXT is stored text: the font's own signs ("d$j#") show as the letters they stand for.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "Core/NumberGlyphMap.h"
#include "Core/SFont.h"
#include "Core/SFontFace.h"
#include "Daxo/OS/FileHandle.h"
#include "Daxo/ResourceSystem/Font.h"
#include "Daxo/ResourceSystem/FontBuilder.h"
#include "Daxo/ResourceSystem/FontDescription.h"
#include "Verb.h"
#include "common/PngWriter.h"
#include "common/RgbaImage.h"

namespace {

// Pixels left free on each side of the line; width and height therefore both grow by 16.
constexpr int kMargin = 8;
constexpr uint8_t kBackground[3] = {245, 240, 228};
constexpr uint8_t kInk[3] = {32, 28, 40};

int RunText(const std::vector<std::string>& args) {
  if (args.size() != 3 && args.size() != 4) {
    std::fprintf(stderr, "usage: orvane-data text FONT.ttf TEXT OUT.png [SIZE]\n");
    return 2;
  }
  float size = 28;
  if (args.size() == 4) {
    size = std::strtof(args[3].c_str(), nullptr);
    // Written as a negated range so that NaN, which fails every comparison, is refused too. Text
    // without a number makes strtof return 0 and is caught here as well.
    if (!(size > 0 && size <= 512)) {
      std::fprintf(stderr, "orvane-data: SIZE must be a number from 1 to 512\n");
      return 2;
    }
  }
  std::vector<uint8_t> bytes;
  if (!Daxo::FileHandle::ReadWholeFile(args[0], bytes)) {
    std::fprintf(stderr, "orvane-data: cannot open %s\n", args[0].c_str());
    return 1;
  }

  // The text drawer's description, code page included.
  Daxo::FontDescription description = SFont::MakeDescription(args[0]);
  // The size must be set before Configure hands the description to the builder.
  description.size = size;
  Daxo::FontBuilder builder;
  builder.AddBasicLatinRange();
  builder.Configure(description);
  const std::unique_ptr<Daxo::Font> font = builder.Build(bytes.data(), bytes.size());

  SFontFace face;
  // The face borrows the font through a plain pointer; the font is declared first and so outlives
  // it.
  face.font = font.get();
  const std::string& text = args[1];
  const char* first = text.data();
  const char* last = first + text.size();
  // Turns font units into pixels: with an em size of 28 and 2048 units per em, 1024 units become
  // 14 pixels.
  const float s = font->emSize / static_cast<float>(font->unitsPerEm);
  const int width =
      static_cast<int>(std::ceil(static_cast<float>(face.GetAdvanceSum(first, last)) * s)) + 2 * kMargin;
  const int height =
      static_cast<int>(std::ceil(static_cast<float>(font->ascender - font->descender) * s)) + 2 * kMargin;
  OrvaneTools::RgbaImage image(std::max(width, 1), height);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      uint8_t* p = image.At(x, y);
      p[0] = kBackground[0];
      p[1] = kBackground[1];
      p[2] = kBackground[2];
      p[3] = 255;
    }

  // The first inked pixel lands on the margin; each glyph takes the sub-pixel phase nearest to its pen.
  const int32_t phases = font->subPixelPositions;
  const Daxo::Image& atlas = *font->atlas;
  // The first glyph's leading offset is taken off the pen. If it comes to 1.5 pixels, the pen
  // starts at 6.5 and the ink at 8.
  float pen = kMargin - static_cast<float>(face.GetLeadingOffset(first, last)) * s;
  // Rounded up to a whole pixel, as phases exist only for the horizontal position: an ascender of
  // 25.3 pixels puts the baseline at 34.
  const float baseline = std::ceil(static_cast<float>(font->ascender) * s + kMargin);
  for (const char* p = first; p < last; ++p) {
    const uint8_t code = MapNumberGlyph(static_cast<uint8_t>(*p));
    const Daxo::GlyphMetrics& metrics = font->GetGlyph(code);
    // A glyph without width, such as a space, draws nothing, but the pen still moves on below.
    if (metrics.width != 0) {
      // The index is worked out from the address, so GetGlyph must return a reference into the
      // font's glyph array and not a copy.
      const size_t glyph = static_cast<size_t>(&metrics - font->glyphs.data());
      const float whole = std::floor(pen);
      // Half a phase is added so that truncation picks the nearest one. With 4 phases, a pen at
      // 10.3 gives step 1, the quarter-pixel texture. At 10.9 it gives step 4, which the lines
      // below turn into phase 0 of the next pixel.
      const int32_t step = static_cast<int32_t>((pen - whole + 0.5f / static_cast<float>(phases)) * phases);
      // Each glyph's phases lie side by side: glyph 5 in phase 1 of 4 is texture 21.
      const Daxo::GlyphTexture& texture = font->glyphTextures[glyph * phases + step % phases];
      const int x0 = static_cast<int>(whole) + step / phases + texture.offsetX;
      const int y0 = static_cast<int>(baseline) + texture.offsetY;
      // Atlas positions are stored as fractions of its size. Rounding undoes small float errors,
      // where truncation could land one pixel short.
      const int u0 = static_cast<int>(std::lround(texture.left * static_cast<float>(atlas.width)));
      const int v0 = static_cast<int>(std::lround(texture.top * static_cast<float>(atlas.height)));
      for (int y = 0; y < texture.height; ++y) {
        for (int x = 0; x < texture.width; ++x) {
          const int tx = x0 + x, ty = y0 + y;
          // Glyph pixels that fall outside the image are dropped, so the write below stays within
          // it.
          if (tx < 0 || ty < 0 || tx >= image.width || ty >= image.height) continue;
          const int coverage = atlas.pixels[static_cast<size_t>(v0 + y) * atlas.width + u0 + x];
          uint8_t* to = image.At(tx, ty);
          // Blends ink over what is there by coverage: 0 keeps the pixel, 255 gives pure ink, and
          // 128 on the bare background makes red 138. Alpha is left at 255.
          for (int c = 0; c < 3; ++c)
            to[c] = static_cast<uint8_t>((to[c] * (255 - coverage) + kInk[c] * coverage) / 255);
        }
      }
    }
    // Added without the scale s, since the pen counts in pixels; it uses the mapped code, so the
    // spacing fits the glyph drawn.
    pen += face.GetCharAdvance(code);
  }

  // Writing can fail in two ways, by returning false or by throwing; both end with exit code 1.
  try {
    if (!OrvaneTools::PngWriter::Write(args[2], image)) {
      std::fprintf(stderr, "orvane-data: cannot write %s\n", args[2].c_str());
      return 1;
    }
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "orvane-data: %s\n", error.what());
    return 1;
  }
  std::printf("%s: %zu glyphs, atlas %dx%d, line %dx%d\n", args[0].c_str(), font->glyphs.size(), atlas.width,
              atlas.height, image.width, image.height);
  return 0;
}

OrvaneData::RegisterVerb textVerb({"text", "FONT.ttf TEXT OUT.png [SIZE]",
                                   "builds the game's font from a font file and renders one line as PNG",
                                   &RunText});

}  // namespace
