/*
 * Checks how a font description compares and hashes when it serves as a cache key. Equality takes
 * in the name, nine fields and the glyph sources. The hash is MurmurHash3 over the name's bytes,
 * followed by the fields and then the sources as little-endian 32-bit words, and the tests put
 * those bytes together by hand to compare. Descriptions that are equal have to hash alike, which
 * matters for floats whose bits differ though their values do not.
 */
#include "Daxo/ResourceSystem/FontDescription.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <unordered_set>

#include "Daxo/OS/MurmurHash3.h"

namespace {

// These values and the words in NameAndNineWords belong together: a change to one needs the same
// change in the other.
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

// The hashed bytes of TextDrawerDefault: the name, then the nine fields as little-endian words.
std::string NameAndNineWords() {
  std::string bytes = "fonts/orvane";
  const float size = 28, width = 0, limit = 10;
  // The 8 is the number of sub-pixel positions and the 2 the variable miter join. Words 1, 7 and 8
  // are placeholders that take the bits of the floats.
  uint32_t words[9] = {0, 0, 0, 8, 0, 2, 0, 0, 0};
  std::memcpy(&words[1], &size, 4);
  std::memcpy(&words[7], &width, 4);
  std::memcpy(&words[8], &limit, 4);
  // Shifting puts the low byte first on any machine: 28.0f is 0x41E00000 and becomes 00 00 E0 41.
  for (uint32_t word : words)
    for (int b = 0; b < 4; ++b) bytes.push_back(char(word >> (8 * b)));
  return bytes;
}

TEST(FontDescription, EveryFieldTakesPartInEquality) {
  const Daxo::FontDescription base = TextDrawerDefault();
  EXPECT_TRUE(base == TextDrawerDefault());
  // The second change only adds a zero byte to the name, which a comparison as C strings would not
  // notice.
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
      [](Daxo::FontDescription& d) { d.glyphSources['$'] = 0xE9; },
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
  // A plain float comparison would fail here, as NaN is unequal even to itself.
  a.miterLimit = b.miterLimit = std::nanf("");
  EXPECT_TRUE(a == b);  // a description always finds itself in the cache
  EXPECT_EQ(a.Hash(), b.Hash());
}

TEST(FontDescription, HashIsMurmurOfTheNameAndTheNineWords) {
  const std::string bytes = NameAndNineWords();
  EXPECT_EQ(TextDrawerDefault().Hash(), Daxo::MurmurHash3(bytes.data(), bytes.size()));
}

// Glyph sources follow the nine words, each as (code point, source); a copy keeps them.
TEST(FontDescription, GlyphSourcesAreHashedAfterTheNineWords) {
  Daxo::FontDescription described = TextDrawerDefault();
  // '}' (0x7D) goes in before '$' (0x24), but the bytes below have '$' first: sources are hashed
  // by code point, whatever the order they were set in.
  described.glyphSources['}'] = 0x202F;
  described.glyphSources['$'] = 0xE9;
  std::string bytes = NameAndNineWords();
  const uint8_t pairs[16] = {'$', 0, 0, 0, 0xE9, 0, 0, 0, '}', 0, 0, 0, 0x2F, 0x20, 0, 0};
  bytes.append(reinterpret_cast<const char*>(pairs), sizeof pairs);
  EXPECT_EQ(described.Hash(), Daxo::MurmurHash3(bytes.data(), bytes.size()));

  const Daxo::FontDescription copy(described);
  EXPECT_TRUE(copy == described);
  Daxo::FontDescription assigned;
  assigned = described;
  EXPECT_TRUE(assigned == described);
  Daxo::FontDescription other = described;
  other.glyphSources['}'] = 0x2009;
  EXPECT_FALSE(other == described);
  EXPECT_NE(other.Hash(), described.Hash());
}

TEST(FontDescription, EqualDescriptionsShareACacheSlot) {
  auto hash = [](const Daxo::FontDescription& d) { return size_t(d.Hash()); };
  std::unordered_set<Daxo::FontDescription, decltype(hash)> cache(8, hash);
  cache.insert(TextDrawerDefault());
  cache.insert(TextDrawerDefault());
  Daxo::FontDescription outlined = TextDrawerDefault();
  outlined.strokeWidth = 2;
  cache.insert(outlined);
  Daxo::FontDescription negativeZero = TextDrawerDefault();
  // The sign bit makes this zero's bits differ from the default's, so it finds the existing slot
  // only if the hash treats both zeros alike.
  negativeZero.strokeWidth = -0.0f;
  cache.insert(negativeZero);
  // Four inserts leave two entries: the default, met again by its copy and by the negative zero,
  // and the outlined one.
  EXPECT_EQ(cache.size(), 2u);
}

}  // namespace
