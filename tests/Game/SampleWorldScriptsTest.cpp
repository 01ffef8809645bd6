// The base world's entry programs run as the exploration state runs them: the context set on the
// entry, then the entry's program, then the cell refreshes.
#include <gtest/gtest.h>

#include <memory>

#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "Game/SMapEntryNames.h"
#include "MapObjects/SMapObject.h"
#include "States/SStateGame.h"
#include "support/SampleGameTest.h"

namespace {

class SampleWorldScripts : public OrvaneTest::SampleGameTest {
 protected:
  void SetUp() override {
    SampleGameTest::SetUp();
    StartGame(640, 480);
    ASSERT_TRUE(game().saveManager.StartNewGame());
    map = game().worldList.FindMap("base_d1");
    ASSERT_NE(map, nullptr);
    game().currentWorld->currentMap = map;
    game().stateGame->map = map;
  }
  // Fires the event on the entry as the exploration state does.
  void Fire(int event, SMapEntry& entry) {
    SEngineManager& engine = *game().engineManager;
    engine.SetObjectContext(event, &entry, map, nullptr, nullptr, entry.x, entry.y, -1, 1,
                            SEngineManager::kContextGame);
    engine.RunEntryScript();
  }
  SMapEntry& Entry(const char* name) { return *map->FindEntryByName(name); }

  SDungeonMap* map = nullptr;
};

TEST_F(SampleWorldScripts, TheLeverOpensTheDoorAndThePlateHurts) {
  SMapEntry& door = Entry("base_d1_door");
  ASSERT_NE(door.flags & SMapObject::kEntryOff, 0) << "the door starts closed";
  Fire(SEngineManager::kEventStepOn, Entry("base_d1_lever"));
  EXPECT_NE(door.flags & SMapObject::kEntryOff, 0) << "the lever answers use only";
  Fire(SEngineManager::kEventUse, Entry("base_d1_lever"));
  EXPECT_EQ(door.flags & SMapObject::kEntryOff, 0);

  SPlayer& player = game().player;
  const int health = player.health;
  Fire(SEngineManager::kEventStepOn, Entry("base_d1_trap"));
  EXPECT_EQ(player.health, health - 5);
  bool warned = false;
  for (const SGameEvent& event : game().stateGame->events)
    warned |= event.text.find("spike") != std::string::npos;
  EXPECT_TRUE(warned);
}

TEST_F(SampleWorldScripts, TheWelcomeSignAsksThenMovesThePlayerOnYes) {
  // The village has no sign yet: an entry of the dungeon level carries its program.
  auto sign = std::make_unique<SMapEntry>();
  sign->names = std::make_unique<SMapEntryNames>();
  sign->names->name = "base_test_sign";
  sign->names->scriptProgram = "base_welcome";
  sign->flags = SMapEntry::kFlagMapObject;
  game().player.name = "Brannoc";
  std::vector<SGameEvent>& events = game().stateGame->events;
  events.clear();

  Fire(SEngineManager::kEventUse, *sign);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].text.find("Welcome to Orvane, Brannoc of the "), 0u) << events[0].text;
  EXPECT_EQ(events[0].text.find('%'), std::string::npos) << events[0].text;
  EXPECT_EQ(events[1].text, "Shall the sign show you the way to the well?");

  events.clear();
  game().engineManager->currentAnswer = 2;
  game().engineManager->RunEntryScript();
  EXPECT_TRUE(events.empty()) << "no: nothing happens";
  game().engineManager->currentAnswer = 1;
  game().engineManager->RunEntryScript();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, SGameEvent::kMoveTo);
  EXPECT_EQ(events[0].x, 10);
  EXPECT_EQ(events[0].y, 10);
}

}  // namespace
