// Building the game's font and measuring and wrapping text with it.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/Font.h"
#include "Daxo/ResourceSystem/FontBuilder.h"

namespace {

// The file is read on the first call and kept until the process ends, so a pointer taken from
// data() stays valid between calls.
const std::string& DejaVu() {
  static const std::string bytes = [] {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  return bytes;
}

// The text drawer's description at scale 1.
Daxo::FontDescription GameDescription() {
  return SFont::MakeDescription("fonts/orvane");
}

// The builder is set up once outside the loop. An iteration covers Build and also the release of
// its font, since the unique_ptr goes out of scope at the end of the loop body.
void BM_BuildDefaultFont(benchmark::State& state) {
  Daxo::FontBuilder builder;
  builder.AddBasicLatinRange();
  builder.Configure(GameDescription());
  for (auto _ : state) {
    std::unique_ptr<Daxo::Font> font =
        builder.Build(reinterpret_cast<const uint8_t*>(DejaVu().data()), DejaVu().size());
    benchmark::DoNotOptimize(font.get());
  }
}
BENCHMARK(BM_BuildDefaultFont)->Unit(benchmark::kMillisecond);

// Gives the text drawer a fixed scale and font name, and drops what it is asked to draw, so a font
// can be measured without a window.
class NoDisplay : public SFontHost {
 public:
  float GetScale() const override { return 1.0f; }
  std::string GetFontName() const override { return "orvane"; }
  void DrawTextRecord(const SFontDrawState&) override {}
};

// About 2,000 characters of ordinary prose with a paragraph break.
std::string LongText() {
  const std::string sentence =
      "The stair winds down into the old cistern, where the water stands black and still and the "
      "lantern shows only the nearest arches. ";
  std::string text;
  while (text.size() < 2000) text += sentence;
  // Sixteen copies of the 129-character sentence make 2,064 characters, cut here to exactly 2,000.
  text.resize(2000);
  // Replaces a character instead of inserting one, so the length stays 2,000. Seven copies end at
  // 903, and 97 further on is the space after "lantern".
  text[1000] = '\r';
  return text;
}

void BM_MeasureAndWrapText(benchmark::State& state) {
  Daxo::FontBuilder builder;
  builder.AddBasicLatinRange();
  builder.Configure(GameDescription());
  std::unique_ptr<Daxo::Font> font =
      builder.Build(reinterpret_cast<const uint8_t*>(DejaVu().data()), DejaVu().size());
  NoDisplay host;
  SFont text;
  text.Bind(&host, nullptr);
  Daxo::Image pictures[SFont::kPictureCount];
  // The list names four pictures: a larger kPictureCount would leave the remaining pointers null,
  // a smaller one would not compile.
  Daxo::Image* const pointers[SFont::kPictureCount] = {&pictures[0], &pictures[1], &pictures[2],
                                                       &pictures[3]};
  text.InstallFont(font.get(), pointers);

  const std::string input = LongText();
  // Declared outside the loop so that the string's storage can be reused from one iteration to the
  // next.
  std::string wrapped;
  int32_t lines = 0;
  for (auto _ : state) {
    int32_t widest = 0;
    text.MeasureTextBlock(input.c_str(), 600, widest, lines);
    text.WrapText(input.c_str(), 600, wrapped);
    benchmark::DoNotOptimize(widest);
    benchmark::DoNotOptimize(wrapped.data());
  }
  state.counters["lines"] = lines;
}
BENCHMARK(BM_MeasureAndWrapText)->Unit(benchmark::kMicrosecond);

}  // namespace
