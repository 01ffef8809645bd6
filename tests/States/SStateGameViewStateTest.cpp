// What the exploration state writes into the first-person view while the sample game is played: the
// trap spikes' places, the hands rising into view, the feet the creatures stand on and the special
// pictures of the marks over hurt creatures.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "Core/View/ViewMonster.h"
#include "Core/View/ViewObject.h"
#include "Daxo/Graphics/Image.h"
#include "Display/Display.h"
#include "Display/View/SDungeonView.h"
#include "Display/View/ViewTextureRef.h"
#include "Game/SDungeonMap.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Game/SGameContext.h"
#include "Game/SMapCell.h"
#include "Game/SMapEntry.h"
#include "Game/SMapEntryNames.h"
#include "Game/SMediaObject.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "Game/SRawBitmap.h"
#include "MapObjects/SMapObject.h"
#include "MapObjects/SMapObjectTrap.h"
#include "MapObjects/SMapObjects.h"
#include "Objects/SMonsterAppearance.h"
#include "Objects/SMonsterType.h"
#include "Objects/SMonsterTypes.h"
#include "Objects/SSpellEffect.h"
#include "Objects/SSpellEffects.h"
#include "States/SStateGame.h"
#include "States/STownsperson.h"
#include "support/SampleGameTest.h"

namespace {

class ExplorationViewState : public OrvaneTest::SampleGameTest {
 protected:
  // A new game standing on a cell of a sample map with a facing code (0 north, 3 east).
  SStateGame& StandAt(const char* mapName, int32_t x, int32_t y, int32_t facingCode) {
    SStateGame& s = StartExploring();
    GoTo(mapName, x, y, facingCode);
    game().currentState = &s;
    return s;
  }
  Display& GetDisplay() { return *SGameContext(&game()).GetDisplay(); }
  // The drawn rectangles (left, top, right, bottom in window pixels) of the visible sprites of the
  // frame that show the image, or that carry the polygon flags when the image is 0.
  struct Box {
    float left, top, right, bottom;
  };
  std::vector<Box> Sprites(uint16_t image, uint32_t flags = 0) {
    std::vector<Box> boxes;
    const ViewRenderer& view = GetDisplay().view;
    for (const ViewPolygon& polygon : view.drawList.polygons) {
      if (polygon.drawMode != 11 || (polygon.flags & ViewPolygon::kVisible) == 0) continue;
      if (image != 0 ? polygon.image[0] != image : (polygon.flags & flags) != flags) continue;
      Box box{1e9f, 1e9f, -1e9f, -1e9f};
      for (int32_t k = 0; k < polygon.pointCount; ++k) {
        const ViewPoint& p = view.drawList.positionStore[size_t(polygon.firstPosition + k)];
        box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
               std::max(box.bottom, p.y)};
      }
      boxes.push_back(box);
    }
    return boxes;
  }
  // One sprite's rectangle from its parts: a picture taller than the storey line is drawn in two,
  // cut at the line.
  static Box Whole(const std::vector<Box>& parts) {
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Box& part : parts)
      box = {std::min(box.left, part.left), std::min(box.top, part.top), std::max(box.right, part.right),
             std::max(box.bottom, part.bottom)};
    return box;
  }
  // The same frame drawn again with every picture standing on its bottom edge (no foot offsets): the
  // image's sprites, whose bottom is then the row of the point they stand on.
  std::vector<Box> SpritesOnTheirBottomEdge(SStateGame& s, uint16_t image) {
    const int16_t* feet = s.dungeonView.footOffsets;
    s.dungeonView.footOffsets = nullptr;
    GetDisplay().RenderDungeonView();
    s.dungeonView.footOffsets = feet;
    return Sprites(image);
  }
  void Frames(int32_t count, uint32_t ms) {
    for (int32_t i = 0; i < count; ++i) Frame(ms);
  }
};

