// The village's townsfolk on the sample world: the list near the player, their walking, waiting,
// looking and turning on the townsfolk ticker, pickpocketing, and talking to them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Core/Random.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SGameEvent.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "Game/SPlayerJournalEntry.h"
#include "MapObjects/SMapObject.h"
#include "Objects/SItemList.h"
#include "Objects/SItemTypes.h"
#include "Objects/SMonsterType.h"
#include "Objects/SNpcType.h"
#include "Objects/SNpcTypes.h"
#include "States/SStateDialog.h"
#include "States/SStateGame.h"
#include "support/SampleGameTest.h"

namespace {

// The village's people as the sample map places them (map cells).
constexpr uint8_t kElder = 40;
constexpr uint8_t kPouchVillager = 41;
constexpr uint8_t kVillager = 42;

class Townsfolk : public OrvaneTest::SampleGameTest {
 protected:
  SStateGame& Village(int32_t x = 10, int32_t y = 10, int32_t facingCode = 0) {
    SStateGame& s = StartExploring();
    GoTo("base_s0804", x, y, facingCode);
    rng.SeedWith(7);
    s.random = &rng;
    game().currentState = &s;  // the talk switches states from here
    s.RebuildTownsfolk();
    return s;
  }
  SDungeonMap* VillageMap() { return game().currentWorld->FindMap("base_s0804"); }
  STownsperson* Person(SStateGame& s, uint8_t id) {
    SMonster* monster = VillageMap()->FindMonsterById(id);
    return monster != nullptr ? s.FindTownsperson(*monster) : nullptr;
  }
  // Ticks of the townsfolk ticker until the townsperson chooses again.
  static int32_t TicksUntilChoosing(SStateGame& s, const STownsperson& person) {
    int32_t ticks = 0;
    while (person.state != STownsperson::kChoose && ticks < 100000) {
      s.TickTownsfolk();
      ++ticks;
    }
    return ticks;
  }
  // The theft's own message: the first one queued after it.
  static std::string FirstMessage(const SStateGame& s) {
    for (const SGameEvent& event : s.events)
      if (event.kind == SGameEvent::kMessage) return event.text;
    return {};
  }
  Random rng;
};

TEST_F(Townsfolk, TheListFollowsTheWindow) {
  SStateGame& s = Village();
  for (uint8_t id : {kElder, kPouchVillager, kVillager}) {
    STownsperson* person = Person(s, id);
    ASSERT_NE(person, nullptr) << int(id);
    // The record's cell is the monster's window cell, and the monster stands in it.
    const SMapCell* cell = s.GetCell(person->currentX, person->currentY);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(SStateGame::Occupant(*cell, 1) == id || SStateGame::Occupant(*cell, 2) == id) << int(id);
  }
  // Another rebuild keeps the records it finds.
  const STownsperson* elder = Person(s, kElder);
  s.RebuildTownsfolk();
  EXPECT_EQ(Person(s, kElder), elder);

  // Down in the dungeon nobody of the village is near; back up they are found again.
  GoTo("base_d1", 2, 2);
  s.RebuildTownsfolk();
  EXPECT_EQ(Person(s, kElder), nullptr);
  GoTo("base_s0804", 10, 10);
  s.RebuildTownsfolk();
  EXPECT_NE(Person(s, kElder), nullptr);
}

TEST_F(Townsfolk, WalkersKeepOutOfThePlayersAndFullCells) {
  // The player stands in the villager's way on the east road.
  SStateGame& s = Village(15, 10, 3);
  STownsperson* walker = Person(s, kVillager);
  ASSERT_NE(walker, nullptr);
  std::set<std::pair<int32_t, int32_t>> visited;
  for (int frame = 0; frame < 4000; ++frame) {
    Frame(12);
    const SMapCell* own = s.GetCell(s.cellX, s.cellY);
    ASSERT_EQ(SStateGame::Occupant(*own, 1), 0) << "frame " << frame;
    for (const auto& person : s.townsfolk) {
      const SMapCell* cell = s.GetCell(person->currentX, person->currentY);
      const uint8_t id = person->monster->id;
      ASSERT_TRUE(SStateGame::Occupant(*cell, 1) == id || SStateGame::Occupant(*cell, 2) == id)
          << "frame " << frame << " monster " << int(id);
      // The picture never strays out of its cell.
      const int32_t x = s.TownspersonX(*person), y = s.TownspersonY(*person);
      ASSERT_TRUE(x >= 0 && x < 0x10000 && y >= 0 && y < 0x10000) << x << " " << y;
    }
    visited.insert({walker->currentX, walker->currentY});
  }
  EXPECT_GT(visited.size(), 1u) << "the villager walks about";
  // The elder stands: she never leaves her cell and keeps facing south.
  const STownsperson* elder = Person(s, kElder);
  EXPECT_EQ(elder->startX, elder->currentX);
  EXPECT_EQ(elder->monster->GetFacing(), 2);
}

// The chooser's shares over many draws: away from the player 5 % look, 15 % wait, the rest walk; next
// to the player 30 % stop, 20 % look, the rest walk; a standing type always waits.
TEST_F(Townsfolk, TheChooserSharesItsChoices) {
  struct Case {
    const char* what;
    int32_t x, y;  // the player's map cell
    uint8_t id;
    int32_t stop, look, wait, walk;  // percent
  };
  const Case cases[] = {
      {"away from the player", 10, 13, kVillager, 0, 5, 15, 80},
      {"next to the player", 5, 10, kPouchVillager, 30, 20, 0, 50},
      {"a standing type", 10, 13, kElder, 0, 0, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SStateGame& s = Village(c.x, c.y);
    STownsperson& person = *Person(s, c.id);
    int32_t counts[4] = {};  // stop, look, wait, walk
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) {
      person.state = STownsperson::kChoose;
      if (!s.ChooseTownspersonAction(person))
        ++counts[0];
      else
        ++counts[person.state == STownsperson::kLook ? 1 : person.state == STownsperson::kWait ? 2 : 3];
    }
    const int32_t expected[4] = {c.stop, c.look, c.wait, c.walk};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(counts[k] * 100.0 / kDraws, expected[k], 2.5) << k;
  }
}

TEST_F(Townsfolk, WaitingLookingAndStoppingLastTheirTime) {
  SStateGame& s = Village();
  STownsperson& person = *Person(s, kVillager);
  struct Case {
    const char* what;
    uint8_t state;  // kChoose: stopped by the player
    int32_t lowest, highest;
  };
  const Case cases[] = {
      {"wait", STownsperson::kWait, 642, 1285},
      {"look", STownsperson::kLook, 316, 640},
      {"stop", STownsperson::kChoose, 160, 322},
  };
  for (const Case& c : cases) {
    int32_t shortest = 1 << 30, longest = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      rng.SeedWith(seed);
      if (c.state == STownsperson::kChoose) {
        s.StopTownsperson(*person.monster);
      } else {
        person.state = c.state;
        s.StartTownspersonAction(person);
      }
      const int32_t ticks = TicksUntilChoosing(s, person);
      shortest = std::min(shortest, ticks);
      longest = std::max(longest, ticks);
    }
    EXPECT_GE(shortest, c.lowest) << c.what;
    EXPECT_LE(longest, c.highest) << c.what;
    EXPECT_GT(longest - shortest, (c.highest - c.lowest) / 3) << c.what << ": the lengths vary";
  }
}

