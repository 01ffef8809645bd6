#include "Display/View/ViewSortKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "Display/View/ViewDrawList.h"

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

// The keys in the order the draw list sorts them.
std::vector<ViewSortKey> Sorted(std::vector<ViewSortKey> keys) {
  ViewDrawList list;
  list.sortKeys = std::move(keys);
  list.Sort();
  return list.sortKeys;
}

// Pairs in the order the rule gives them, each pair alone and in both orders: the depth rule (the
// farther key first, by far depth, then near depth) but for a lower-storey and a terrain key whose near
// depths lie within 1/1024, where a sloped lower-storey key draws first and a flat one after.
TEST(ViewSortKeyTest, PairsOfLowerStoreyAndTerrain) {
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
      {Key(4, 3.0f, 1.0f), Key(4, 2.5f, 2.0f)},        // two terrain faces: the farther one first
      {Key(4, 3.0f, 1.0f), Key(3, 2.5f, 2.0f)},        // terrain reaching beyond a wall, apart
      {Key(3, 3.0f, 1.0f), Key(4, 2.5f, 2.0f)},        // a wall reaching beyond terrain, apart
      {Key(4, 3.0f, 2.0f), Key(4, 3.0f, 1.0f)},        // equal far depths: the larger near one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.first.sortClass) << " " << c.first.farDepth << "/"
                                      << c.first.nearDepth << " before " << int(c.second.sortClass) << " "
                                      << c.second.farDepth << "/" << c.second.nearDepth);
    EXPECT_TRUE(ViewSortKey::DrawsBefore(c.first, c.second));
    EXPECT_FALSE(ViewSortKey::DrawsBefore(c.second, c.first));
    for (const auto& keys : {std::vector<ViewSortKey>{c.first, c.second}, {c.second, c.first}}) {
      const std::vector<ViewSortKey> sorted = Sorted(keys);
      EXPECT_EQ(sorted[0].farDepth, c.first.farDepth);
      EXPECT_EQ(sorted[0].nearDepth, c.first.nearDepth);
      EXPECT_EQ(sorted[0].sortClass, c.first.sortClass);
    }
  }
}

// Which keys each key reaches through the rule's own answers (a key draws before the next).
std::vector<std::vector<bool>> Reach(const std::vector<ViewSortKey>& keys) {
  const size_t n = keys.size();
  std::vector<std::vector<bool>> reach(n, std::vector<bool>(n, false));
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j) reach[i][j] = i != j && ViewSortKey::DrawsBefore(keys[i], keys[j]);
  for (size_t k = 0; k < n; ++k)
    for (size_t i = 0; i < n; ++i)
      if (reach[i][k])
        for (size_t j = 0; j < n; ++j)
          if (reach[k][j]) reach[i][j] = true;
  return reach;
}

// Counts the pairs that the sorted keys hold against the rule, and checks that each lies on a cycle of
// the rule's answers, where no order can follow it.
int ExpectDeparturesOnlyInCycles(const std::vector<ViewSortKey>& keys) {
  const std::vector<ViewSortKey> sorted = Sorted(keys);
  const std::vector<std::vector<bool>> reach = Reach(sorted);
  int departures = 0;
  for (size_t i = 0; i < sorted.size(); ++i) {
    for (size_t j = i + 1; j < sorted.size(); ++j) {
      if (!ViewSortKey::DrawsBefore(sorted[j], sorted[i])) continue;
      ++departures;
      EXPECT_TRUE(reach[i][j]) << int(sorted[i].sortClass) << " " << sorted[i].farDepth << "/"
                               << sorted[i].nearDepth << " drawn before " << int(sorted[j].sortClass) << " "
                               << sorted[j].farDepth << "/" << sorted[j].nearDepth;
    }
  }
  return departures;
}

// The rule closes a cycle: a sloped wall meets the terrain's near depth (the wall first), the terrain
// reaches farther than a second terrain face (the terrain first), and that face farther than the wall,
// away from its near depth (the face first). The cycle stays together, between the keys that draw
// before and after all of it.
TEST(ViewSortKeyTest, ACycleKeepsItsPlaceAmongTheOtherKeys) {
  const ViewSortKey wall = Key(3, 2.0f, 1.5f, 1);
  const ViewSortKey terrain = Key(4, 3.0f, 1.5005f, 2);
  const ViewSortKey face = Key(4, 2.5f, 1.0f, 3);
  ASSERT_TRUE(ViewSortKey::DrawsBefore(wall, terrain));
  ASSERT_TRUE(ViewSortKey::DrawsBefore(terrain, face));
  ASSERT_TRUE(ViewSortKey::DrawsBefore(face, wall));
  const std::vector<ViewSortKey> keys = {wall, Key(4, 0.5f, 0.4f, 4), terrain, Key(3, 5.0f, 4.0f, 5),
                                         face, Key(3, 3.5f, 3.5f, 6)};
  const std::vector<ViewSortKey> sorted = Sorted(keys);
  std::vector<int32_t> ties;
  for (const ViewSortKey& key : sorted) ties.push_back(key.tie);
  EXPECT_EQ(ties[0], 5);
  EXPECT_EQ(ties[1], 6);
  EXPECT_EQ(ties[5], 4);
  // Any order of three in a cycle turns one or two of its pairs round; this one turns one.
  EXPECT_EQ(ExpectDeparturesOnlyInCycles(keys), 1);
}