// The first level's corridor runs east to a plate; a floor trap takes the plate's place with the
// plate's entry, minus its program, set to a trap of 20 damage. Stepping on it springs the spikes in the
// player's cell: four of them stand at four places ahead of the player, turned with the player's facing.
TEST_F(ExplorationViewState, TrapSpikesStandAtFourCornersAheadOfThePlayer) {
  SStateGame& s = StandAt("base_d1", 13, 3, 3);
  const int32_t x = s.cellX + 1, y = s.cellY;
  SMapCell& cell = *s.GetCell(x, y);
  std::unique_ptr<SMapObject> made = game().mapObjects.CreateObject(42);
  made->name.SetName("test_floortrap");
  made->imageNames = {"bres_plate01off", "bres_flower06"};
  SMapObject& trap = *made;
  game().mapObjects.objects.Add(std::move(made));
  game().mapObjects.ResolveImageIndexes();
  trap.LoadResources();
  cell.section3Object = uint16_t(game().mapObjects.objects.Size() - 1);
  SMapEntry* entry = s.map->FindEntryById(cell.section3Entry);
  ASSERT_NE(entry, nullptr);
  entry->names->scriptProgram = nullptr;
  entry->state = 0x0200;  // the damage in tens, in bits 8-11
  s.ApplyCellRefresh(s.map, 1, x, y, -1);

  const int32_t health = game().player.health;
  s.StepForward();
  Settle(s);
  ASSERT_EQ(s.cellX, x);
  EXPECT_LT(game().player.health, health) << "the spikes hurt";
  // The next light pass raises the spikes.
  Frame(200);
  ASSERT_GT(SMapObjectTrap::Phase(*entry), 1);
  const ViewObject& record =
      s.centrePool.records[s.viewCells[size_t(y) * size_t(s.windowSize) + size_t(x)].centreObject];
  std::set<std::pair<uint16_t, uint16_t>> places;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(record.image[i], trap.ImageAt(1)) << i;
    EXPECT_GT(record.x[i], 0x8000) << "ahead of the middle, facing east: " << i;
    places.insert({record.x[i], record.y[i]});
  }
  EXPECT_EQ(places.size(), 4u);

  ASSERT_TRUE(driver->RunFrames(1));
  const std::vector<Box> spikes = Sprites(trap.ImageAt(1));
  ASSERT_EQ(spikes.size(), 4u) << "all four spikes are in sight";
  std::set<int> columns;
  for (const Box& box : spikes) columns.insert(int((box.left + box.right) / 2));
  EXPECT_EQ(columns.size(), 4u) << "each stands in its own place";
  // Two stand on either side of the line of sight.
  const float middle = GetDisplay().view.camera.viewPixelWidth / 2;
  EXPECT_EQ(std::count_if(columns.begin(), columns.end(), [&](int c) { return float(c) < middle; }), 2);
}

// The hands rise into view: a new game's weapon comes up to its full size, another weapon drawn
// starts low again, and a swing is drawn at its full size however far the hand has risen.
TEST_F(ExplorationViewState, AWeaponDrawnRisesIntoViewAndASwingIsDrawnWhole) {
  SStateGame& s = StandAt("base_d1", 4, 4, 0);
  SDungeonView& v = s.dungeonView;
  Frames(10, 30);
  EXPECT_EQ(v.mainRaise, 380);
  EXPECT_EQ(v.offRaise, 320);
  ASSERT_NE(v.mainHandImage, 0);
  EXPECT_EQ(v.mainHandHeightPercent, v.mainHandTargetHeight) << "up at its full size";
  EXPECT_EQ(v.mainHandWidthPercent, v.mainHandTargetWidth);
  EXPECT_EQ(v.offHandHeightPercent, v.offHandTargetHeight);

  // The second set holds no weapon: the fist is drawn and starts low, the new off hand too.
  const uint16_t sword = v.mainHandImage;
  s.SwitchWeapons();
  ASSERT_NE(v.mainHandImage, sword);
  EXPECT_EQ(v.mainRaise, 2);
  EXPECT_EQ(v.mainHandHeightPercent, std::min<int>(v.mainHandTargetHeight, 100) * 222 / 380);
  Frame(30);
  const uint16_t rising = v.mainHandHeightPercent;
  EXPECT_GT(rising, std::min<int>(v.mainHandTargetHeight, 100) * 222 / 380);
  EXPECT_LT(rising, v.mainHandTargetHeight);
  Frames(10, 30);
  EXPECT_EQ(v.mainHandHeightPercent, v.mainHandTargetHeight);

  // Back to the sword, and a swing at once: the swinging hand is drawn as it is placed.
  s.SwitchWeapons();
  ASSERT_EQ(v.mainHandImage, sword);
  s.Attack();
  EXPECT_EQ(v.forceFullSize, 1);
  for (int i = 0; i < 10 && v.mainHandImage == sword; ++i) Frame(15);
  EXPECT_LT(v.mainRaise, 380) << "the hand is still rising";
  EXPECT_EQ(v.mainHandHeightPercent, v.mainHandTargetHeight) << "the swing is drawn whole";
  for (int i = 0; i < 200 && !s.fpsActions.empty(); ++i) Frame(15);
  EXPECT_TRUE(s.fpsActions.empty());
  EXPECT_EQ(v.forceFullSize, 0) << "at rest the hand eases again";
}

