#include "Display/ViewSortKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

ViewSortKey Key(int8_t sortClass, float farDepth, float nearDepth, int32_t tie = 0, int32_t polygon = 0) {
  return ViewSortKey{farDepth, nearDepth, polygon, tie, sortClass};
}

TEST(ViewSortKeyTest, ClassOrder) {
  // 0, 6, 1, 2, 5, then 3 and 4: a class drawn earlier lies behind every later one.
  const int8_t order[] = {0, 6, 1, 2, 5, 3};
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      if (i == j) continue;
      const ViewSortKey a = Key(order[i], 1.0f, 1.0f);
      const ViewSortKey b = Key(order[j], 50.0f, 40.0f);
      EXPECT_EQ(ViewSortKey::DrawsBefore(a, b), i < j) << int(order[i]) << " " << int(order[j]);
    }
  }
  EXPECT_FALSE(ViewSortKey::DrawsBefore(Key(0, 9, 9), Key(0, 1, 1)));
  EXPECT_FALSE(ViewSortKey::DrawsBefore(Key(0, 1, 1), Key(0, 9, 9)));
  EXPECT_FALSE(ViewSortKey::DrawsBefore(Key(7, 9, 9), Key(3, 1, 1)));
  EXPECT_FALSE(ViewSortKey::DrawsBefore(Key(7, 9, 9), Key(-1, 1, 1)));
}

TEST(ViewSortKeyTest, DepthThenTie) {
  EXPECT_EQ(ViewSortKey::CompareDepth(Key(3, 5, 1), Key(3, 4, 3)), -1);
  EXPECT_EQ(ViewSortKey::CompareDepth(Key(3, 5, 1), Key(3, 5, 2)), 1);
  EXPECT_EQ(ViewSortKey::CompareDepth(Key(3, 5, 2, 1), Key(3, 5, 2, 2)), -1);
  EXPECT_EQ(ViewSortKey::CompareDepth(Key(3, 5, 2, 2), Key(3, 5, 2, 2)), 0);
  EXPECT_TRUE(ViewSortKey::DrawsBefore(Key(2, 5, 1), Key(2, 4, 1)));
}

TEST(ViewSortKeyTest, FlatAndSlopedAgainstTerrain) {
  const ViewSortKey terrain = Key(4, 2.0f, 2.0f);
  const ViewSortKey flat = Key(3, 2.0f, 2.0f);
  const ViewSortKey sloped = Key(3, 2.0f, 1.5f);
  const ViewSortKey slopedTerrain = Key(4, 2.0f, 1.5f);
  EXPECT_TRUE(ViewSortKey::DrawsBefore(terrain, flat));
  EXPECT_FALSE(ViewSortKey::DrawsBefore(flat, terrain));
  EXPECT_TRUE(ViewSortKey::DrawsBefore(sloped, slopedTerrain));
  EXPECT_FALSE(ViewSortKey::DrawsBefore(slopedTerrain, sloped));
}

// Pairs where the depth rule alone gets the mixed rule wrong: the lower-storey polygon stands within
// 1/1024 of the terrain's near depth, so a sloped one draws first and a flat one after.
TEST(ViewSortKeyTest, NearDepthsWithinTheWindowDecideBetweenLowerStoreyAndTerrain) {
  const struct {
    ViewSortKey first;
    ViewSortKey second;
  } cases[] = {
      {Key(3, 2.5f, 2.0f), Key(4, 3.0f, 2.0003f)},     // sloped, the terrain reaching farther
      {Key(4, 1.9998f, 1.9995f), Key(3, 2.0f, 2.0f)},  // flat, standing a little behind
      {Key(3, 2.1f, 1.9995f), Key(4, 2.5f, 2.0004f)},  // sloped, nears on either side of 2
      {Key(4, 5.0f, 3.0f), Key(3, 3.0009f, 3.0009f)},  // flat, just inside the window
      {Key(4, 3.0f, 2.0f), Key(3, 1.5f, 1.5f)},        // apart: the depth rule
      {Key(3, 2.5f, 2.5f), Key(4, 2.4f, 2.0f)},        // apart: the depth rule
      {Key(3, 4.0f, 2.5f), Key(4, 3.0f, 2.0f)},        // apart: the depth rule
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.first.sortClass) << " " << c.first.farDepth << "/"
                                      << c.first.nearDepth << " before " << int(c.second.sortClass) << " "
                                      << c.second.farDepth << "/" << c.second.nearDepth);
    EXPECT_TRUE(ViewSortKey::DrawsBefore(c.first, c.second));
    EXPECT_FALSE(ViewSortKey::DrawsBefore(c.second, c.first));
  }
}

