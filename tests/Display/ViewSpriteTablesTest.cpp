/*
 * Pins down how sprite names turn into world ids, scale factors, hanging flags and creature frame
 * sets, and where a raw bitmap's palette starts. The look-ups are static, so the tests need no
 * fixture, and expected values are written out by hand. The creature table is the one piece of
 * state a test here builds and frees itself, so that test must start by emptying it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Core/SName.h"
#include "Core/WorldPath.h"
#include "Display/HangingSprites.h"
#include "Display/SpriteScaleFactors.h"
#include "Game/CreatureSprites.h"
#include "Game/SRawBitmap.h"

namespace {

// The underscore after the prefix becomes a slash, and no empty part is left behind: "bres_" gives
// no trailing slash and "bres_/x" no double one.
TEST(WorldPathTest, MediaNamesBecomeWorldIds) {
  const struct {
    const char* name;
    const char* id;
  } cases[] = {
      {"bres_door01", "worlds/bres/door01"},
      {"isle_rock01snow", "worlds/isle/rock01snow"},
      {"bres_orc-step4", "worlds/bres/orc-step4"},
      {"bres_", "worlds/bres"},
      {"bres", "worlds/bres"},
      {"bre", "worlds/bre"},
      {"", "worlds"},
      {"bres_/x", "worlds/bres/x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WorldPath::FromName(c.name), c.id) << c.name;
    EXPECT_EQ(WorldPath::FromString(c.name), c.id) << c.name;
  }
  SName none;
  EXPECT_EQ(WorldPath::FromSName(none), "worlds");
  SName named("base_soul-step1");
  EXPECT_EQ(WorldPath::FromSName(named), "worlds/base/soul-step1");
}

// The count is exact, so adding or removing a table row means changing it here too.
TEST(SpriteTablesTest, ScaleFactorsByExactName) {
  EXPECT_EQ(SpriteScaleFactors::Count(), 750u);
  const struct {
    const char* name;
    float factor;
  } cases[] = {
      {"bres_man-backstep7", 0.95f}, {"bres_rock05", 0.5f},        {"bres_burninghand15", 0.2f},
      {"bres_candle02_", 0.9f},      {"bres_mushroom03b", 0.7f},   {"bres_bubble1h", 0.7f},
      {"bres_goblin-attack2", 0.8f}, {"bres_skeleton-hurt", 1.0f}, {"bres_dragonspawn-step8", 1.1f},
      {"bres_poisonbleed09", 1.2f},  {"bres_teleport02g", 0.9f},   {"bres_fireball-move20", 0.5f},
      {"isle_eckinishb", 0.5f},      {"base_fern04", 0.6f},
  };
  for (const auto& c : cases) {
    // Zero is no case's factor, so a Find that returns true without writing the result fails.
    float factor = 0.0f;
    EXPECT_TRUE(SpriteScaleFactors::Find(c.name, &factor)) << c.name;
    EXPECT_FLOAT_EQ(factor, c.factor) << c.name;
  }
  // Near misses in number, letter or case fall back to 1.0. A listed name can hold 1.0 as well, so
  // only Find's result tells the two apart.
  for (const char* missing :
       {"bres_rock06", "bres_burninghand16", "bres_teleport02h", "bres_man-step9", "", "BRES_ROCK05"}) {
    EXPECT_EQ(SpriteScaleFactors::Lookup(missing), 1.0f) << missing;
  }
  EXPECT_EQ(SpriteScaleFactors::Lookup(nullptr), 1.0f);
}

TEST(SpriteTablesTest, HangingSpritesMatchExactly) {
  for (const char* name : {"bres_dripstone03", "bres_root01", "bres_root02", "bres_rope", "bres_ropelong"}) {
    EXPECT_TRUE(HangingSprites::Contains(name)) << name;
  }
  // One letter more and one less than "bres_rope" rule out prefix matching.
  EXPECT_FALSE(HangingSprites::Contains("bres_ropes"));
  EXPECT_FALSE(HangingSprites::Contains("bres_rop"));
  EXPECT_FALSE(HangingSprites::Contains(nullptr));
}

// Format 0 takes a byte per pixel: 3x3 is 9, padded to 10. Format 1 fits four pixels in a byte:
// 100 pixels are 25, padded to 26.
TEST(SpriteTablesTest, PalettesFollowTheEvenPaddedPixels) {
  const struct {
    uint8_t format;
    uint16_t width, height;
    size_t offset;
  } cases[] = {{0, 10, 10, 100}, {0, 3, 3, 10}, {1, 10, 10, 26}, {2, 10, 10, 50}, {2, 3, 3, 4}};
  for (const auto& c : cases) {
    SRawBitmap raw{};
    raw.format = c.format;
    raw.width = c.width;
    raw.height = c.height;
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(raw.GetPalette()) - raw.Pixels(),
              static_cast<ptrdiff_t>(c.offset))
        << int(c.format) << " " << c.width << "x" << c.height;
  }
}

TEST(CreatureSpritesTest, TheTableNamesEveryFrame) {
  // BuildTable keeps sets already present, so the totals below hold for a fresh build only after
  // this.
  CreatureSprites::FreeTable();
  CreatureSprites::BuildTable();
  const auto& table = CreatureSprites::GetTable();
  EXPECT_EQ(table.size(), 32u);
  size_t frames = 0;
  for (const auto& entry : table) frames += entry.second->frames.size();
  EXPECT_EQ(frames, 235u);

  const CreatureSprites::Set* walker = CreatureSprites::Find("bres_villageman");
  ASSERT_NE(walker, nullptr);
  ASSERT_EQ(walker->frames.size(), 18u);
  EXPECT_EQ(walker->frames.front(), "bres_villagem-backstep4");
  EXPECT_EQ(walker->frames[5], "bres_villagem-sidestep4");
  EXPECT_EQ(walker->frames.back(), "bres_villagem-stand");
  EXPECT_EQ(walker->width, 88);

  const CreatureSprites::Set* cyclops = CreatureSprites::Find("bres_cyclops");
  ASSERT_NE(cyclops, nullptr);
  EXPECT_EQ(cyclops->frames,
            (std::vector<std::string>{"bres_cyclops-step4", "bres_cyclops-step5", "bres_cyclops-step6",
                                      "bres_cyclops-step7", "bres_cyclops-step8"}));
  EXPECT_EQ(cyclops->height, 312);
  // A set may repeat a frame, and each repeat counts towards the 235.
  EXPECT_EQ(CreatureSprites::Find("bres_reaper")->frames, std::vector<std::string>(5, "bres_reaper-step1"));
  EXPECT_EQ(CreatureSprites::Find("bres_teleport02")->frames.size(), 3u);
  // Sets are found by their own name, not by a frame's.
  EXPECT_EQ(CreatureSprites::Find("bres_orc-step4"), nullptr);

  // Building again keeps the sets that are there.
  const CreatureSprites::Set* before = CreatureSprites::Find("bres_orc");
  CreatureSprites::BuildTable();
  // Compares addresses, not contents: a replaced set could look equal yet leave earlier pointers
  // from Find dangling.
  EXPECT_EQ(CreatureSprites::Find("bres_orc"), before);
}

}  // namespace