// The first level's rat along the corridor: its picture stands on a foot above its
// bottom edge, 15 view units up, so it is drawn that much lower than on its bottom edge.
TEST_F(ExplorationViewState, ACreatureStandsOnItsFootAboveThePicturesBottom) {
  SStateGame& s = StandAt("base_d1", 8, 6, 3);
  ASSERT_TRUE(driver->RunFrames(1));
  uint16_t number = 0;
  for (const auto& monster : s.map->monsters)
    if (monster->type != nullptr && monster->type->name.Equals("base_rat")) number = monster->displaySlot;
  ASSERT_NE(number, 0) << "the rat";
  const uint16_t image = s.monsterViews[number].image;
  ASSERT_NE(s.dungeonView.footOffsets, nullptr);
  EXPECT_EQ(s.dungeonView.footOffsets[image], 15);
  const std::vector<Box> standing = Sprites(image);
  ASSERT_EQ(standing.size(), 1u);

  const std::vector<Box> onEdge = SpritesOnTheirBottomEdge(s, image);
  ASSERT_EQ(onEdge.size(), 1u);
  ViewTextureRef size{};
  GetDisplay().view.GetViewImageSize(size, image);
  ASSERT_GT(size.height, 15);
  const float height = standing[0].bottom - standing[0].top;
  EXPECT_NEAR(standing[0].bottom - onEdge[0].bottom, height * 15 / float(size.height), 0.5f);
  EXPECT_NEAR(onEdge[0].bottom - onEdge[0].top, height, 0.5f);
}

// The lowest row of a picture (4 bytes a pixel, alpha last) that holds a painted pixel; -1 for none.
int32_t LowestPaintedRow(const Daxo::Image& picture) {
  for (int32_t y = picture.storedHeight - 1; y >= 0; --y)
    for (int32_t x = 0; x < picture.storedWidth; ++x)
      if (picture.pixels[(size_t(y) * size_t(picture.storedWidth) + size_t(x)) * 4 + 3] != 0) return y;
  return -1;
}

