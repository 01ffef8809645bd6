/*
 * Checks how amounts are shortened to K and M, and how numbers in a text are swapped for special
 * glyph codes. Spell turns those codes back into readable marks, so the tables can show which
 * characters changed.
 */
#include "Core/NumberText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The division drops the remainder, so 999999 gives 999K and 2500000 gives 2M.
TEST(NumberTextTest, FormatAbbreviatedSwitchesUnitsAtTenThousandAndAMillion) {
  const struct {
    uint32_t amount;
    const char* text;
  } cases[] = {{0, "0"},         {9999, "9999"},  {10000, "10K"},  {12345, "12K"},
               {999999, "999K"}, {1000000, "1M"}, {2500000, "2M"}, {4294967295u, "4294M"}};
  for (const auto& c : cases) {
    std::string out = "old";
    NumberText::FormatAbbreviated(c.amount, out);
    EXPECT_EQ(out, c.text) << c.amount;
  }
}

// Writes a text with the glyph codes spelled out: digits and signs of the first set become "<d>" for
// digit d and "<s>" for sign s; the second set uses "[d]" and "[s]".
std::string Spell(const std::string& text) {
  // The order is that of the codes: % has index 3, so it is 27 in the first set and 133 in the
  // second.
  static const std::string signs = "KMB%-+.";
  std::string out;
  for (char c : text) {
    // Where char is signed, codes from 130 up would be negative and miss their ranges without this
    // cast.
    const auto b = static_cast<uint8_t>(c);
    if (b >= 14 && b <= 23) {
      out += "<" + std::to_string(b - 14) + ">";
    } else if (b >= 24 && b <= 30) {
      out += std::string("<") + signs[b - 24] + ">";
    } else if (b >= 160 && b <= 169) {
      out += "[" + std::to_string(b - 160) + "]";
    } else if (b >= 130 && b <= 136) {
      out += std::string("[") + signs[b - 130] + "]";
    } else {
      out += c;
    }
  }
  return out;
}

// A sign changes only next to a number: in "5KB" the K does and the B does not, while in "(3)%"
// the closing bracket may stand between.
TEST(NumberTextTest, NumberGlyphsReplaceNumbersAndTheirSignsOnly) {
  const struct {
    const char* text;
    const char* first;
  } cases[] = {
      {"Weight: 12.5K (40%)", "Weight: <1><2><.><5><K> (<4><0><%>)"},
      {"-5 and +10 and 1.5", "<-><5> and <+><1><0> and <1><.><5>"},
      {"a - b. End.", "a - b. End."},
      {"(3)% of 7B", "(<3>)<%> of <7><B>"},
      {"KB5 5KB", "KB<5> <5><K>B"},
      {"x-y", "x-y"},
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    NumberText::UseNumberGlyphs(text);
    EXPECT_EQ(Spell(text), c.first) << c.text;
  }
}

TEST(NumberTextTest, AltNumberGlyphsUseTheSecondSet) {
  std::string text = "-12.5K (40%)";
  NumberText::UseAltNumberGlyphs(text);
  EXPECT_EQ(Spell(text), "[-][1][2][.][5][K] ([4][0][%])");
}

}  // namespace