TEST_F(Townsfolk, LargeTurnsShowAFacingBetween) {
  SStateGame& s = Village();
  STownsperson& person = *Person(s, kVillager);
  SMonster& monster = *person.monster;
  struct Case {
    int32_t from, to;
    bool large;
  };
  const Case cases[] = {{0, 1, false}, {2, 3, false}, {1, 0, false},
                        {0, 2, true},  {0, 3, true},  {3, 0, true}};
  for (const Case& c : cases) {
    monster.flags = uint8_t((monster.flags & ~0x18) | (c.from << SMonster::kFacingShift));
    person.state = STownsperson::kWait;
    person.timer = 1 << 30;
    person.facing = int8_t(c.to);
    s.StartTownspersonTurn(person);
    if (!c.large) {
      EXPECT_EQ(person.turnThrough, -1) << c.from << "->" << c.to;
      s.TickTownsfolk();
      EXPECT_EQ(monster.GetFacing(), c.to);
      continue;
    }
    const int32_t between = person.turnThrough;
    EXPECT_TRUE(between == (c.from + 1) % 4 || between == (c.from + 3) % 4) << c.from << "->" << c.to;
    for (int tick = 0; tick < 48; ++tick) {
      ASSERT_EQ(person.turnThrough, between) << "tick " << tick;
      s.TickTownsfolk();
      EXPECT_EQ(monster.GetFacing(), between) << "tick " << tick;
    }
    EXPECT_EQ(person.turnThrough, -1);
    s.TickTownsfolk();
    EXPECT_EQ(monster.GetFacing(), c.to);
  }
}

