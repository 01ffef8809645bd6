/*
 * Checks the rectangle packer: exact placements for small sets, its limits, and general rules over
 * random sets. Each test owns its rectangles in a vector and passes Pack pointers to them; the
 * placements come back keyed by those same pointers. The vector must therefore not grow or move
 * between the call and the last lookup.
 */
#include "Daxo/Math/Pack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "support/FatalHook.h"

namespace {

using Daxo::PackPlacements;
using Daxo::PackRect;

// The pointers refer to the caller's elements, which is why the vector comes in by reference: a
// copy would be gone on return.
std::vector<const PackRect*> Pointers(const std::vector<PackRect>& rects) {
  std::vector<const PackRect*> result;
  for (const PackRect& rect : rects) result.push_back(&rect);
  return result;
}

// Clearing the lowest set bit leaves nothing for a power of two: 16 & 15 is 0, but 12 & 11 is 8.
// Zero would pass that step, hence the first test.
bool IsPowerOfTwo(int32_t value) {
  return value > 0 && (value & (value - 1)) == 0;
}

TEST(Pack, OneRectangleSitsAtTheOriginOfTheSmallestSquare) {
  std::vector<PackRect> rects{{10, 10}};
  int32_t width = 0, height = 0;
  PackPlacements placements;
  ASSERT_TRUE(Daxo::Pack(Pointers(rects), width, height, placements));
  // The area of 100 would fit in 128, but 16 x 8 is too low for a side of 10, so the next size is
  // taken.
  EXPECT_EQ(width, 16);
  EXPECT_EQ(height, 16);
  // Checked before the lookups, because operator[] would add a missing rectangle at 0, 0 and let
  // them pass.
  ASSERT_EQ(placements.size(), 1u);
  EXPECT_EQ(placements[&rects[0]].x, 0);
  EXPECT_EQ(placements[&rects[0]].y, 0);
}

TEST(Pack, TwoSquaresStackVertically) {
  std::vector<PackRect> rects{{16, 16}, {16, 16}};
  int32_t width = 0, height = 0;
  PackPlacements placements;
  ASSERT_TRUE(Daxo::Pack(Pointers(rects), width, height, placements));
  // 32 x 16 would hold both as well; the test fixes the choice of the taller area.
  EXPECT_EQ(width, 16);
  EXPECT_EQ(height, 32);
  EXPECT_EQ(placements[&rects[0]].x, 0);
  EXPECT_EQ(placements[&rects[0]].y, 0);
  EXPECT_EQ(placements[&rects[1]].x, 0);
  EXPECT_EQ(placements[&rects[1]].y, 16);
}

TEST(Pack, LargestAreaGoesFirst) {
  // The smaller one is listed first, so keeping the input order would put the wrong rectangle at
  // the origin.
  std::vector<PackRect> rects{{4, 4}, {8, 8}};
  int32_t width = 0, height = 0;
  PackPlacements placements;
  ASSERT_TRUE(Daxo::Pack(Pointers(rects), width, height, placements));
  EXPECT_EQ(placements[&rects[1]].x, 0);
  EXPECT_EQ(placements[&rects[1]].y, 0);
}

TEST(Pack, NothingToPackGivesOnePixel) {
  int32_t width = 0, height = 0;
  PackPlacements placements;
  ASSERT_TRUE(Daxo::Pack({}, width, height, placements));
  EXPECT_EQ(width, 1);
  EXPECT_EQ(height, 1);
  EXPECT_TRUE(placements.empty());
}

TEST(Pack, RefusesAFilledPlacementMap) {
  std::vector<PackRect> rects{{1, 1}};
  int32_t width = 0, height = 0;
  // The map must come in empty; leftover entries end in the fatal report instead of being merged.
  PackPlacements placements{{&rects[0], {0, 0}}};
  EXPECT_FATAL_AT(Daxo::Pack(Pointers(rects), width, height, placements), "Daxo/Math/Pack", 24);
}

TEST(Pack, GivesUpBeyondTheSizeLimit) {
  int32_t width = 0, height = 0;
  {
    // The limit of 4 is an exponent, 2^4 = 16 to a side. An area of 34 would fit easily, but the
    // side of 17 cannot. A failed call leaves the map empty.
    std::vector<PackRect> rects{{17, 2}};
    PackPlacements placements;
    EXPECT_FALSE(Daxo::Pack(Pointers(rects), width, height, placements, 4));
    EXPECT_TRUE(placements.empty());
  }
  {
    // Each fits alone, all together need more than 16 x 16.
    std::vector<PackRect> rects(5, PackRect{8, 8});
    PackPlacements placements;
    EXPECT_FALSE(Daxo::Pack(Pointers(rects), width, height, placements, 4));
    EXPECT_TRUE(placements.empty());
  }
  {
    // Four times 64 is exactly 256, so the limit itself is still allowed.
    std::vector<PackRect> rects(4, PackRect{8, 8});
    PackPlacements placements;
    EXPECT_TRUE(Daxo::Pack(Pointers(rects), width, height, placements, 4));
    EXPECT_EQ(width * height, 256);
  }
}

// Over random sets: every rectangle is placed inside the power-of-two area and none overlap.
TEST(Pack, RandomSetsArePlacedWithoutOverlap) {
  // A fixed seed makes each run pack the same sets, so a round that fails can be repeated. The
  // engine's output is fixed by the C++ standard and the plain % keeps it so, whereas the
  // library's distributions may differ between platforms.
  std::mt19937 random(1234);
  for (int round = 0; round < 200; ++round) {
    const int count = 1 + static_cast<int>(random() % 120);
    const int32_t maxSide = 1 + static_cast<int32_t>(random() % 60);
    std::vector<PackRect> rects;
    uint64_t area = 0;
    for (int i = 0; i < count; ++i) {
      PackRect rect{1 + static_cast<int32_t>(random() % maxSide),
                    1 + static_cast<int32_t>(random() % maxSide)};
      area += uint64_t(rect.width) * rect.height;
      rects.push_back(rect);
    }
    int32_t width = 0, height = 0;
    PackPlacements placements;
    ASSERT_TRUE(Daxo::Pack(Pointers(rects), width, height, placements)) << "round " << round;
    ASSERT_TRUE(IsPowerOfTwo(width) && IsPowerOfTwo(height)) << width << " x " << height;
    ASSERT_GE(uint64_t(width) * height, area);
    ASSERT_EQ(placements.size(), rects.size());

    // One byte for each cell of the area, set once a rectangle covers it. The bounds asserted
    // first keep the indexes below inside this buffer.
    std::vector<uint8_t> covered(size_t(width) * height, 0);
    for (const PackRect& rect : rects) {
      // at() throws for a rectangle that was not placed, where operator[] would invent a position.
      const Daxo::PackPosition& at = placements.at(&rect);
      ASSERT_GE(at.x, 0);
      ASSERT_GE(at.y, 0);
      ASSERT_LE(at.x + rect.width, width);
      ASSERT_LE(at.y + rect.height, height);
      for (int32_t y = at.y; y < at.y + rect.height; ++y)
        for (int32_t x = at.x; x < at.x + rect.width; ++x) {
          ASSERT_EQ(covered[size_t(y) * width + x], 0) << "overlap at " << x << ", " << y;
          covered[size_t(y) * width + x] = 1;
        }
    }
  }
}

// The search starts from the smallest power-of-two area that can hold the sum, so equal squares
// that tile it exactly are packed without waste.
TEST(Pack, EqualSquaresFillTheirAreaExactly) {
  // The counts are powers of two, so the sum is one too: 2 squares need 128, as 8 x 16 or 16 x 8.
  // Only the product is compared, which leaves the shape open.
  for (int count : {1, 2, 4, 8, 16, 32, 64}) {
    std::vector<PackRect> rects(count, PackRect{8, 8});
    int32_t width = 0, height = 0;
    PackPlacements placements;
    ASSERT_TRUE(Daxo::Pack(Pointers(rects), width, height, placements));
    EXPECT_EQ(width * height, 64 * count) << count;
  }
}

}  // namespace