// Every sample look stands with its feet on the point it is drawn on, two cells ahead: the lowest
// painted row of its picture meets the anchor's screen row, where the bottom edge of the same picture
// lies when the frame is drawn with no foot offsets. The looks drawn on a foot above their pictures'
// bottom edge (the rat, the cyclops, the guard and the villager) and the wolf's large set, which
// stands on its bottom edge, alike.
TEST_F(ExplorationViewState, EveryLooksFeetMeetThePointItStandsOn) {
  for (const char* type : {"base_rat", "base_cyclops", "base_guard", "base_villager", "base_wolf"}) {
    SCOPED_TRACE(type);
    SStateGame& s = StandAt("base_d1", 4, 4, 0);
    SMonster* monster = PlaceNewMonster(s, type, s.cellX, s.cellY - 2);
    ASSERT_NE(monster, nullptr);
    ASSERT_TRUE(driver->RunFrames(2));
    const uint16_t image = s.monsterViews[monster->displaySlot].image;
    ASSERT_NE(image, 0);
    const std::vector<Box> standingParts = Sprites(image);
    ASSERT_GE(standingParts.size(), 1u);
    ASSERT_LE(standingParts.size(), 2u);
    const std::vector<Box> onEdgeParts = SpritesOnTheirBottomEdge(s, image);
    ASSERT_GE(onEdgeParts.size(), 1u);
    ASSERT_LE(onEdgeParts.size(), 2u);
    const Box standing = Whole(standingParts);
    const Box onEdge = Whole(onEdgeParts);

    const SMediaObject* media = s.dungeonView.images[image];
    ASSERT_NE(media, nullptr);
    ASSERT_NE(media->image, nullptr);
    const Daxo::Image& picture = *media->image;
    ASSERT_EQ(picture.format, Daxo::kImageBgra8);
    const int32_t lowest = LowestPaintedRow(picture);
    ASSERT_GE(lowest, 0);
    const float height = standing.bottom - standing.top;
    ASSERT_GT(height, 20.0f) << "two cells ahead the picture is large enough to measure";
    const float feetRow = standing.top + float(lowest + 1) * height / float(picture.storedHeight);
    EXPECT_NEAR(feetRow, onEdge.bottom, 1.5f) << "feet at row " << lowest << " of " << picture.storedHeight;

    // Every picture of the look that the view draws, the walk frames included, has as many empty view
    // units under its feet as it stands above its bottom edge: 15, or none for a large set.
    const SMonsterAppearance& look = *monster->type->appearance;
    const float foot = look.largeSet != 0 ? 0.0f : 15.0f;
    for (size_t slot = 0; slot < look.imageIndexes.size(); ++slot) {
      if (int32_t(slot) == look.GetPortraitSlot() || look.imageIndexes[slot] == 0) continue;
      const SMediaObject& frame = *s.dungeonView.images[look.imageIndexes[slot]];
      ASSERT_EQ(frame.image->format, Daxo::kImageBgra8) << frame.name;
      ViewTextureRef size{};
      GetDisplay().view.GetViewImageSize(size, look.imageIndexes[slot]);
      const int32_t rows = frame.image->storedHeight;
      const float empty = float(rows - 1 - LowestPaintedRow(*frame.image)) * float(size.height) / float(rows);
      EXPECT_NEAR(empty, foot, 0.6f) << frame.name;
    }
  }
}

// The highest row of a picture (4 bytes a pixel, alpha last) that holds a painted pixel; -1 for none.
int32_t HighestPaintedRow(const Daxo::Image& picture) {
  for (int32_t y = 0; y < picture.storedHeight; ++y)
    for (int32_t x = 0; x < picture.storedWidth; ++x)
      if (picture.pixels[(size_t(y) * size_t(picture.storedWidth) + size_t(x)) * 4 + 3] != 0) return y;
  return -1;
}