TEST_F(Townsfolk, AStoppedTownspersonFacesThePlayer) {
  SStateGame& s = Village();
  STownsperson& person = *Person(s, kVillager);
  // Facing angle of the player -> the facing code the townsperson turns to.
  const std::pair<int32_t, int32_t> cases[] = {{0, 2}, {90, 3}, {180, 0}, {270, 1}};
  for (const auto& [angle, code] : cases) {
    s.facing = angle;
    s.StopTownsperson(*person.monster);
    EXPECT_EQ(person.state, STownsperson::kWait);
    EXPECT_EQ(person.facing, code) << angle;
    EXPECT_FALSE(person.monster->IsWalking());
  }
}

TEST_F(Townsfolk, PickpocketChanceAndQuestion) {
  SStateGame& s = Village();
  SMonster* villager = VillageMap()->FindMonsterById(kPouchVillager);
  SMonster* elder = VillageMap()->FindMonsterById(kElder);
  ASSERT_LT(game().player.GetSkillValue(20), elder->type->perception) << "the elder is harder to rob";
  s.pickpocketTarget = villager;
  EXPECT_EQ(s.GetPickpocketChance(3), 85);
  EXPECT_EQ(s.GetPickpocketChance(0), 100);
  s.pickpocketTarget = elder;
  EXPECT_EQ(s.GetPickpocketChance(3), 45);

  // Behind the villager with nobody else near: the question alone, and the townsfolk stand still.
  GoTo("base_s0804", 4, 9, 2);
  s.RebuildTownsfolk();
  SGameEvent event;
  event.kind = SGameEvent::kPickpocket;
  event.map = VillageMap();
  event.monster = villager;
  s.events.clear();
  s.AskPickpocketQuestion(event);
  EXPECT_EQ(s.playMode, 13);
  EXPECT_EQ(s.messageBox.buttonCount, 2);
  EXPECT_EQ(s.CountTownsfolkNear(), 1);
  const STownsperson* person = Person(s, kPouchVillager);
  const int32_t x = s.TownspersonX(const_cast<STownsperson&>(*person));
  Frame(500);
  EXPECT_EQ(s.TownspersonX(const_cast<STownsperson&>(*person)), x);
  // No lets the townsperson go on, stopped facing the player.
  s.OnDialogResult(8);
  EXPECT_EQ(s.playMode, 1);
  EXPECT_EQ(person->state, STownsperson::kWait);
  EXPECT_EQ(person->facing, 0);
}

TEST_F(Townsfolk, PickpocketingSucceedsOrIsCaught) {
  SStateGame& s = Village(4, 9, 2);
  SPlayer& player = game().player;
  SMonster* villager = VillageMap()->FindMonsterById(kPouchVillager);
  SItemList* pouch = VillageMap()->FindItemPileById(villager->pileId);
  ASSERT_NE(pouch, nullptr);
  // A pouch of one thing, whatever the map's loot rolled.
  while (pouch->Count() > 0) (void)pouch->DetachEntry(pouch->GetEntry(0));
  pouch->AddItems(game().itemTypes.FindType("base_crystalphial"), 1);
  ASSERT_EQ(pouch->Count(), 1);
  s.pickpocketMap = VillageMap();
  s.pickpocketTarget = villager;
  // Enough tries to meet every outcome at the chance of 95.
  bool stole = false, caught = false, nothing = false;
  player.practice[20] = 253;
  for (uint32_t seed = 1; seed <= 200 && !(stole && caught && nothing); ++seed) {
    rng.SeedWith(seed);
    s.events.clear();
    const uint32_t crime = player.crime;
    const int32_t fame = player.fame;
    const int items = player.inventory.Count();
    s.Pickpocket();
    const std::string text = FirstMessage(s);
    // The player's own rules may append their notes to the message.
    if (text.rfind("Vous avez $chou$!", 0) == 0) {
      caught = true;
      EXPECT_EQ(player.crime, crime + 2);
      EXPECT_EQ(player.fame, fame - 2);
      EXPECT_EQ(Person(s, kPouchVillager)->state, STownsperson::kWait);
    } else if (text.rfind("Il n'y a rien # voler ici!", 0) == 0) {
      nothing = true;
      EXPECT_EQ(pouch->Count(), 0);
    } else {
      ASSERT_EQ(text.rfind("Vous avez vol$ ", 0), 0u) << text;
      ASSERT_FALSE(stole) << "the pouch held one thing";
      stole = true;
      EXPECT_EQ(pouch->Count(), 0);
      EXPECT_EQ(player.inventory.Count(), items + 1);
      EXPECT_EQ(player.crime, crime);
    }
  }
  EXPECT_TRUE(stole && caught && nothing);
  EXPECT_EQ(player.practice[20], 255) << "the attempts stop at 255";
}

