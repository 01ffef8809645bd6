/*
 * Pins the integer results of widening 5-6-5 colours to 8-bit channels and of reducing them to
 * 1-5-5-5 words, where each step drops the fraction.
 */
#include <gtest/gtest.h>

#include "Daxo/Graphics/Color16.h"
#include "Daxo/Graphics/Color32.h"

namespace {

// A 5-bit channel becomes v x 255 / 31 and the 6-bit green v x 255 / 63. For 0x8410, red 16 gives
// 131.6, kept as 131, and green 32 gives 129.5, kept as 129.
TEST(Color32, WidensEachChannelWithTruncation) {
  struct Case {
    uint16_t rgb565;
    uint8_t b, g, r;
  } cases[] = {
      {0xFFFF, 255, 255, 255}, {0x0000, 0, 0, 0},       {0xF800, 0, 0, 255}, {0x07E0, 0, 255, 0},
      {0x001F, 255, 0, 0},     {0x8410, 131, 129, 131}, {0x0821, 8, 4, 8},   {0x7BEF, 123, 125, 123},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rgb565);
    const Daxo::Color32 colour = Daxo::Color32::FromRgb565(c.rgb565);
    EXPECT_EQ(colour.b, c.b);
    EXPECT_EQ(colour.g, c.g);
    EXPECT_EQ(colour.r, c.r);
    EXPECT_EQ(colour.a, 255);
  }
  static_assert(sizeof(Daxo::Color32) == 4);
}

// Channels go through 8 bits and back, losing a fraction twice: 30 widens to 246, and 246 x 31 /
// 255 = 29.9 is kept as 29.
TEST(Color16, KeepsTheDoubleTruncation) {
  struct Case {
    uint16_t rgb565, argb1555;
  } cases[] = {
      {0xFFFF, 0xFFFF},                     // 31 and 63 survive
      {0x0000, 0x8000},                     // alpha bit set
      {16 << 11, 0x8000 | 15 << 10},        // red 16 becomes 15
      {16, 0x8000 | 15},                    // so does blue
      {1 << 11 | 1, 0x8000 | 0 << 10 | 0},  // 1 becomes 0
      {30 << 11 | 30, 0x8000 | 29 << 10 | 29},
      {31 << 11 | 31, 0x8000 | 31 << 10 | 31},
      {32 << 5, 0x8000 | 15 << 5},  // green 32: 129 x 31 / 255 = 15
      {63 << 5, 0x8000 | 31 << 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rgb565);
    EXPECT_EQ(Daxo::Color16::FromRgb565(c.rgb565).value, c.argb1555);
  }
}

}  // namespace