// Each sample look shows one figure in every pose: its standing, walking and striking pictures of all
// facings (all but the portrait, a face for the panels), the stored ones and the walk frames of the
// creature sprite table alike, draw the body equally high in view units (within 5%) with its feet on
// the point it stands on. And the figure is as high as its kind: a person or a skeleton is shorter
// than a house door (210 view units) yet not dwarfed by it, the cyclops stands over the door, a rat
// stays below a person's waist and the wolf about half a storey.
TEST_F(ExplorationViewState, EveryLookDrawsItsFigureAtOneSizeInEveryPose) {
  struct LookCase {
    const char* look;
    float lowest, highest;  // the figure's height in view units (a storey is 240)
  };
  const LookCase cases[] = {
      {"bres_rat", 20.0f, 100.0f},            // below a person's waist
      {"bres_skeleton", 140.0f, 205.0f},      // as tall as a person
      {"bres_wolf", 60.0f, 160.0f},           // about half a storey
      {"bres_guard", 140.0f, 205.0f},         // a person, under the door's lintel
      {"bres_villageman", 140.0f, 205.0f},    // the same
      {"bres_villagewoman", 140.0f, 205.0f},  // the same
      {"bres_hermit", 140.0f, 205.0f},        // the same
      {"bres_cyclops", 215.0f, 312.0f},       // a giant, over the door
  };
  SStateGame& s = StandAt("base_d1", 4, 4, 0);
  int32_t looks = 0;
  for (const SMonsterAppearance* look : game().monsterTypes.appearances)
    if (look != nullptr && look->GetName() != nullptr) ++looks;
  EXPECT_EQ(looks, int32_t(std::size(cases))) << "every sample look has its case";

  for (const LookCase& c : cases) {
    SCOPED_TRACE(c.look);
    const int index = game().monsterTypes.appearances.FindByName(c.look);
    ASSERT_GE(index, 0);
    SMonsterAppearance& look = *game().monsterTypes.appearances[index];
    look.LoadImages(game());
    const float foot = look.largeSet != 0 ? 0.0f : 15.0f;
    float first = 0.0f;
    int32_t poses = 0;
    for (size_t slot = 0; slot < look.imageIndexes.size(); ++slot) {
      const uint16_t image = look.imageIndexes[slot];
      if (int32_t(slot) == look.GetPortraitSlot() || image == 0) continue;
      const SMediaObject& media = *s.dungeonView.images[image];
      ASSERT_NE(media.image, nullptr) << media.name;
      const Daxo::Image& picture = *media.image;
      ASSERT_EQ(picture.format, Daxo::kImageBgra8) << media.name;
      ViewTextureRef size{};
      GetDisplay().view.GetViewImageSize(size, image);
      // View units a row, as the view stretches the picture and scales the sprite; the foot is scaled
      // alike.
      const float factor = GetDisplay().view.GetSpriteScaleFactor(image);
      const float unit = float(size.height) / float(picture.storedHeight) * factor;
      const int32_t top = HighestPaintedRow(picture);
      const int32_t bottom = LowestPaintedRow(picture);
      ASSERT_GE(top, 0) << media.name;
      const float height = float(bottom - top + 1) * unit;
      const float underFeet = float(picture.storedHeight - 1 - bottom) * unit;
      EXPECT_NEAR(underFeet, foot * factor, 0.6f)
          << media.name << ": the feet are off the point it stands on";
      if (poses++ == 0) first = height;
      EXPECT_NEAR(height, first, first * 0.05f)
          << media.name << " draws the figure " << height << " view units high, the first pose " << first;
      EXPECT_GE(height, c.lowest) << media.name;
      EXPECT_LE(height, c.highest) << media.name;
    }
    EXPECT_GE(poses, 6) << "the look's poses were drawn";
  }
}

// In a world without the blood of a blow, a hurt creature's mark is the view's first special
// picture, the state's own.
TEST_F(ExplorationViewState, AMarkWithoutItsPicturesShowsTheSpecialPicture) {
  SStateGame& s = StandAt("base_d1", 4, 4, 0);
  for (SSpellEffect* effect : game().spellEffects.records)
    if (effect->name.Equals("bres_bleed")) effect->name.SetName("bres_bleed_gone");
  SMonster* cyclops = PlaceNewMonster(s, "base_cyclops", s.cellX, s.cellY - 1);
  ASSERT_NE(cyclops, nullptr);
  ASSERT_NE(s.dungeonView.polygonPicture, nullptr);
  EXPECT_EQ(s.dungeonView.polygonPicture->width, 32);
  ASSERT_NE(s.dungeonView.effectPicture, nullptr);

  // Blows until one lands and marks the cyclops.
  const ViewMonster* display = s.GetMonsterDisplay(cyclops->displaySlot);
  ASSERT_NE(display, nullptr);
  for (int attack = 0; attack < 10 && display->effectSize == 0; ++attack) {
    s.Attack();
    for (int i = 0; i < 200 && !s.fpsActions.empty() && display->effectSize == 0; ++i) Frame(15);
  }
  ASSERT_NE(display->effectSize, 0) << "a blow landed";
  EXPECT_EQ(display->effectAnimation, nullptr);
  ASSERT_TRUE(driver->RunFrames(1));
  EXPECT_FALSE(Sprites(0, ViewPolygon::kSpecialPicture1).empty()) << "the mark is drawn over the cyclops";
}

