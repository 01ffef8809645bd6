// The base world's entry programs run as the exploration state runs them: the context set on the
// entry, then the entry's program, then the cell refreshes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "Game/SMapEntryNames.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "Game/SPlayerJournalEntry.h"
#include "MapObjects/SMapObject.h"
#include "States/SStateGame.h"
#include "support/SampleGameTest.h"

namespace {

// Runs entry programs of the sample world through the engine manager and checks what they leave
// behind in entry flags, the player and the exploration state's event list. SetUp starts a new
// game and makes base_d1 the current map of both the world and the exploration state; tests that
// fire village entries repoint both first. Fire sets the context and then runs the program. That
// context stays in place afterwards, so a test can run the same program again with an answer
// filled in.
class SampleWorldScripts : public OrvaneTest::SampleGameTest {
 protected:
  // A failed ASSERT here makes gtest skip the test body, so the tests use `map` without checking
  // it again.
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
  void Fire(int event, SMapEntry& entry, SDungeonMap* where = nullptr) {
    SEngineManager& engine = *game().engineManager;
    // RunEntryScript takes no arguments: event, entry and map reach it through this context. A
    // null `where` means base_d1, so an entry of another map has to come with its own map.
    engine.SetObjectContext(event, &entry, where != nullptr ? where : map, nullptr, nullptr, entry.x, entry.y,
                            -1, 1, SEngineManager::kContextGame);
    engine.RunEntryScript();
  }
  // Searches base_d1 even after a test has made the village current, so the name must be one of
  // that map's entries.
  SMapEntry& Entry(const char* name) { return *map->FindEntryByName(name); }

  SDungeonMap* map = nullptr;
};

TEST_F(SampleWorldScripts, TheLeverOpensTheDoorAndThePlateHurts) {
  SMapEntry& door = Entry("base_d1_door");
  // The set flag means closed. Without this starting state, the last door check could pass with
  // the lever doing nothing.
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
  // The list is not cleared before the trap fires, so the warning may stand anywhere in it and one
  // match is enough.
  for (const SGameEvent& event : game().stateGame->events)
    warned |= event.text.find("spike") != std::string::npos;
  EXPECT_TRUE(warned);
}

TEST_F(SampleWorldScripts, TheWelcomeSignAsksThenMovesThePlayerOnYes) {
  SDungeonMap* village = game().worldList.FindMap("base_s0804");
  ASSERT_NE(village, nullptr);
  game().currentWorld->currentMap = village;
  game().stateGame->map = village;
  SMapEntry* sign = village->FindEntryByName("base_s0804_sign");
  ASSERT_NE(sign, nullptr);
  ASSERT_NE(sign->names, nullptr);
  EXPECT_STREQ(sign->names->scriptProgram, "base_welcome");
  game().player.name = "Brannoc";
  std::vector<SGameEvent>& events = game().stateGame->events;
  // `events` refers to the live list, so after clearing it the count of two covers the sign's own
  // output: the greeting, then the question.
  events.clear();

  Fire(SEngineManager::kEventUse, *sign, village);
  ASSERT_EQ(events.size(), 2u);
  // A find result of 0 means the text begins with the greeting; what follows "of the " is left
  // open.
  EXPECT_EQ(events[0].text.find("Welcome to Orvane, Brannoc of the "), 0u) << events[0].text;
  EXPECT_EQ(events[0].text.find('%'), std::string::npos) << events[0].text;
  EXPECT_EQ(events[1].text, "Shall the sign show you the way to the well?");

  events.clear();
  // The sign's context is still set, so the program is run directly: answer 2 is no, answer 1 is
  // yes.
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

// Talking to a person sets the conversation's context, so the talk's node programs speak through it.
TEST_F(SampleWorldScripts, TalkingToAPersonRunsInTheConversationsContext) {
  SDungeonMap* village = game().worldList.FindMap("base_s0804");
  ASSERT_NE(village, nullptr);
  SMonster* elder = village->FindMonsterById(40);
  ASSERT_NE(elder, nullptr);
  // Set to the other kind first, so the check below cannot pass on a leftover value.
  game().engineManager->callContextKind = SEngineManager::kContextGame;
  game().stateGame->TalkToMonster(*village, nullptr, *elder);
  EXPECT_EQ(game().engineManager->callContextKind, SEngineManager::kContextConversation);
  EXPECT_EQ(game().engineManager->contextMonster, elder);
}

// The village well casts its blessing on the drinker; the meadow's stone gives a level's worth of
// experience and two old errands, one solved and one failed.
TEST_F(SampleWorldScripts, TheWellBlessesAndTheStoneTeaches) {
  SPlayer& player = game().player;
  SDungeonMap* village = game().worldList.FindMap("base_s0804");
  ASSERT_NE(village, nullptr);
  game().currentWorld->currentMap = village;
  game().stateGame->map = village;
  const int32_t endurance = player.GetAttributeValue(3);
  SMapEntry* well = village->FindEntryByName("base_s0804_well");
  ASSERT_NE(well, nullptr);
  Fire(SEngineManager::kEventUse, *well, village);
  EXPECT_EQ(player.GetAttributeValue(3), endurance + 5) << "blessed for a while";

  SDungeonMap* meadow = game().worldList.FindMap("base_s0805");
  ASSERT_NE(meadow, nullptr);
  SMapEntry* stone = meadow->FindEntryByName("base_s0805_stone");
  ASSERT_NE(stone, nullptr);
  // Starting from level 1, reaching 2 shows that the stone gave exactly one level.
  ASSERT_EQ(player.level, 1);
  const uint16_t points = player.attributePoints;
  Fire(SEngineManager::kEventUse, *stone, meadow);
  EXPECT_EQ(player.level, 2);
  EXPECT_EQ(player.attributePoints, points + 5);
  struct Errand {
    const char* key;
    uint8_t state;
  };
  for (const Errand& errand : {Errand{"base_quest_cellar", 1}, Errand{"base_quest_ledger", 2}}) {
    const SPlayerJournalEntry* found = nullptr;
    // The key is compared as a std::string, by its characters and not by pointer.
    for (const auto& quest : player.quests)
      if (std::string(quest->key.name) == errand.key) found = quest.get();
    ASSERT_NE(found, nullptr) << errand.key;
    EXPECT_EQ(found->state, errand.state) << errand.key;
  }
}

}  // namespace