// The pairwise rule for classes 3 and 4 as stated, which is not transitive.
bool PairwiseRule(const ViewSortKey& a, const ViewSortKey& b) {
  if (a.sortClass == b.sortClass) return ViewSortKey::CompareDepth(a, b) < 0;
  const ViewSortKey& lower = a.sortClass == 3 ? a : b;
  const ViewSortKey& terrain = a.sortClass == 3 ? b : a;
  if (std::fabs(double(lower.nearDepth) - double(terrain.nearDepth)) < 1.0 / 1024.0) {
    const bool flat = lower.nearDepth == lower.farDepth;
    return (&a == &lower) != flat;
  }
  return ViewSortKey::CompareDepth(a, b) < 0;
}

// Every pair of a dense set of depths agrees with the pairwise rule except in the cases that no strict
// ordering can follow, each of which closes a cycle with the rule's own answers:
// - two terrain polygons go by near depth first (a terrain polygon stands at its near depth);
// - a lower-storey polygon whose far depth lies inside a terrain polygon's depth span, beyond the
//   window, draws first (the rule: the terrain, which reaches as far or farther);
// - a sloped lower-storey polygon within the window whose far depth is not beyond the window draws
//   after the terrain (the rule: before it);
// - a lower-storey polygon just short of the window against nearly flat terrain draws after it.
TEST(ViewSortKeyTest, AgreesWithThePairwiseRuleOutsideItsCycles) {
  const double w = 1.0 / 1024.0;
  std::vector<float> nears = {1.0f, 1.5f, 2.5f, 3.0f};
  for (int k = -8; k <= 8; ++k) nears.push_back(2.0f + static_cast<float>(k) / 4096.0f);
  const float spans[] = {0.0f, 1.0f / 4096.0f, 0.0015f, 0.01f, 0.5f, 1.0f};
  std::vector<ViewSortKey> keys;
  for (int8_t sortClass : {int8_t(3), int8_t(4)}) {
    for (float nearDepth : nears) {
      for (float span : spans) keys.push_back(Key(sortClass, nearDepth + span, nearDepth));
    }
  }
  int agreeing = 0;
  for (const ViewSortKey& a : keys) {
    for (const ViewSortKey& b : keys) {
      if (&a == &b) continue;
      const bool ours = ViewSortKey::DrawsBefore(a, b);
      if (ours == PairwiseRule(a, b)) {
        ++agreeing;
        continue;
      }
      SCOPED_TRACE(::testing::Message()
                   << int(a.sortClass) << " " << a.farDepth << "/" << a.nearDepth << " vs "
                   << int(b.sortClass) << " " << b.farDepth << "/" << b.nearDepth);
      if (a.sortClass == 4 && b.sortClass == 4) {
        EXPECT_EQ(ours, a.nearDepth > b.nearDepth);
        continue;
      }
      ASSERT_NE(a.sortClass, b.sortClass);
      const ViewSortKey& lower = a.sortClass == 3 ? a : b;
      const ViewSortKey& terrain = a.sortClass == 3 ? b : a;
      const bool lowerFirst = (&a == &lower) == ours;
      const double lowerFar = lower.farDepth;
      const double terrainNear = terrain.nearDepth;
      const bool close = std::fabs(double(lower.nearDepth) - terrainNear) < w;
      if (lowerFirst) {
        EXPECT_FALSE(close);
        EXPECT_GT(lowerFar, terrainNear + w);
        EXPECT_LE(lower.farDepth, terrain.farDepth);
      } else if (close) {
        EXPECT_NE(lower.nearDepth, lower.farDepth);
        EXPECT_LE(lowerFar, terrainNear + w);
      } else {
        EXPECT_LT(lowerFar, terrainNear + w);
        EXPECT_GT(lower.farDepth, terrain.farDepth);
      }
    }
  }
  EXPECT_GT(agreeing, 0);
}