TEST_F(Townsfolk, TalkingStartsTheConversation) {
  SStateGame& s = Village(8, 9, 0);  // south of the elder, facing her
  // A name nobody has, or an NPC without conversations: nobody answers.
  s.events.clear();
  s.QueueTalkToNpc("base_nobody");
  ASSERT_EQ(s.events.size(), 1u);
  EXPECT_EQ(s.events[0].kind, SGameEvent::kMessage);
  EXPECT_EQ(s.events[0].text, "Nobody answers.");
  s.events.clear();

  // Using the elder face to face: she turns to the player and the talk opens; her greeting ends the
  // welcome quest.
  s.UseFront(-1, 0);
  ASSERT_EQ(game().currentState, game().stateDialog.get());
  EXPECT_EQ(game().stateDialog->npcType, game().npcTypes.Find("base_npcelder"));
  EXPECT_EQ(Person(s, kElder)->facing, 2);
  bool solved = false;
  for (const auto& quest : game().player.quests)
    if (quest->key.name != nullptr && std::strcmp(quest->key.name, "base_quest_welcome") == 0)
      solved = (quest->state & SPlayerJournalEntry::kSolved) != 0;
  EXPECT_TRUE(solved);
}

TEST_F(Townsfolk, AScriptsTalkIsQueuedAndOpensInTurn) {
  SStateGame& s = Village();
  s.events.clear();
  s.QueueTalkToNpc("base_npcelder");
  ASSERT_EQ(s.events.size(), 1u);
  EXPECT_EQ(s.events[0].kind, SGameEvent::kTalk);
  EXPECT_EQ(game().currentState, static_cast<SState*>(&s));
  for (int i = 0; i < 10 && game().currentState == &s; ++i) Frame(20);
  EXPECT_EQ(game().currentState, game().stateDialog.get());
}

TEST_F(Townsfolk, UsingATownspersonFromBehindAsksThePickpocketQuestion) {
  SStateGame& s = Village(8, 7, 2);  // north of the elder, who faces south
  s.events.clear();
  s.UseFront(-1, 0);
  ASSERT_EQ(s.events.size(), 1u);
  EXPECT_EQ(s.events[0].kind, SGameEvent::kPickpocket);
  EXPECT_EQ(game().currentState, static_cast<SState*>(&s));
  Frame(20);
  EXPECT_EQ(s.playMode, 13);
  for (int i = 0; i < 20; ++i) Frame(100);  // the box reveals a line every 100 ms
  std::string shown;
  for (const auto& line : s.messageText.visibleLines) shown += line.text + " ";
  EXPECT_NE(shown.find("Tenter un vol"), std::string::npos) << shown;
  EXPECT_NE(shown.find("moyenne)?"), std::string::npos) << shown;
}

