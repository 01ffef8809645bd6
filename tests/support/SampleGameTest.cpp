/*
 * Drives the real game from a test by calling its states directly and stepping its clock by hand,
 * without waiting for real time. StartGame builds the driver that the other helpers reach the game
 * through, so it, or StartExploring which calls it, must come first. Settle is the common step
 * after an action: it runs frames until the exploration state is idle. The statistics object is
 * shared through a global pointer that is kept in step with the one owned here.
 */
#include "support/SampleGameTest.h"

#include "Controls/GameKey.h"
#include "Controls/SCtrl.h"
#include "Core/Preferences.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMonster.h"
#include "Objects/SItemList.h"
#include "Objects/SMonsterTypes.h"
#include "Platform/Window/SyntheticInput.h"
#include "States/SStateGame.h"
#include "States/SStateInventory.h"
#include "support/SampleGame.h"

namespace OrvaneTest {

void SampleGameTest::SetUp() {
  ASSERT_TRUE(SampleDataIsBuilt()) << "build the sample-data target first";
}

void SampleGameTest::TearDown() {
  // The game goes first, while the statistics object still exists, and the global is cleared
  // before that object is freed.
  driver.reset();
  StatsAndAchievements::instance = nullptr;
  stats.reset();
}

void SampleGameTest::StartGame(int32_t width, int32_t height) {
  driver.reset();
  StatsAndAchievements::instance = nullptr;
  stats = std::make_unique<StatsAndAchievements>();
  StatsAndAchievements::instance = stats.get();
  OrvaneTools::PlayDriver::Options options = startOptions;
  options.width = width;
  options.height = height;
  driver = StartSampleGame(options);
  steam.RunCallbacks();
}

void SampleGameTest::Click(const SCtrl& control) {
  // Integer halves: a control at x 10 with width 5 is clicked at 12.
  const int32_t x = control.x + control.width / 2;
  const int32_t y = control.y + control.height / 2;
  driver->Input().Button(Platform::SyntheticInput::kLeft, true, x, y);
  driver->Input().Button(Platform::SyntheticInput::kLeft, false, x, y);
}

SStateGame& SampleGameTest::StartExploring(int32_t width, int32_t height) {
  StartGame(width, height);
  SGame& g = game();
  EXPECT_TRUE(g.saveManager.StartNewGame());
  SStateGame& s = *g.stateGame;
  s.Enter(1, 0, 0, 0);
  g.preferences.fastMovementIsEnabled = false;
  g.preferences.inputQueuingIsEnabled = false;
  g.preferences.autosaveIsEnabled = false;
  // The start program's welcome shows in a box: the player reads it and goes on.
  Settle(s);
  EXPECT_FALSE(s.IsBusy()) << "the new game settles";
  return s;
}

void SampleGameTest::Settle(SStateGame& s) {
  // At most 500 frames of 10 ms, five seconds on the game clock. Running out is not reported here,
  // so a caller that depends on an idle state checks IsBusy itself.
  for (int i = 0; i < 500 && s.IsBusy(); ++i) {
    Frame(10);
    if (s.activeDialog == &s.messageBox) s.OnKeyDown(kKeyUse);
  }
  s.events.clear();
}

int32_t SampleGameTest::Frame(uint32_t ms) {
  SGame& g = game();
  // The previous time is moved up before the clock advances, so the update sees a step of exactly
  // ms.
  g.previousGameTime = g.gameTime;
  g.gameTime += ms;
  return g.stateGame->Update();
}

void SampleGameTest::GoTo(const char* mapName, int32_t x, int32_t y, int32_t facingCode) {
  SStateGame& s = *game().stateGame;
  SDungeonWorld* world = game().currentWorld;
  ASSERT_NE(world, nullptr);
  SDungeonMap* target = world->FindMap(mapName);
  ASSERT_NE(target, nullptr) << mapName;
  // The old window's cell may lie outside the new map: load it on the target cell.
  if (s.map != target) s.MoveToMapPosition(world, target, x, y, facingCode, 0);
  // This runs on both paths, and alone when the player is already on the target map.
  s.MoveToPosition(x, y);
  // Only the low two bits count: code 3 gives 270 degrees, and code 5 gives 90 like code 1.
  s.facing = (facingCode & 3) * 90;
  s.viewRefreshRequest = true;
  // Monsters that see the arrival take their turn before the test acts.
  Settle(s);
}

bool SampleGameTest::ChooseFirstPotion(SStateGame& s) {
  s.OpenPotions();
  if (s.activeDialog != &s.potionDialog) return false;
  // The choice is tested before a tab is changed, so a potion already shown on opening is kept.
  // Tabs are numbered from 1, and the last is included.
  for (int tab = 1; tab <= SDialogPotion::kCategories && s.potionDialog.GetChosenItem() == nullptr; ++tab) {
    s.potionDialog.tab = tab;
    s.potionDialog.Fill();
  }
  return s.potionDialog.GetChosenItem() != nullptr;
}

void SampleGameTest::TakeAll() {
  SStateInventory& inventory = *game().stateInventory;
  // A failed ASSERT leaves only this helper; the calling test runs on unless it checks for a fatal
  // failure.
  ASSERT_EQ(game().currentState, static_cast<SState*>(&inventory));
  if (!inventory.containerView) inventory.OnCommand(SStateInventory::kCommandContainer);
  ASSERT_TRUE(inventory.containerView);
  ASSERT_NE(inventory.containerItems, nullptr);
  ASSERT_GT(inventory.containerItems->Count(), 0);
  // The list shrinks as items are taken, so the first place is selected each time. The limit of 20
  // keeps an item that cannot be picked up from looping for ever.
  for (int i = 0; i < 20 && inventory.containerItems->Count() > 0; ++i) {
    inventory.itemGrid.SetSelection(0);
    inventory.PickUpItem();
  }
  EXPECT_EQ(inventory.containerItems->Count(), 0);
  game().SwitchState(inventory.OnCommand(SStateInventory::kCommandClose));
  ASSERT_EQ(game().currentState, static_cast<SState*>(game().stateGame.get()));
}

SMonster* SampleGameTest::PlaceNewMonster(SStateGame& s, const char* typeName, int32_t x, int32_t y) {
  const SMonsterType* type = game().monsterTypes.FindType(typeName);
  SDungeonMap* holder = s.GetMapAt(x, y);
  if (type == nullptr || holder == nullptr) return nullptr;
  // The spawn takes map coordinates, while the placing below takes the window cell.
  SMonster* m = holder->SpawnMonster(type, s.WindowToMapX(x, y), s.WindowToMapY(x, y));
  if (m == nullptr) return nullptr;
  m->displaySlot = s.NextMonsterDisplaySlot();
  s.PlaceMonster(*m, *holder, x, y);
  // The view records are built from the cells: the new occupant is drawn once its cell's is rebuilt
  // (a neighbour's, when its own cell was full), and stands in its place once the occupants are laid
  // out again.
  for (int32_t dy = -1; dy <= 1; ++dy)
    for (int32_t dx = -1; dx <= 1; ++dx) s.ApplyCellRefresh(holder, 1, x + dx, y + dy, -1);
  s.UpdateOccupantPositions();
  s.viewRefreshRequest = true;
  return m;
}

}  // namespace OrvaneTest