// Checks the laws std::sort relies on over every triple of a small set.
void ExpectStrictWeakOrdering(const std::vector<ViewSortKey>& keys) {
  const auto less = ViewSortKey::DrawsBefore;
  for (const ViewSortKey& a : keys) {
    ASSERT_FALSE(less(a, a));
    for (const ViewSortKey& b : keys) {
      if (less(a, b)) {
        ASSERT_FALSE(less(b, a));
      }
      for (const ViewSortKey& c : keys) {
        if (less(a, b) && less(b, c)) {
          ASSERT_TRUE(less(a, c));
        }
        const bool abEqual = !less(a, b) && !less(b, a);
        const bool bcEqual = !less(b, c) && !less(c, b);
        if (abEqual && bcEqual) {
          ASSERT_TRUE(!less(a, c) && !less(c, a));
        }
      }
    }
  }
}

TEST(ViewSortKeyTest, AdversarialKeysFormAStrictWeakOrdering) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Near depths a fraction of 1/1024 apart in a chain, flat and sloped, across classes 3 and 4,
  // NaN, infinities, both zeros, and classes outside 0..6.
  std::vector<ViewSortKey> keys = {
      Key(4, 10.0f, 1.0f),      Key(3, 1.2f, 1.0005f), Key(3, 1.3f, 1.0015f),  Key(4, 1.0009f, 1.0009f),
      Key(3, 1.0009f, 1.0009f), Key(3, 1.0f, 1.0f, 1), Key(4, 1.0f, 1.0f, 2),  Key(3, nan, 1.0f),
      Key(4, 1.0f, nan),        Key(3, inf, -inf),     Key(4, 0.0f, -0.0f),    Key(3, -0.0f, 0.0f),
      Key(0, 5.0f, 5.0f),       Key(0, 6.0f, 6.0f),    Key(6, 2.0f, 1.0f),     Key(7, 1.0f, 1.0f),
      Key(-3, 2.0f, 2.0f),      Key(2, nan, nan),      Key(5, 3.0f, 3.0f, -1), Key(5, 3.0f, 3.0f, 1),
  };
  ExpectStrictWeakOrdering(keys);

  std::mt19937 random(17);
  std::uniform_int_distribution<int> classes(3, 4);
  std::uniform_int_distribution<int> steps(0, 8);
  std::vector<ViewSortKey> many;
  for (int i = 0; i < 2000; ++i) {
    const float nearDepth = 1.0f + static_cast<float>(steps(random)) / 2048.0f;
    const float farDepth =
        nearDepth + (steps(random) < 4 ? 0.0f : static_cast<float>(steps(random)) / 2048.0f);
    many.push_back(Key(static_cast<int8_t>(classes(random)), farDepth, nearDepth, steps(random), i));
  }
  std::sort(many.begin(), many.end(), ViewSortKey::DrawsBefore);
  EXPECT_TRUE(std::is_sorted(many.begin(), many.end(), ViewSortKey::DrawsBefore));
  std::vector<ViewSortKey> sample(many.begin(), many.begin() + 40);
  ExpectStrictWeakOrdering(sample);
}

}  // namespace