// Two merchants share the cell ahead and to the right of the player in the open north meadow; a
// villager two cells further north-east steps south beside them. The window loaded again numbers the
// cells row by row, so the first merchant takes the number the walker had: each merchant stands where
// the player's facing puts the first and the second of two, not where the walker stood.
TEST_F(ExplorationViewState, AReloadedWindowPlacesAPairAheadForEveryFacing) {
  SStateGame& s = StartExploring();
  game().currentState = &s;
  // By day, when the merchants are abroad.
  s.PassTime(0, 0, int32_t((8 * 60 + 1440 - s.gameMinutes % 1440) % 1440));
  GoTo("base_s0803", 5, 12, 0);
  const int32_t px = s.cellX, py = s.cellY;
  SMonster* first = PlaceNewMonster(s, "base_merchant", px + 1, py - 1);
  SMonster* second = PlaceNewMonster(s, "base_merchant", px + 1, py - 1);
  SMonster* walker = PlaceNewMonster(s, "base_villager", px + 2, py - 2);
  ASSERT_TRUE(first != nullptr && second != nullptr && walker != nullptr);
  const SMapCell& pair = *s.GetCell(px + 1, py - 1);
  ASSERT_EQ(SStateGame::Occupant(pair, 1), first->id);
  ASSERT_EQ(SStateGame::Occupant(pair, 2), second->id);
  struct Place {
    int32_t x, y;
  };
  const struct {
    int32_t facingCode;
    Place first, second;
  } cases[] = {{0, {20480, 65000}, {45056, 64000}},
               {1, {65000, 45056}, {64000, 20480}},
               {2, {45056, 535}, {20480, 1535}},
               {3, {535, 20480}, {1535, 45056}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.facingCode);
    GoTo("base_s0803", 5, 12, c.facingCode);
    s.LoadWindow();
    const uint16_t walkersNumber = walker->displaySlot;
    STownsperson* walking = s.FindTownsperson(*walker);
    ASSERT_NE(walking, nullptr);
    ASSERT_TRUE(s.MoveTownspersonToCell(*walking, px + 2, py - 2, 0, 1));
    s.LoadWindow();
    ASSERT_EQ(first->displaySlot, walkersNumber) << "the number passed from the walker";
    for (const auto& [merchant, place] : {std::pair{first, c.first}, std::pair{second, c.second}}) {
      const ViewMonster& drawn = s.monsterViews[merchant->displaySlot];
      EXPECT_EQ(drawn.x, place.x);
      EXPECT_EQ(drawn.z, place.y);
    }
    walking = s.FindTownsperson(*walker);
    ASSERT_NE(walking, nullptr);
    ASSERT_TRUE(s.MoveTownspersonToCell(*walking, px + 2, py - 1, 0, -1));
  }
}

// In the first level's first room a wolf comes in two cells ahead and then a rat right before the
// player; numbered in that order, row by row they would go the other way. A program that thickens the
// level's fog refreshes the sky and keeps the numbers the view cells were built with, so neither cell
// draws the other's creature.
TEST_F(ExplorationViewState, ASkyRefreshKeepsTheNumbersTheCellsWereBuiltWith) {
  SStateGame& s = StandAt("base_d1", 4, 4, 0);
  SMonster* wolf = PlaceNewMonster(s, "base_wolf", s.cellX, s.cellY - 2);
  SMonster* rat = PlaceNewMonster(s, "base_rat", s.cellX, s.cellY - 1);
  ASSERT_TRUE(wolf != nullptr && rat != nullptr);
  ASSERT_GT(rat->displaySlot, wolf->displaySlot);
  game().engineManager->SetMapFog("base_d1", 40, "202020");
  for (const auto& [monster, ahead] : {std::pair{wolf, 2}, std::pair{rat, 1}}) {
    const size_t at = size_t(s.cellY - ahead) * size_t(s.windowSize) + size_t(s.cellX);
    EXPECT_EQ(s.viewCells[at].monster[0], monster->displaySlot) << ahead << " ahead";
  }
}

}  // namespace
