// Font building on arbitrary face bytes: the first byte picks the stroke type and the hinting, the
// rest is the font file. A face the builder cannot use, or one that asks for more than its limits,
// is a fatal report.
#include <memory>

#include "Daxo/ResourceSystem/FontBuilder.h"
#include "support/Fuzz.h"

ORVANE_FUZZ_TARGET(data, size) {
  static Daxo::FontBuilder* builder = [] {
    auto* made = new Daxo::FontBuilder;
    made->AddBasicLatinRange();
    return made;
  }();
  if (size < 2) return;
  Daxo::FontDescription description;
  description.size = 28;
  description.strokeType = data[0] & 3;
  description.strokeWidth = 1.5f;
  description.hinting = (data[0] >> 2) & 3;
  description.subPixelPositions = description.hinting == 0 ? 8 : 1;
  description.lineJoin = 2;
  description.lineCap = 0;
  description.miterLimit = 10;
  // Signs drawn as other code points, as the game's font has them.
  description.glyphSources = {{'$', 0xE9}, {'}', 0x202F}, {'^', 0x2009}};
  builder->Configure(description);
  std::unique_ptr<Daxo::Font> font = builder->Build(data + 1, size - 1);
}