// A kind-43 object near the player becomes the random sound source by day or by night as its two
// values say; the refresh forgets it when the hour no longer suits it.
TEST_F(Townsfolk, TheRandomSoundObjectFollowsTheHour) {
  SStateGame& s = Village();
  int32_t x = 0, y = 0;
  ASSERT_TRUE(s.MapToWindow(VillageMap(), 12, 8, x, y));  // the signpost, made a sound source here
  SMapObject* post = s.GetCell(x, y)->GetSection3Object();
  ASSERT_NE(post, nullptr);
  const auto keptKind = post->kind;
  const char* keptSound = post->sound1;
  const uint16_t keptDay = post->place0, keptNight = post->place1;
  post->kind = 43;
  post->sound1 = "bsnd_fire";
  struct Case {
    uint16_t day, night;
    uint32_t hour;
    bool chosen;
  };
  const Case cases[] = {
      {1, 0, 12, true}, {1, 0, 23, false}, {0, 1, 23, true}, {0, 1, 5, true}, {0, 1, 6, false}};
  for (const Case& c : cases) {
    post->place0 = c.day;
    post->place1 = c.night;
    s.gameMinutes = c.hour * 60;
    s.RefreshAmbientSounds(false);
    EXPECT_EQ(s.randomSoundObject == post, c.chosen) << c.hour;
    if (c.chosen) {
      EXPECT_EQ(std::make_pair(s.randomSoundX, s.randomSoundY), std::make_pair(x, y));
    }
  }
  // Without a sound name it never sounds.
  post->sound1 = nullptr;
  s.RefreshAmbientSounds(false);
  EXPECT_EQ(s.randomSoundObject, nullptr);
  post->kind = keptKind;
  post->sound1 = keptSound;
  post->place0 = keptDay;
  post->place1 = keptNight;
}

// ---- The day and the night population

class TownsfolkByHour : public Townsfolk {
 protected:
  // Whether the monster stands in a window cell.
  bool InWindow(SStateGame& s, uint8_t id) {
    SMonster* monster = VillageMap()->FindMonsterById(id);
    int32_t x = 0, y = 0;
    if (monster == nullptr || !s.MapToWindow(VillageMap(), monster->x, monster->y, x, y)) return false;
    const SMapCell* cell = s.GetCell(x, y);
    return cell != nullptr && (SStateGame::Occupant(*cell, 1) == id || SStateGame::Occupant(*cell, 2) == id);
  }
  // The elder keeps day and night hours by the well; here her type keeps the day only, so that the
  // square has a townsperson of each population.
  void KeepTheElderToTheDay() {
    SNpcType* elder = game().npcTypes.Find("base_npcelder");
    ASSERT_NE(elder, nullptr);
    elder->byteB = SNpcType::kOpenByDay;
  }
  // Lets the clock reach the full hour through single minutes, as steps do.
  static void ClockTo(SStateGame& s, uint32_t hour) {
    s.gameMinutes =
        (s.gameMinutes / 1440 + (hour * 60 <= s.gameMinutes % 1440 ? 1 : 0)) * 1440 + hour * 60 - 1;
    s.AdvanceMinute();
  }
};

// At 22:00 the elder, kept to the day, goes home and the villagers, whose NPC type keeps night hours,
// walk on; at 6:00 the elder is back. By day the walkers already in the window keep their records and
// cells.
TEST_F(TownsfolkByHour, PopulationsSwapAtTheHourRefreshes) {
  SStateGame& s = Village();
  KeepTheElderToTheDay();
  s.gameMinutes = 12 * 60;
  for (int frame = 0; frame < 300; ++frame) Frame(12);
  STownsperson* walker = Person(s, kVillager);
  ASSERT_NE(walker, nullptr);
  const std::pair<int32_t, int32_t> cell{walker->currentX, walker->currentY};

  ClockTo(s, 20);
  EXPECT_EQ(Person(s, kVillager), walker) << "by day the walker keeps its record";
  EXPECT_EQ(std::make_pair(int32_t(walker->currentX), int32_t(walker->currentY)), cell);
  for (uint8_t id : {kElder, kPouchVillager, kVillager}) EXPECT_TRUE(InWindow(s, id)) << int(id);

  ClockTo(s, 22);
  ASSERT_TRUE(s.IsNight());
  EXPECT_FALSE(InWindow(s, kElder)) << "the elder is home at night";
  EXPECT_EQ(Person(s, kElder), nullptr);
  for (uint8_t id : {kPouchVillager, kVillager}) {
    EXPECT_TRUE(InWindow(s, id)) << int(id);
    EXPECT_NE(Person(s, id), nullptr) << int(id) << " walks on at night";
  }
  // Every cell holds a townsperson once at most.
  int32_t occupants = 0;
  for (int32_t y = 0; y < s.windowSize; ++y)
    for (int32_t x = 0; x < s.windowSize; ++x)
      for (int slot = 1; slot <= 2; ++slot)
        if (SStateGame::Occupant(*s.GetCell(x, y), slot) == kVillager) ++occupants;
  EXPECT_EQ(occupants, 1);

  ClockTo(s, 6);
  ASSERT_TRUE(s.IsDay());
  for (uint8_t id : {kElder, kPouchVillager, kVillager}) {
    EXPECT_TRUE(InWindow(s, id)) << int(id);
    EXPECT_NE(Person(s, id), nullptr) << int(id);
  }
}

