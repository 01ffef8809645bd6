// Frames of the OpenGL driver at 1920 x 1080, offscreen. Every frame ends with a 1 x 1 capture read,
// which waits for the GL to finish, so the figures are whole frames; compare each with EmptyFrame.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchFrames.h"
#include "BenchScreen.h"
#include "Display/Display.h"
#include "Display/Driver/DisplayDriverGL.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;

struct Bench : BenchScreen {
  std::vector<uint8_t> picture;
  std::vector<uint8_t> atlas;
  uint32_t maskBits[256 * 256 / 32] = {};
  TextureHandle texture = nullptr;
  TextureHandle overlay = nullptr;
  TextureHandle glyphs = nullptr;
  TextureHandle mask = nullptr;

  Bench() : BenchScreen(kWidth, kHeight) {
    picture.resize(256 * 256 * 4);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i * 7 + (i >> 10));
    driver->GetImageDataTexture(&texture, &picture,
                                {1, 256, 256, 1, picture.data(), picture.size(), "bench"});
    driver->GetImageDataTexture(&overlay, &maskBits,
                                {2, 256, 256, 1, picture.data(), picture.size(), "bench"});
    atlas.resize(512 * 512);
    for (size_t i = 0; i < atlas.size(); ++i) atlas[i] = static_cast<uint8_t>((i * 13) ^ (i >> 9));
    driver->GetImageDataTexture(&glyphs, &atlas, {0, 512, 512, 1, atlas.data(), atlas.size(), "atlas"});
    for (size_t i = 0; i < std::size(maskBits); ++i) maskBits[i] = 0x0F0F0F0Fu ^ static_cast<uint32_t>(i);
    AlphaMask alphaMask{256, 256, maskBits};
    driver->GetAlphaTexture(&mask, &alphaMask);
  }

  void FullScreenFan() {
    ScreenVertex* v = driver->ReserveVertices(4);
    v[0] = {0, 0, 0, 1, 0xFF102030u, 0, 0};
    v[1] = {kWidth, 0, 0, 0.5f, 0x80102030u, 1, 0};
    v[2] = {kWidth, kHeight, 0, 0.5f, 0x80102030u, 1, 1};
    v[3] = {0, kHeight, 0, 1, 0xFF102030u, 0, 1};
  }
};

Bench& Get() {
  static Bench bench;
  return bench;
}

constexpr int kLayers = 8;  // full-screen draws per frame

void EmptyFrame(benchmark::State& state) {
  Bench& b = Get();
  BenchFrames::Empty(state, [&] {
    b.driver->BeginScene();
    b.Finish();
  });
}
BENCHMARK(EmptyFrame)->Apply(BenchFrames::Frame);

enum Family { kPlain, kSharp, kColourised, kFillRect, kFan1, kFan2, kFan3, kFan4, kFan5 };

// Each unit gets its first `active` ranges, each over the whole hue circle.
void SetRanges(Bench& b, int active) {
  for (auto& unit : b.driver->colourisation.ranges) {
    for (int k = 0; k < 3; ++k) unit[k] = {0.1f, 0.1f, 0.0f, 0.0f, 1.0f, k < active ? 1.0f : 0.0f};
  }
}

void DrawLayers(Bench& b, Family family) {
  b.driver->BeginScene();
  // The view draws its fans unblended; the quads and the rectangle set blending themselves. Where an
  // unblended layer covers a whole tile the software rasteriser drops what lies under it, so those
  // families shade their last layer and the tiles the fan's diagonal splits; the translucent rectangle
  // shades all eight.
  b.driver->SetAlphaBlend(false);
  for (int i = 0; i < kLayers; ++i) {
    switch (family) {
      case kPlain:
      case kSharp:
        b.driver->DrawQuad(b.texture, 0, 0, kWidth, kHeight, 0, 0, 256, 256, 0xFFFFFFFFu);
        break;
      case kColourised:
        b.driver->DrawQuadColourised(b.texture, 0, 0, kWidth, kHeight, 0, 0, 256, 256, 0xFFFFFFFFu);
        break;
      case kFillRect:
        b.driver->FillRect(0x80FF8040u, 0, 0, kWidth, kHeight);
        break;
      case kFan1:
        b.FullScreenFan();
        b.driver->DrawFan1(b.texture);
        break;
      case kFan2:
        b.FullScreenFan();
        b.driver->DrawFan2(b.texture, b.overlay);
        break;
      case kFan3:
        b.FullScreenFan();
        b.driver->DrawFan3(b.texture, b.overlay, b.mask);
        break;
      case kFan4:
        b.FullScreenFan();
        b.driver->DrawFan4(b.texture, b.overlay, b.texture, b.mask);
        break;
      case kFan5:
        b.FullScreenFan();
        b.driver->DrawFan5(b.texture, b.overlay, b.texture, b.mask, b.mask);
        break;
    }
  }
  b.Finish();
}

void FullScreenQuads(benchmark::State& state) {
  Bench& b = Get();
  const auto family = static_cast<Family>(state.range(0));
  b.display->settings.sharper2D = family == kSharp;
  SetRanges(b, 3);
  b.driver->SetSampling2D();
  BenchFrames::Measure(state, [&] { DrawLayers(b, family); });
  b.display->settings.sharper2D = false;
  state.SetLabel(std::to_string(kLayers) + " full-screen layers");
}
BENCHMARK(FullScreenQuads)->ArgName("family")->DenseRange(kPlain, kFan5)->Apply(BenchFrames::Frame);

// The fans of three pictures with fewer active ranges than all nine: pictures without a colour variant
// draw with none.
void NineRangeFans(benchmark::State& state) {
  Bench& b = Get();
  const auto family = static_cast<Family>(state.range(0));
  SetRanges(b, static_cast<int>(state.range(1)));
  b.driver->SetSampling2D();
  BenchFrames::Measure(state, [&] { DrawLayers(b, family); });
  state.SetLabel(std::to_string(kLayers) + " full-screen layers");
}
BENCHMARK(NineRangeFans)
    ->ArgNames({"family", "ranges_per_unit"})
    ->ArgsProduct({{kFan4, kFan5}, {0, 1, 3}})
    ->Apply(BenchFrames::Frame);

// Glyph-sized quads from an alpha atlas, as a page of text draws them.
void GlyphQuads(benchmark::State& state) {
  Bench& b = Get();
  const int count = static_cast<int>(state.range(0));
  b.driver->SetSampling2D();
  BenchFrames::Measure(state, [&] {
    b.driver->BeginScene();
    for (int i = 0; i < count; ++i) {
      const float x = static_cast<float>((i * 11) % (kWidth - 12));
      const float y = static_cast<float>((i * 11) / (kWidth - 12) * 18 % (kHeight - 18));
      b.driver->DrawQuad(b.glyphs, x, y, 10, 16, static_cast<float>(i % 48) * 10, 0, 10, 16, 0xFFE0E0A0u);
    }
    b.Finish();
  });
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(GlyphQuads)->Arg(2000)->Arg(10000)->Apply(BenchFrames::Frame);

}  // namespace