// Dense sets of depths around the window: the sort follows the rule on every pair that lies on no cycle.
TEST(ViewSortKeyTest, TheSortDepartsFromTheRuleOnlyInsideCycles) {
  std::vector<float> nears = {1.0f, 1.5f, 2.5f, 3.0f};
  for (int k = -8; k <= 8; ++k) nears.push_back(2.0f + static_cast<float>(k) / 4096.0f);
  const float spans[] = {0.0f, 1.0f / 4096.0f, 0.0015f, 0.01f, 0.5f, 1.0f};
  std::vector<ViewSortKey> keys;
  for (int8_t sortClass : {int8_t(3), int8_t(4)}) {
    for (float nearDepth : nears) {
      for (float span : spans) {
        keys.push_back(Key(sortClass, nearDepth + span, nearDepth, static_cast<int32_t>(keys.size())));
      }
    }
  }
  EXPECT_GT(ExpectDeparturesOnlyInCycles(keys), 0);

  // Sets without a cycle come out in the rule's order.
  const std::vector<ViewSortKey> acyclic = {Key(4, 3.0f, 1.0f, 1), Key(4, 2.5f, 2.0f, 2),
                                            Key(3, 2.6f, 2.0004f, 3), Key(3, 2.0003f, 2.0003f, 4),
                                            Key(4, 1.9f, 1.8f, 5)};
  EXPECT_EQ(ExpectDeparturesOnlyInCycles(acyclic), 0);
  std::mt19937 random(17);
  std::uniform_int_distribution<int> classes(3, 4);
  std::uniform_int_distribution<int> steps(0, 8);
  for (int set = 0; set < 20; ++set) {
    std::vector<ViewSortKey> some;
    for (int i = 0; i < 40; ++i) {
      const float nearDepth = 1.0f + static_cast<float>(steps(random)) / 2048.0f;
      const float farDepth =
          nearDepth + (steps(random) < 4 ? 0.0f : static_cast<float>(steps(random)) / 2048.0f);
      some.push_back(Key(static_cast<int8_t>(classes(random)), farDepth, nearDepth, i));
    }
    ExpectDeparturesOnlyInCycles(some);
  }
}

// Checks the laws std::sort relies on over every triple of a small set.
void ExpectStrictWeakOrdering(const std::vector<ViewSortKey>& keys) {
  const auto less = ViewSortKey::ByClassThenDepth;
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

TEST(ViewSortKeyTest, AdversarialKeysSortSafely) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Near depths a fraction of 1/1024 apart in a chain, flat and sloped, across classes 3 and 4,
  // NaN, infinities, both zeros, and classes outside 0..6.
  std::vector<ViewSortKey> keys = {
      Key(4, 10.0f, 1.0f, 1),      Key(3, 1.2f, 1.0005f, 2),    Key(3, 1.3f, 1.0015f, 3),
      Key(4, 1.0009f, 1.0009f, 4), Key(3, 1.0009f, 1.0009f, 5), Key(3, 1.0f, 1.0f, 6),
      Key(4, 1.0f, 1.0f, 7),       Key(3, nan, 1.0f, 8),        Key(4, 1.0f, nan, 9),
      Key(3, inf, -inf, 10),       Key(4, 0.0f, -0.0f, 11),     Key(3, -0.0f, 0.0f, 12),
      Key(0, 5.0f, 5.0f),          Key(0, 6.0f, 6.0f),          Key(6, 2.0f, 1.0f),
      Key(7, 1.0f, 1.0f),          Key(-3, 2.0f, 2.0f),         Key(2, nan, nan),
      Key(5, 3.0f, 3.0f, -1),      Key(5, 3.0f, 3.0f, 1),
  };
  ExpectStrictWeakOrdering(keys);
  ExpectDeparturesOnlyInCycles(keys);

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
  const std::vector<ViewSortKey> sorted = Sorted(many);
  std::vector<int32_t> polygons;
  for (const ViewSortKey& key : sorted) polygons.push_back(key.polygon);
  std::sort(polygons.begin(), polygons.end());
  for (int32_t i = 0; i < 2000; ++i) ASSERT_EQ(polygons[static_cast<size_t>(i)], i);
}

}  // namespace
