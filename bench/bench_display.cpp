// 2D drawing of the Display at 1920 x 1080 through the OpenGL driver, offscreen: a page of text and a
// full-screen tiled background. Every frame ends with a 1 x 1 capture read, which waits for the GL to
// finish, so the figures are whole frames; compare each with EmptyFrame.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BenchFrames.h"
#include "BenchScreen.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/Font.h"
#include "Daxo/ResourceSystem/FontBuilder.h"
#include "Display/Display.h"
#include "Display/Driver/DisplayDriverGL.h"
#include "Game/SRawBitmap.h"
#include "common/DisplayFontHost.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr int kLines = 40;

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Bench : BenchScreen {
  std::unique_ptr<Daxo::Font> engineFont;
  Daxo::Image icons[SFont::kPictureCount];
  SFont font;
  OrvaneTools::DisplayFontHost host{display, &font};
  std::vector<std::string> page;
  Daxo::Image tile;
  std::vector<uint16_t> raw;

  Bench() : BenchScreen(kWidth, kHeight) {
    // The game's own text setup: DejaVu Sans with an outline, eight sub-pixel positions.
    const std::string typeface = ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    Daxo::FontBuilder builder;
    builder.AddBasicLatinRange();
    Daxo::FontDescription description;
    description.size = 16;
    description.subPixelPositions = 8;
    description.strokeType = Daxo::FontDescription::kStrokeOutside;
    description.strokeWidth = 1.5f;
    builder.Configure(description);
    engineFont = builder.Build(reinterpret_cast<const uint8_t*>(typeface.data()), typeface.size());
    for (Daxo::Image& icon : icons) {
      icon.format = Daxo::kImageBgra8;
      icon.width = icon.storedWidth = 16;
      icon.height = icon.storedHeight = 16;
      icon.pixels.assign(16 * 16 * 4, 200);
    }
    Daxo::Image* const pictures[SFont::kPictureCount] = {&icons[0], &icons[1], &icons[2], &icons[3]};
    font.Bind(&host, nullptr);
    font.InstallFont(engineFont.get(), pictures);
    for (int i = 0; i < kLines; ++i) {
      page.push_back("Line " + std::to_string(i) +
                     ": the quick brown fox jumps over the lazy dog, paid \x10\x15\x0e gold \x09 for a "
                     "cube \x94 and a scroll \xb5 (THE QUICK BROWN FOX)");
    }

    tile.format = Daxo::kImageBgrx8;
    tile.width = tile.storedWidth = 64;
    tile.height = tile.storedHeight = 64;
    tile.pixels.resize(64 * 64 * 4);
    for (size_t i = 0; i < tile.pixels.size(); ++i) tile.pixels[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
    // A 64 x 64 format-0 raw bitmap with a 256-colour palette.
    raw.assign(4 + 64 * 64 / 2 + 256, 0);
    auto* header = reinterpret_cast<SRawBitmap*>(raw.data());
    header->width = 64;
    header->height = 64;
    auto* indexes = reinterpret_cast<uint8_t*>(raw.data() + 4);
    for (int i = 0; i < 64 * 64; ++i) indexes[i] = static_cast<uint8_t>(i * 5 + i / 64);
    auto* palette = const_cast<uint16_t*>(header->GetPalette());
    for (int i = 0; i < 256; ++i) palette[i] = static_cast<uint16_t>(i * 257 + 3);
  }

  bool Begin() {
    const bool began = driver->BeginScene();
    driver->SetSampling2D();
    return began;
  }

  const SRawBitmap* Raw() const { return reinterpret_cast<const SRawBitmap*>(raw.data()); }
};

Bench& Get() {
  static Bench bench;
  return bench;
}

void EmptyFrame(benchmark::State& state) {
  Bench& b = Get();
  BenchFrames::Empty(state, [&] {
    b.Begin();
    b.Finish();
  });
}
BENCHMARK(EmptyFrame)->Apply(BenchFrames::Frame);

// Forty lines of about a hundred characters with number and picture glyphs, measured and drawn through
// the text drawer. An unchanged page is drawn from the text images (one strip of bands and the
// pictures per line); with argument 0 the images are off and every glyph is a quad.
void TextPage40Lines(benchmark::State& state) {
  Bench& b = Get();
  const int32_t line = b.font.GetLineHeight();
  b.driver->SetTextImageBudget(state.range(0) != 0 ? DisplayDriverGL::kTextImageBudget : 0);
  BenchFrames::Measure(state, [&] {
    b.Begin();
    b.font.SetColors(0xFFFFFFFFu, 0xFFE0E0FFu);
    for (int i = 0; i < kLines; ++i) {
      const int32_t y = 10 + i * (line + 2);
      b.font.DrawTextInRect(20, y, kWidth - 20, y + line, b.page[static_cast<size_t>(i)].c_str(),
                            SFont::kSingleLine);
    }
    b.Finish();
  });
  state.counters["glyphs"] = static_cast<double>(kLines * b.page[0].size());
  state.counters["images"] = static_cast<double>(b.driver->TextImageCount());
  state.counters["imageBytes"] = static_cast<double>(b.driver->TextImageBytes());
  b.driver->SetTextImageBudget(DisplayDriverGL::kTextImageBudget);
}
BENCHMARK(TextPage40Lines)->Arg(0)->Arg(1)->Apply(BenchFrames::Frame);

// A window background of 64 x 64 engine-image tiles with offsets: 31 x 18 quads.
void TiledBackgroundImage(benchmark::State& state) {
  Bench& b = Get();
  BenchFrames::Measure(state, [&] {
    b.Begin();
    b.display->DrawImageTiled(0, 0, &b.tile, kWidth, kHeight, 17, 9);
    b.Finish();
  });
}
BENCHMARK(TiledBackgroundImage)->Apply(BenchFrames::Frame);

// The same with a raw paletted bitmap, partial tiles on the right and at the bottom.
void TiledBackgroundRaw(benchmark::State& state) {
  Bench& b = Get();
  const SRawBitmap* raw = b.Raw();
  BenchFrames::Measure(state, [&] {
    b.Begin();
    b.display->DrawBitmapTiled(0, 0, raw->Pixels(), raw->GetPalette(), 64, 64, 0, kWidth, kHeight);
    b.Finish();
  });
}
BENCHMARK(TiledBackgroundRaw)->Apply(BenchFrames::Frame);

}  // namespace
