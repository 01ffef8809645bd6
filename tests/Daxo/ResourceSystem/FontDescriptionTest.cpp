#include "Daxo/ResourceSystem/FontDescription.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

Daxo::FontDescription TextDrawerDefault() {
  Daxo::FontDescription description;
  description.name = "fonts/orvane";
  description.faceIndex = 0;
  description.size = 28;
  description.hinting = Daxo::FontDescription::kHintingNone;
  description.subPixelPositions = 8;
  description.strokeType = Daxo::FontDescription::kStrokeNone;
  description.lineJoin = Daxo::FontDescription::kJoinMiterVariable;
  description.lineCap = Daxo::FontDescription::kCapButt;
  description.strokeWidth = 0;
  description.miterLimit = 10;
  return description;
}

TEST(FontDescription, EveryFieldTakesPartInEquality) {
  const Daxo::FontDescription base = TextDrawerDefault();
  EXPECT_TRUE(base == TextDrawerDefault());
  void (*changes[])(Daxo::FontDescription&) = {
      [](Daxo::FontDescription& d) { d.name = "fonts/Orvane"; },
      [](Daxo::FontDescription& d) { d.name = std::string("fonts/orvane\0", 13); },
      [](Daxo::FontDescription& d) { d.faceIndex = 1; },
      [](Daxo::FontDescription& d) { d.size = 28.5f; },
      [](Daxo::FontDescription& d) { d.hinting = 1; },
      [](Daxo::FontDescription& d) { d.subPixelPositions = 1; },
      [](Daxo::FontDescription& d) { d.strokeType = 2; },
      [](Daxo::FontDescription& d) { d.lineJoin = 3; },
      [](Daxo::FontDescription& d) { d.lineCap = 1; },
      [](Daxo::FontDescription& d) { d.strokeWidth = 1.5f; },
      [](Daxo::FontDescription& d) { d.miterLimit = 4; },
  };
  int index = 0;
  for (auto change : changes) {
    SCOPED_TRACE(index++);
    Daxo::FontDescription other = TextDrawerDefault();
    change(other);
    EXPECT_FALSE(base == other);
    EXPECT_TRUE(base != other);
  }
}

TEST(FontDescription, FloatsCompareAsNumbers) {
  Daxo::FontDescription a = TextDrawerDefault(), b = TextDrawerDefault();
  a.strokeWidth = 0.0f;
  b.strokeWidth = -0.0f;
  EXPECT_TRUE(a == b);
  a.miterLimit = b.miterLimit = std::nanf("");
  EXPECT_TRUE(a == b);  // a description always finds itself in the cache
}

}  // namespace