// The maps place their townsfolk: at night only those whose NPC type keeps night hours, by day the
// others too, and one already in the window stays in its one cell.
TEST_F(TownsfolkByHour, TheMapPlacesOnlyItsNightWalkersAtNight) {
  SStateGame& s = Village();
  KeepTheElderToTheDay();
  s.RemoveTownsfolk(true);
  EXPECT_TRUE(s.townsfolk.empty());
  for (uint8_t id : {kElder, kPouchVillager, kVillager}) EXPECT_FALSE(InWindow(s, id)) << int(id);
  s.PlaceNightTownsfolk();
  EXPECT_FALSE(InWindow(s, kElder));
  EXPECT_TRUE(InWindow(s, kPouchVillager));
  EXPECT_TRUE(InWindow(s, kVillager));
  auto where = [&](uint8_t id) {
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (int32_t y = 0; y < s.windowSize; ++y)
      for (int32_t x = 0; x < s.windowSize; ++x)
        for (int slot = 1; slot <= 2; ++slot)
          if (SStateGame::Occupant(*s.GetCell(x, y), slot) == id) cells.emplace_back(x, y);
    return cells;
  };
  const auto villager = where(kVillager);
  ASSERT_EQ(villager.size(), 1u);
  s.PlaceDayTownsfolk();
  EXPECT_TRUE(InWindow(s, kElder));
  // The map's own service keeps the rule too, for every caller.
  VillageMap()->PlaceNpcMonstersInRect(0, 0, 21, 21);
  for (uint8_t id : {kElder, kPouchVillager}) EXPECT_EQ(where(id).size(), 1u) << int(id);
  EXPECT_EQ(where(kVillager), villager) << "the villager stays in its cell";
}

// Stepping over the tile's edge reloads the window under the walkers: their pictures go on from where
// they stood rather than jumping to another place in their cell.
TEST_F(TownsfolkByHour, WalkersKeepTheirPlaceWhenTheWindowMovesToTheNextTile) {
  SStateGame& s = Village(19, 12, 3);
  s.gameMinutes = 12 * 60;
  for (int frame = 0; frame < 400; ++frame) Frame(12);
  SDungeonMap* village = VillageMap();
  // Each townsperson's place on its own tile, in sub-cell units.
  auto places = [&]() {
    std::vector<std::pair<int64_t, int64_t>> out;
    for (uint8_t id : {kVillager}) {
      STownsperson* person = Person(s, id);
      if (person == nullptr) return std::vector<std::pair<int64_t, int64_t>>{};
      out.emplace_back(int64_t(person->monster->x) * 0x10000 + s.TownspersonX(*person),
                       int64_t(person->monster->y) * 0x10000 + s.TownspersonY(*person));
    }
    return out;
  };
  std::vector<std::pair<int64_t, int64_t>> before = places();
  ASSERT_EQ(before.size(), 1u) << "the villager of the east road is near";
  bool crossed = false;
  for (int step = 0; step < 2; ++step) {
    ASSERT_EQ(s.TryStep(1, 1), 0);
    for (int frame = 0; frame < 200 && (s.stepping || s.bumping); ++frame) {
      Frame(12);
      const auto now = places();
      ASSERT_EQ(now.size(), 1u) << "the villager stays in the list";
      for (size_t i = 0; i < now.size(); ++i) {
        // One tick moves a walker by a few hundred units at most.
        EXPECT_LE(std::abs(now[i].first - before[i].first), 0x800) << "villager " << i << " step " << step;
        EXPECT_LE(std::abs(now[i].second - before[i].second), 0x800) << "villager " << i << " step " << step;
      }
      before = now;
      if (s.map != village) crossed = true;
    }
  }
  EXPECT_TRUE(crossed) << "the player walked onto the east field";
}

}  // namespace
