// The automap on the sample game's interface pictures: the small map mid-step at two facings, the
// large map with notes and an open hover box, and a map without an automap, in both layouts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Controls/FakeMapWindow.h"
#include "Controls/SGameMapCtrl.h"
#include "Controls/SWindow.h"
#include "Display/Display.h"
#include "Game/SGame.h"
#include "Objects/SMonsterType.h"
#include "support/Golden.h"
#include "support/SampleGameTest.h"

namespace OrvaneTest {
namespace {

class AutomapSampleDataTest : public SampleGameTest {
 protected:
  // A walled room of cells 5 .. 15 with a corridor east, a door, stairs, a lever, a chest, a
  // flower, a plate, a trap and a teleport; a rat and a townsman inside.
  void Furnish(FakeMapWindow& window) {
    window.px = window.py = 10;
    window.explored.assign(window.explored.size(), false);
    for (int32_t row = 5; row <= 15; ++row) {
      for (int32_t col = 5; col <= 19; ++col) {
        const bool corridor = col > 15 && (row < 9 || row > 11);
        if (corridor) continue;
        window.explored[window.Index(col, row)] = col <= 17;
        const bool wall = row == 5 || row == 15 || col == 5 || (col == 15 && (row < 10 || row > 10)) ||
                          (col > 15 && (row == 9 || row == 11));
        window.Icons(col, row).ground = wall ? 41 : 54;
      }
    }
    window.Icons(10, 5).ground = 54;
    window.Icons(10, 5).centre = 15;
    window.Icons(7, 7).centre = 33;
    window.Icons(12, 6).side[0] = 20;
    window.Icons(6, 12).side[3] = 14;
    window.Icons(13, 13).centre = 18;
    window.Icons(9, 8).centre = 17;
    window.Icons(11, 8).centre = 39;
    window.Icons(8, 13).centre = 37;
    window.Icons(6, 6).ground = 42;  // a hidden wall decoration shows as floor
    rat.category = 1;
    rat.displayName = "Cellar Rat";
    for (uint8_t id : {1, 2}) {
      auto monster = std::make_unique<SMonster>();
      monster->id = id;
      monster->type = &rat;
      monster->flags = id == 1 ? SMonster::kFlagAggressive : 0;
      window.monsters.push_back(std::move(monster));
    }
    window.monsterIds[window.Index(12, 11) * 2] = 1;
    window.monsterIds[window.Index(8, 11) * 2] = 2;
  }

  std::unique_ptr<SGameMapCtrl> Place(FakeMapWindow& window, int32_t px, int32_t py, int32_t w, int32_t h,
                                      bool large) {
    auto map = std::make_unique<SGameMapCtrl>();
    map->AddToWindowAt(&owner, px, py, w, h, 9);
    map->ResetView();
    map->viewX = map->x + map->centreCol * 28;
    map->viewY = map->y + map->centreRow * 28;
    map->draggable = large ? 1 : 0;
    map->SetMapWindow(&window);
    return map;
  }

  void DrawScreen(int32_t width) {
    StartGame(width, 1080);
    ASSERT_TRUE(driver->RunFrames(1));
    SGame& g = game();
    owner.Attach(&g);
    g.preferences.showMonstersOnMap = true;
    g.GetMapNotes("cave")[107 + 207 * 10000] = SMapNote{107, 207, "Stairs down to the cellars"};
    g.GetMapNotes("cave")[113 + 213 * 10000] = SMapNote{113, 213, "Red herbs grow here"};

    FakeMapWindow walking(21), turning(21), large(21), none(21);
    for (FakeMapWindow* window : {&walking, &turning, &large, &none}) Furnish(*window);
    walking.facing = 90;
    walking.sx = 65536 / 4;  // a quarter of a step west of the middle
    turning.facing = 225;
    turning.sy = 65536 * 3 / 4;
    none.map.flags = 1;
    const int32_t right = width - 300;
    auto small1 = Place(walking, right, 40, 252, 252, false);
    auto small2 = Place(turning, right, 320, 252, 252, false);
    auto noMap = Place(none, right, 600, 252, 196, false);
    auto map = Place(large, 120, 120, 1120, 700, true);
    int32_t noteX = 0, noteY = 0;
    map->CellPosition(13, 13, noteX, noteY);
    map->OnPointerMove(noteX + 10, noteY + 10, false);
    ASSERT_EQ(map->boxShown, 1);

    Display& display = *g.display;
    ASSERT_TRUE(display.BeginFrame());
    display.FillRect(0xFF1C2434, 0, 0, width, 1080);
    for (SGameMapCtrl* control : {small1.get(), small2.get(), noMap.get(), map.get()}) control->Draw();
    display.EndFrame();
  }

  SWindow owner;
  SMonsterType rat;
};

TEST_F(AutomapSampleDataTest, SmallAndLargeMapsAt16x9) {
  DrawScreen(1920);
  EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "automap_19"));
}

TEST_F(AutomapSampleDataTest, SmallAndLargeMapsAt16x10) {
  DrawScreen(1728);
  EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "automap_20"));
}

}  // namespace
}  // namespace OrvaneTest
