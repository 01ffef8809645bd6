/*
 * Renders the first-person view with no map content and compares whole frames with stored golden
 * images. SetUp builds two synthetic bitmaps in memory, a sky and a hand, and enters them in two
 * parallel pointer tables that the view indexes by image number. Each test applies an outdoor or
 * dungeon preset first and then changes the facing alone between renders, so the frames of one
 * test differ in direction and nothing else.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Display/View/SDungeonView.h"
#include "Display/ViewGLFixture.h"
#include "Display/ViewUnit.h"
#include "Game/SMediaObject.h"
#include "Game/SRawBitmap.h"
#include "common/RawBitmapWords.h"
#include "support/Golden.h"

namespace OrvaneTest {
namespace {

// The shifts drop the low bits of each channel: 40, 80, 160 becomes 5, 20, 20 in the 5-6-5 fields.
uint16_t SkyRgb565(int r, int g, int b) {
  return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// A sky of 128 x 44: blue deepening upwards, a band of clouds, a warm strip at the horizon, and a
// dark marker column every 32 texels so that the scroll is visible.
std::vector<uint16_t> MakeSky() {
  std::vector<uint16_t> palette;
  // The last step, i = 63, gives 166, 206, 223, so no channel passes 255 and spills into its
  // neighbour's bits.
  for (int i = 0; i < 64; ++i) palette.push_back(SkyRgb565(40 + i * 2, 80 + i * 2, 160 + i));
  palette.push_back(SkyRgb565(240, 240, 250));  // 64 cloud
  palette.push_back(SkyRgb565(230, 170, 110));  // 65 horizon
  palette.push_back(SkyRgb565(30, 40, 70));     // 66 marker
  std::vector<uint8_t> indexes;
  for (int y = 0; y < 44; ++y) {
    for (int x = 0; x < 128; ++x) {
      // Row 0 gives entry 0 and row 39, the last above the horizon strip, gives 57. The tests
      // below overwrite this value in order, so a marker wins over a cloud.
      uint8_t index = static_cast<uint8_t>(y * 63 / 43);
      if (y >= 40) index = 65;
      if (y > 12 && y < 20 && ((x / 8 + y / 4) % 3 == 0)) index = 64;
      if (x % 32 == 0 && y < 40) index = 66;
      indexes.push_back(index);
    }
  }
  return OrvaneTools::RawBitmapWords(128, 44, indexes, palette);
}

// A hand: a skin-coloured block with a darker outline on a transparent key.
std::vector<uint16_t> MakeHand() {
  const std::vector<uint16_t> palette = {0xFFFF, SkyRgb565(220, 170, 130), SkyRgb565(120, 80, 60)};
  std::vector<uint8_t> indexes;
  for (int y = 0; y < 96; ++y) {
    for (int x = 0; x < 64; ++x) {
      // The block covers columns 9 to 55 and runs down to the last row, so it has no outline at
      // the bottom.
      const bool inside = x > 8 && x < 56 && y > 8;
      const bool edge = inside && (x < 12 || x > 52 || y < 12);
      indexes.push_back(edge ? 2 : inside ? 1 : 0);
    }
  }
  return OrvaneTools::RawBitmapWords(64, 96, indexes, palette);
}

class DungeonViewGoldenTest : public ViewGLFixture {
 protected:
  void SetUp() override {
    ViewGLFixture::SetUp();
    sky_ = MakeSky();
    hand_ = MakeHand();
    // Both tables start with one null entry, so the sky lands at index 1 and the hand at index 2,
    // the numbers the tests use. The pointers aim into the vectors' storage, so sky_ and hand_
    // must not be resized afterwards.
    for (auto* words : {&sky_, &hand_}) {
      media_.push_back(std::make_unique<SMediaObject>());
      media_.back()->rawBitmap = reinterpret_cast<SRawBitmap*>(words->data());
      images_.push_back(media_.back().get());
      raws_.push_back(reinterpret_cast<SRawBitmap*>(words->data()));
    }
    // Taken after the loop, because push_back can move the arrays.
    view_.images = images_.data();
    view_.rawBitmaps = raws_.data();
    view_.gridWidth = 8;
    view_.gridHeight = 8;
    view_.playerX = 4 * kUnit + kUnit / 2;
    view_.playerY = 4 * kUnit + kUnit / 2;
    view_.viewWidth = kWidth;
    view_.viewHeight = kHeight;
    // The display gets a pointer, so later changes to view_ reach the next Render() without
    // another assignment.
    display().dungeonView = &view_;
  }

  void Outdoor() {
    view_.flags = 1;
    view_.outdoor = 1;
    view_.ceilingImage = 1;
    view_.ambientColour = SkyRgb565(170, 190, 210);
    view_.fogStart = 2 * 336;
    view_.fogEnd = 6 * 336;
    view_.gameMinutes = 12 * 60;
  }

  // Leaves fogStart and gameMinutes as view_ was created, which holds because each test gets a new
  // fixture object.
  void Dungeon() {
    view_.flags = 0;
    view_.outdoor = 0;
    view_.ambientColour = SkyRgb565(40, 36, 48);
    view_.fogEnd = 4 * 336;
  }

  SDungeonView view_;
  std::vector<uint16_t> sky_;
  std::vector<uint16_t> hand_;
  std::vector<std::unique_ptr<SMediaObject>> media_;
  std::vector<SMediaObject*> images_{nullptr};
  std::vector<SRawBitmap*> raws_{nullptr};
};

TEST_F(DungeonViewGoldenTest, EmptyOutdoorViewScrollsTheSky) {
  Outdoor();
  const struct {
    int32_t facing;
    const char* name;
  } frames[] = {
      {0, "view_outdoor_north"}, {90 * kUnit, "view_outdoor_west"}, {45 * kUnit, "view_outdoor_turning"}};
  for (const auto& frame : frames) {
    view_.facing = frame.facing;
    EXPECT_TRUE(MatchesGoldenFrame(Render(), frame.name));
  }
}

TEST_F(DungeonViewGoldenTest, EmptyDungeonViewWithHands) {
  Dungeon();
  view_.mainHandImage = 2;
  view_.mainHandWidthPercent = 80;
  view_.mainHandHeightPercent = 70;
  view_.offHandImage = 2;
  view_.offHandWidthPercent = 60;
  view_.offHandHeightPercent = 50;
  // Both hands share picture 2, so the mirroring and the percentages are what tell them apart in
  // the frame.
  view_.offHandMirrored = 1;
  const struct {
    int32_t facing;
    const char* name;
  } frames[] = {
      {0, "view_dungeon_north"}, {180 * kUnit, "view_dungeon_south"}, {300 * kUnit, "view_dungeon_turning"}};
  for (const auto& frame : frames) {
    view_.facing = frame.facing;
    EXPECT_TRUE(MatchesGoldenFrame(Render(), frame.name));
  }
}

}  // namespace
}  // namespace OrvaneTest
