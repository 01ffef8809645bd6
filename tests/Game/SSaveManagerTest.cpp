#include "Game/SSaveManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/PdbFile.h"
#include "Core/PdbWriter.h"
#include "Core/SArchive.h"
#include "Core/SFileStore.h"
#include "Daxo/OS/AtomicFile.h"
#include "Game/GameFixture.h"
#include "Game/SDungeonWorld.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "Objects/SItemTypes.h"
#include "Objects/SMonsterType.h"
#include "States/SStateGame.h"
#include "Steam/StatsAndAchievements.h"
#include "support/FakeSteamClient.h"
#include "support/Golden.h"
#include "support/SaveContents.h"
#include "support/TestWorlds.h"
#include "support/WorldFixtures.h"

namespace OrvaneTest {
namespace {

using Bytes = std::vector<uint8_t>;
using Strings = std::vector<std::string>;

std::string Id(const SDungeonWorld* world) {
  return world ? std::string(world->id, strnlen(world->id, 4)) : "(none)";
}

SDungeonMap* Map(SDungeonWorld* world, const std::string& name) {
  for (const auto& map : world->maps) {
    if (map->name == name) return map.get();
  }
  return nullptr;
}

// A game object with a file store in the user data folder and the in-memory worlds, started on a
// new game.
class SaveTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The game owns its file store: its shutdown deletes it.
    game->fileStore = std::make_unique<SFileStore>(game.get(), temp / "Orvane");
    game->AttachModel();
    game->viewRadius = 7;
    TestWorlds::Install(*game);
    ASSERT_TRUE(game->saveManager.StartNewGame());
  }

  void TearDown() override {
    game.reset();
    Daxo::AtomicFile::SetFailureInjector(nullptr);
    TestWorlds::Remove();
    GameFixture::TearDown();
  }

  SDungeonWorld* World(const char* id) { return game->worldList.FindWorld(id); }

  // A game worth saving: on base_s0609 of the base world, with state in every record.
  // Saves the game into the slot, then loads it into the running game as the main menu holds it
  // before a first game, the extra world not open: refused as damaged; the cause the log gives.
  std::string RefusedWithoutTheIsle(uint32_t slot,
                                    const std::function<Bytes(const Bytes&)>& change = nullptr) {
    EXPECT_TRUE(game->saveManager.SaveToSlot(slot));
    if (change) WriteSlot(slot, change(ReadSlot(slot)));
    std::filesystem::remove(temp / "Orvane/logs/errorlog.txt");
    game->worldList.worlds.pop_back();
    EXPECT_EQ(World("isle"), nullptr);
    EXPECT_FALSE(game->saveManager.LoadFromSlot(slot));
    EXPECT_EQ(game->saveManager.lastRefusal, SSaveManager::LoadRefusal::kDamaged);
    const std::string line = temp.ReadFile("Orvane/logs/errorlog.txt");
    const std::string head = "The save \"" + SlotPath(slot) + "\" was not loaded: ";
    EXPECT_EQ(line.substr(0, head.size()), head);
    return line.size() > head.size() + 2 ? line.substr(head.size(), line.size() - head.size() - 2) : line;
  }

  void MakeState() {
    SDungeonWorld* base = World("base");
    game->currentWorld = base;
    base->currentMap = Map(base, "base_s0609");
    base->partyX = 40;
    base->partyY = -3;
    base->partyTime = 1400;
    Map(base, "base_town")->lastVisit = 1200;
    Map(base, "base_town")->nextMonsterId = 9;
    Map(base, "base_d3")->lastVisit = 50;
    std::fill(Map(base, "base_d3")->explored.begin(), Map(base, "base_d3")->explored.end(), 0xFF);
    Map(World("isle"), "isle_cave")->nextPileId = 4;
    game->scriptGlobals.Find("gate_open")->value.SetInt(-77);
    game->scriptGlobals.Find("innkeeper")->value.SetText("Hild");
    game->GetMapNotes("base_town")[12 * 10000 + 5] = SMapNote{5, 12, "the smith"};
    game->GetMapNotes("base_town")[0] = SMapNote{0, 0, "corner"};
    game->GetMapNotes("isle_cave")[3 * 10000 + 4] = SMapNote{4, 3, "%s%n%x"};
    game->GetMapNotes("base_d1");  // an entry without notes
    game->player.name = "Ysolde";
    game->player.health = 37;
    SStateGame& view = *game->stateGame;
    view.facing = 270;
    view.cellX = 19;
    view.cellY = 21;
    view.previousCellX = 18;
    view.previousCellY = 21;
    view.lastStepDirection = 3;
    view.gameMinutes = 1500;
    view.cloudLevel = 60;
    view.skyName = "bres_sky_dusk";
    view.rainStrength = 420;
    view.rainTarget = 500;
    view.rainCountdown = 12;
    view.rainDirection = -1;
    view.jailFlag = 1;
    view.jailStart = 1400;
    view.jailMapName = "base_town";
    for (size_t i = 0; i < view.thumbnail.size(); ++i) view.thumbnail[i] = uint8_t(i * 7 + i / 512);
    SStateInventory& inventory = *game->stateInventory;
    inventory.mode = 2;
    inventory.previousMode = 1;
    inventory.characterSubPage = 2;  // 3 is no sub-page: a save with it is refused
    inventory.equipmentHidden = true;
    inventory.itemFilter = 4;
    inventory.effectFilter = 1;
    inventory.questFilter = 2;
    inventory.spellPage = 5;
  }

  std::string SlotPath(uint32_t slot) { return temp / ("Orvane/" + SSaveManager::SlotFileName(slot)); }
  Bytes ReadSlot(uint32_t slot) {
    std::string text = ReadWholeFile(SlotPath(slot));
    return Bytes(text.begin(), text.end());
  }
  void WriteSlot(uint32_t slot, const Bytes& bytes) {
    temp.WriteFile("Orvane/" + SSaveManager::SlotFileName(slot), std::string(bytes.begin(), bytes.end()));
  }
};

// Where a record starts in a save's bytes (the container's own table).
struct RecordAt {
  uint32_t offset;
  uint32_t size;
  size_t entry;  // the table entry's offset
};
RecordAt Locate(const Bytes& bytes, uint16_t id) {
  SFileStore store(nullptr, "/nonexistent");
  PdbFile file(nullptr, &store);
  EXPECT_TRUE(file.OpenBytes("save", bytes, nullptr));
  const auto& table = file.GetRecordTable();
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i].id == id) return {table[i].offset, table[i].size, PdbHeader::kSize + 8 * i};
  }
  ADD_FAILURE() << "no record " << id;
  return {0, 0, 0};
}

std::vector<uint16_t> RecordIds(const Bytes& bytes) {
  SFileStore store(nullptr, "/nonexistent");
  PdbFile file(nullptr, &store);
  EXPECT_TRUE(file.OpenBytes("save", bytes, nullptr));
  std::vector<uint16_t> ids;
  for (const auto& entry : file.GetRecordTable()) ids.push_back(entry.id);
  return ids;
}

TEST_F(SaveTest, SaveThenLoadRestoresTheGame) {
  MakeState();
  ASSERT_TRUE(game->saveManager.SaveToSlot(3));
  ASSERT_TRUE(game->saveManager.StartNewGame());
  EXPECT_EQ(game->player.name, "Joueur");  // the creation state's default choice
  EXPECT_TRUE(game->mapNotes.empty());

  game->missingWorldName = "stale";
  ASSERT_TRUE(game->saveManager.LoadFromSlot(3));
  SDungeonWorld* base = World("base");
  SDungeonWorld* isle = World("isle");
  ASSERT_NE(isle, nullptr);
  EXPECT_EQ(game->currentWorld, base);
  EXPECT_EQ(base->currentMap, Map(base, "base_s0609"));
  EXPECT_EQ(game->stateGame->world, base);
  EXPECT_EQ(game->stateGame->map, Map(base, "base_s0609"));
  EXPECT_EQ(base->partyX, 40);
  EXPECT_EQ(base->partyY, -3);
  EXPECT_EQ(base->partyTime, 1400);
  EXPECT_EQ(Map(base, "base_town")->lastVisit, 1200u);
  EXPECT_EQ(Map(base, "base_town")->nextMonsterId, 9);
  EXPECT_EQ(Map(base, "base_d3")->GetExploredState(), 1);
  EXPECT_EQ(Map(isle, "isle_cave")->nextPileId, 4);
  EXPECT_EQ(game->scriptGlobals.Find("gate_open")->value.number, -77);
  EXPECT_FALSE(game->scriptGlobals.Find("gate_open")->value.IsText());
  EXPECT_EQ(game->scriptGlobals.Find("innkeeper")->value.text, "Hild");
  EXPECT_TRUE(game->scriptGlobals.Find("innkeeper")->value.IsText());

  ASSERT_EQ(game->mapNotes.size(), 2u) << "the entry without notes is not saved";
  const MapNoteTable& town = game->mapNotes["base_town"];
  ASSERT_EQ(town.size(), 2u);
  EXPECT_EQ(town.at(120005).text, "the smith");
  EXPECT_EQ(town.at(120005).x, 5);
  EXPECT_EQ(town.at(120005).y, 12);
  EXPECT_EQ(game->mapNotes["isle_cave"].at(30004).text, "%s%n%x");

  EXPECT_EQ(game->player.name, "Ysolde");
  EXPECT_EQ(game->player.health, 37);
  SStateGame& view = *game->stateGame;
  EXPECT_EQ(view.facing, 270);
  // A surface tile: positions shift by the draw distance difference, none here.
  EXPECT_EQ(view.cellX, 19);
  EXPECT_EQ(view.cellY, 21);
  EXPECT_EQ(view.previousCellX, 18);
  EXPECT_EQ(view.lastStepDirection, 3);
  EXPECT_EQ(view.gameMinutes, 1500u);
  EXPECT_EQ(view.cloudLevel, 60);
  EXPECT_EQ(view.skyName, "bres_sky_dusk");
  EXPECT_EQ(view.rainStrength, 420);
  EXPECT_EQ(view.rainTarget, 500);
  EXPECT_EQ(view.rainCountdown, 12);
  EXPECT_EQ(view.rainDirection, -1);
  EXPECT_EQ(view.jailFlag, 1);
  EXPECT_EQ(view.jailStart, 1400);
  EXPECT_EQ(view.jailMapName, "base_town");
  SStateInventory& inventory = *game->stateInventory;
  EXPECT_EQ(inventory.mode, 2);
  EXPECT_EQ(inventory.previousMode, 1);
  EXPECT_EQ(inventory.characterSubPage, 2);
  EXPECT_TRUE(inventory.equipmentHidden);
  EXPECT_EQ(inventory.itemFilter, 4);
  EXPECT_EQ(inventory.effectFilter, 1);
  EXPECT_EQ(inventory.questFilter, 2);
  EXPECT_EQ(inventory.spellPage, 5);
  EXPECT_EQ(game->missingWorldName, "stale") << "only a missing world sets it";
}

TEST_F(SaveTest, RecordsComeInTheirOrderWithTheHeaderAndWorldList) {
  MakeState();
  ASSERT_TRUE(game->saveManager.WriteSave("QuickSave.save"));
  std::string text = temp.ReadFile("Orvane/QuickSave.save");
  Bytes bytes(text.begin(), text.end());
  // base has 12 maps: 3010 .. 3022; bres and bsnd are never saved; isle follows at 3023.
  std::vector<uint16_t> expected = {3000, 3001};
  for (uint16_t id = 3010; id <= 3025; ++id) expected.push_back(id);
  for (uint16_t id : {3008, 3002, 3007, 3003, 3004, 3005, 3006}) expected.push_back(id);
  EXPECT_EQ(RecordIds(bytes), expected);

  ASSERT_GE(bytes.size(), 78u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[0])), "QuickSave.save");
  EXPECT_EQ(bytes[32] << 8 | bytes[33], 9) << "attributes";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[60]), 8), "OrvSOrvS");

  RecordAt header = Locate(bytes, 3000);
  const uint8_t start[8] = {0x02, 0x03, 0xFF, 0x85, 0x00, 0x20, 0x01, 0x00};
  EXPECT_EQ(std::memcmp(&bytes[header.offset], start, 8), 0);
  EXPECT_EQ(std::memcmp(&bytes[header.offset + 8], game->stateGame->thumbnail.data(), 73728), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[header.offset + 73736]), "Green Hills");
  EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[header.offset + 73736 + 12]), "Jour: 2, 1:00 am");

  PdbRecord list;
  RecordAt at = Locate(bytes, 3001);
  list.data = std::make_unique<uint8_t[]>(at.size);
  std::memcpy(list.data.get(), &bytes[at.offset], at.size);
  list.size = at.size;
  SArchive archive(nullptr);
  archive.AttachRecord(list);
  uint32_t count = 0, record = 0;
  std::string text1, text2;
  uint8_t code = 0;
  archive.SerializeUInt(count);
  EXPECT_EQ(count, 2u);
  archive.SerializeString(text1);
  archive.SerializeString(text2);
  archive.SerializeByte(code);
  EXPECT_EQ(text1 + "/" + text2, "base/base_s0609");
  EXPECT_EQ(code, 2);
  Strings worlds;
  for (uint32_t i = 0; i < count; ++i) {
    archive.SerializeString(text1);
    archive.SerializeString(text2);
    archive.SerializeUInt(record);
    worlds.push_back(text1 + " " + text2 + " " + std::to_string(record));
  }
  EXPECT_EQ(worlds, (Strings{"base Orvane 3010", "isle The Isle 3023"}));
}

TEST_F(SaveTest, DayAndTimeText) {
  struct Case {
    uint32_t minutes;
    const char* text;
  };
  for (Case c : {Case{0, "Jour: 1, 12:00 am"}, Case{720, "Jour: 1, 12:00 pm"}, Case{1500, "Jour: 2, 1:00 am"},
                 Case{1439, "Jour: 1, 11:59 pm"}, Case{780, "Jour: 1, 1:00 pm"}}) {
    EXPECT_EQ(SSaveManager::FormatDayAndTime(c.minutes), c.text) << c.minutes;
  }
}

TEST_F(SaveTest, FailedWriteKeepsTheOldSlotAndAnswersFalse) {
  MakeState();
  ASSERT_TRUE(game->saveManager.SaveToSlot(1));
  Bytes before = ReadSlot(1);
  game->player.name = "Changed";
  Daxo::AtomicFile::SetFailureInjector([](const std::string&) { return true; });
  EXPECT_FALSE(game->saveManager.SaveToSlot(1));
  EXPECT_FALSE(game->saveManager.WriteSave("QuickSave.save"));
  Daxo::AtomicFile::SetFailureInjector(nullptr);
  EXPECT_EQ(ReadSlot(1), before);
  EXPECT_FALSE(std::filesystem::exists(temp / "Orvane/QuickSave.save"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp / "Orvane"), {}), 1)
      << "no temporary left";
}

// The client's calls made before the save's file was written.
std::vector<std::string> g_callsBeforeWrite;
FakeSteamClient* g_steam = nullptr;

// The stats reach the client before any save file is written, when they changed.
TEST_F(SaveTest, TheStatsAreStoredBeforeEverySave) {
  MakeState();
  FakeSteamClient steam;
  g_steam = &steam;
  StatsAndAchievements stats;
  StatsAndAchievements::instance = &stats;
  steam.RunCallbacks();
  Daxo::AtomicFile::SetFailureInjector([](const std::string&) {
    g_callsBeforeWrite = g_steam->CallsStartingWith("StoreStats");
    return false;
  });
  StatsAndAchievements::OnStepCompleted();
  EXPECT_TRUE(game->saveManager.WriteSave("QuickSave.save"));
  EXPECT_EQ(g_callsBeforeWrite, Strings{"StoreStats"});
  EXPECT_TRUE(game->saveManager.SaveToSlot(3));
  EXPECT_EQ(g_callsBeforeWrite, Strings{"StoreStats"}) << "nothing changed since";
  StatsAndAchievements::OnPickpocket();
  EXPECT_TRUE(game->saveManager.SaveToSlot(3));
  EXPECT_EQ(g_callsBeforeWrite, (Strings{"StoreStats", "StoreStats"}));
  Daxo::AtomicFile::SetFailureInjector(nullptr);
  StatsAndAchievements::instance = nullptr;
  g_steam = nullptr;
}

// A damaged or foreign save fails before anything changes; its summary shows as unreadable when
// the summary's own records are hit.
TEST_F(SaveTest, BrokenSavesFailWithTheGameUntouched) {
  MakeState();
  ASSERT_TRUE(game->saveManager.SaveToSlot(2));
  const Bytes good = ReadSlot(2);
  auto patch = [&](uint16_t record, uint32_t at, std::vector<uint8_t> with) {
    return [=](Bytes& bytes) {
      uint32_t offset = Locate(bytes, record).offset + at;
      std::copy(with.begin(), with.end(), bytes.begin() + offset);
    };
  };
  struct Case {
    const char* name;
    std::function<void(Bytes&)> mutate;
    bool summaryReadable;
  };
  std::vector<Case> cases = {
      {"cut in half", [](Bytes& b) { b.resize(b.size() / 2); }, false},
      {"header only", [](Bytes& b) { b.resize(78); }, false},
      {"cut inside the last record", [](Bytes& b) { b.resize(b.size() - 3); }, false},
      {"empty file", [](Bytes& b) { b.clear(); }, false},
      {"another type", [](Bytes& b) { std::memcpy(&b[60], "OrvW", 4); }, false},
      {"another creator", [](Bytes& b) { std::memcpy(&b[64], "Orva", 4); }, false},
      {"header tag", patch(3000, 2, {0xFE}), false},
      {"newer version", patch(3000, 3, {134}), false},
      {"old version with the large thumbnail", patch(3000, 3, {126}), false},
      {"thumbnail length", patch(3000, 4, {0x40, 0x1F, 0, 0}), false},
      {"dictionary tag", patch(3006, 0, {'u'}), false},
      {"player tag", patch(3003, 1, {'y'}), false},
      {"exploration tag", patch(3004, 0, {'w'}), true},
      {"inventory tag", patch(3005, 0, {'x'}), true},
      {"inventory mode past the dialogs", patch(3005, 4, {10}), true},
      {"inventory previous mode", patch(3005, 8, {0xFF, 0xFF, 0xFF, 0xFF}), true},
      {"inventory sub-page 3", patch(3005, 12, {3}), true},
      {"inventory effect filter", patch(3005, 24, {3}), true},
      {"map notes tag", patch(3007, 0, {'G'}), true},
      {"map notes count", patch(3007, 4, {0xFF, 0xFF, 0xFF, 0xFF}), true},
      {"world record tag", patch(3010, 0, {'W'}), true},
      {"map record tag", patch(3024, 0, {3}), true},
      {"explored state", patch(3013, 12, {7}), true},
      {"script globals count", patch(3002, 2, {0xFF, 0xFF}), true},
      {"script globals tag", patch(3002, 0, {17}), true},
      {"world list count", patch(3001, 0, {0xFF, 0xFF, 0xFF, 0x7F}), true},
      {"player record renamed", [](Bytes& b) { b[Locate(b, 3003).entry + 7] = 0x99; }, false},
      {"world record renamed", [](Bytes& b) { b[Locate(b, 3023).entry + 7] = 0x99; }, true},
  };
  // Values of the player record that the game cannot take: its level and race sit after the name,
  // the portrait, the sex and the two pools; the first skill of the order after the tags.
  auto playerValue = [&](uint32_t field, std::vector<uint8_t> with) {
    return [=](Bytes& bytes) {
      const uint32_t start = Locate(bytes, 3003).offset;
      uint32_t at = 8;  // tags, reserved bytes, experience total
      for (int text = 0; text < 2; ++text)
        while (bytes[start + at++] != 0) {
        }
      at += 1;                    // sex
      at = (at + 1) / 2 * 2 + 4;  // the two pools
      const uint32_t level = at;
      const uint32_t race =
          (level + 4) / 4 * 4 + 4 * 4 + 4 + 4 + 4;                // four experience values, gold, fame, crime
      const uint32_t skillOrder = race + 4 + 1 + 1 + 2 * 12 + 1;  // potions, tag, attributes, tag
      const uint32_t offsets[] = {level, race, skillOrder};
      std::copy(with.begin(), with.end(), bytes.begin() + start + offsets[field]);
    };
  };
  // The first two maps of the base world listed with each other's state record.
  auto swapMapRecords = [](Bytes& bytes) {
    const uint32_t start = Locate(bytes, 3010).offset;
    uint32_t at = 18;  // tag, padding, party x, y and time, the count
    uint32_t numbers[2];
    for (uint32_t& number : numbers) {
      while (bytes[start + at++] != 0) {
      }
      at = (at + 1) / 2 * 2;
      number = start + at;
      at += 2;
    }
    std::swap_ranges(bytes.begin() + numbers[0], bytes.begin() + numbers[0] + 2, bytes.begin() + numbers[1]);
  };
  cases.push_back({"map state records swapped", swapMapRecords, true});
  cases.push_back({"inventory item filter 255", patch(3005, 20, {255}), true});
  cases.push_back({"inventory spell page 0", patch(3005, 32, {0}), true});
  cases.push_back({"exploration rain strength", patch(3004, 56, {0, 0, 0, 0x80}), true});
  cases.push_back({"exploration jail flag", patch(3004, 76, {0, 0, 0, 0x80}), true});
  cases.push_back({"exploration clock", patch(3004, 32, {0x84, 0, 0xFF, 0xFF}), true});
  // The skill order with its first skill again in the second place.
  cases.push_back({"player skill order repeats a skill",
                   [&](Bytes& bytes) {
                     Bytes first = bytes;
                     playerValue(2, {0})(first);
                     const uint32_t start = Locate(bytes, 3003).offset;
                     for (uint32_t i = 0; i < bytes.size() - start; ++i) {
                       if (first[start + i] != bytes[start + i]) {
                         bytes[start + i + 1] = bytes[start + i];
                         return;
                       }
                     }
                   },
                   false});
  cases.push_back({"player level 0", playerValue(0, {0}), false});
  cases.push_back({"player level 100", playerValue(0, {100}), false});
  cases.push_back({"player race 6", playerValue(1, {6}), false});
  cases.push_back({"player skill 21", playerValue(2, {21}), false});
  SDungeonWorld* current = game->currentWorld;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = good;
    c.mutate(bytes);
    ASSERT_NE(bytes, good);
    WriteSlot(2, bytes);
    EXPECT_FALSE(game->saveManager.LoadFromSlot(2));
    EXPECT_EQ(game->currentWorld, current);
    EXPECT_EQ(game->worldList.worlds.size(), 4u);
    EXPECT_EQ(game->player.name, "Ysolde");
    EXPECT_EQ(game->mapNotes.size(), 3u);
    EXPECT_EQ(game->stateGame->gameMinutes, 1500u);
    EXPECT_EQ(game->missingWorldName, "");
    EXPECT_EQ(game->saveManager.ReadSlotInfo(2) != nullptr, c.summaryReadable);
  }
  WriteSlot(2, good);
  EXPECT_TRUE(game->saveManager.LoadFromSlot(2)) << "the good file still loads";
}

// The bytes of the first occurrence of `text` in a record of a save, changed in one byte.
void ChangeText(Bytes& bytes, uint16_t id, const std::string& text, size_t at, uint8_t to) {
  const RecordAt record = Locate(bytes, id);
  const auto begin = bytes.begin() + record.offset;
  const auto found = std::search(begin, begin + record.size, text.begin(), text.end());
  ASSERT_NE(found, begin + record.size) << text;
  found[ptrdiff_t(at)] = to;
}

// A save whose map the installed world lacks (one changed byte of the map name of record 3001)
// stands on the start map of "base" that its start-location code names (2: base_s0609) where that
// map is installed; where it is not, the load is refused before anything of the running game
// changes, with an error-log line naming the save and the missing map, and the file is left alone.
TEST_F(SaveTest, ASaveWhoseMapIsGoneLoadsOnlyOntoAnInstalledStartMap) {
  MakeState();
  ASSERT_TRUE(game->saveManager.SaveToSlot(5));
  Bytes bytes = ReadSlot(5);
  ChangeText(bytes, 3001, "base_s0609", 8, '9');  // base_s0699
  WriteSlot(5, bytes);
  SDungeonWorld* base = World("base");

  // Green Hills renamed in the running game: the fallback has nowhere to go.
  Map(base, "base_s0609")->name = "base_s0610";
  EXPECT_FALSE(game->saveManager.LoadFromSlot(5));
  EXPECT_EQ(game->saveManager.lastRefusal, SSaveManager::LoadRefusal::kMissingMap);
  EXPECT_EQ(game->player.name, "Ysolde") << "the running game goes on";
  EXPECT_EQ(game->currentWorld, base);
  EXPECT_EQ(base->currentMap, Map(base, "base_s0610"));
  EXPECT_EQ(game->stateGame->gameMinutes, 1500u);
  EXPECT_EQ(game->missingWorldName, "");
  EXPECT_EQ(ReadSlot(5), bytes) << "the save is untouched";
  EXPECT_EQ(
      temp.ReadFile("Orvane/logs/errorlog.txt"),
      "The save \"" + SlotPath(5) +
          "\" was not loaded: its map \"base_s0699\" of the world \"base\" is not installed, nor is the "
          "start map \"base_s0609\".\n");

  Map(base, "base_s0610")->name = "base_s0609";
  ASSERT_TRUE(game->saveManager.LoadFromSlot(5));
  base = World("base");
  EXPECT_EQ(game->currentWorld, base);
  EXPECT_EQ(game->stateGame->map, Map(base, "base_s0609"));
  EXPECT_EQ(game->stateGame->cellX, 7 + 13);
  EXPECT_EQ(game->stateGame->cellY, 7 + 10);
  EXPECT_EQ(game->player.name, "Ysolde");
  EXPECT_EQ(game->saveManager.lastRefusal, SSaveManager::LoadRefusal::kNone);
}

// Every refused load: the reason the screens show, one error-log line naming the file and the
// cause, the running game and the file as they were.
TEST_F(SaveTest, ARefusedLoadNamesItsCauseOnceAndChangesNothing) {
  MakeState();
  ASSERT_TRUE(game->saveManager.SaveToSlot(6));
  const Bytes good = ReadSlot(6);
  struct Case {
    const char* name;
    std::function<void()> write;
    SSaveManager::LoadRefusal refusal;
    std::string missingWorld;
    std::string cause;
  };
  using R = SSaveManager::LoadRefusal;
  const std::vector<Case> cases = {
      {"random bytes", [&] { WriteSlot(6, Bytes(5000, 0xA7)); }, R::kDamaged, "", "the file is not a save"},
      {"a world that is not installed",
       [&] {
         Bytes bytes = good;
         ChangeText(bytes, 3001, "isle", 3, 'f');
         WriteSlot(6, bytes);
       },
       R::kMissingWorld, "The Isle", "it needs the world \"islf\", which is not installed"},
      {"a file larger than any save",
       [&] {
         WriteSlot(6, good);
         std::filesystem::resize_file(SlotPath(6), SSaveManager::kLargestSave + 1);
       },
       R::kDamaged, "", "the file is larger than any save"},
      {"a damaged player record",
       [&] {
         Bytes bytes = good;
         bytes[Locate(bytes, 3003).offset] ^= 0xFF;
         WriteSlot(6, bytes);
       },
       R::kDamaged, "", "its record 3003 is damaged: expected tag '2' (0x32) at offset 0, found 0xCD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.write();
    const std::string file = ReadWholeFile(SlotPath(6));
    std::filesystem::remove(temp / "Orvane/logs/errorlog.txt");
    game->missingWorldName.clear();
    EXPECT_FALSE(game->saveManager.LoadFromSlot(6));
    EXPECT_EQ(game->saveManager.lastRefusal, c.refusal);
    EXPECT_EQ(game->missingWorldName, c.missingWorld);
    EXPECT_EQ(temp.ReadFile("Orvane/logs/errorlog.txt"),
              "The save \"" + SlotPath(6) + "\" was not loaded: " + c.cause + ".\n");
    EXPECT_TRUE(ReadWholeFile(SlotPath(6)) == file) << "the file is left as it was";
    EXPECT_EQ(game->player.name, "Ysolde");
    EXPECT_EQ(game->stateGame->gameMinutes, 1500u);
    EXPECT_EQ(game->worldList.worlds.size(), 4u);
  }
  EXPECT_EQ(game->saveManager.ReadSlotInfo(6), nullptr) << "the slot list does not read the huge file either";
}

// A world that opens only with the load cannot vet its maps' states before: in a save without the
// identities of its entries, a state that does not fit the map as the world opened refuses the load
// then, with one log line, and the game is emptied as a load that lost a world empties it. The
// identities tell the same damage before the running game changes.
TEST_F(SaveTest, AStateThatFitsNoMapOfAWorldOpenedByTheLoadRefusesIt) {
  struct Case {
    const char* what;
    bool identities;
    const char* cause;
  };
  const Case cases[] = {{"the identities kept", true, "its state lacks"},
                        {"a save written before them", false, "the map lacks"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (World("isle") == nullptr) game->worldList.OpenWorld("isle.pdb");
    MakeState();
    // A monster of an entry that neither the map nor its saved state has.
    SDungeonMap* cave = Map(World("isle"), "isle_cave");
    cave->lastVisit = 50;
    SMonsterType crab;
    crab.name.SetName("isle_crab");
    SMonster* stray = cave->SpawnMonster(&crab, 1, 1);
    ASSERT_NE(stray, nullptr);
    stray->entryId = 1;
    const std::string cause = "its record 3025 is damaged: the state of map \"isle_cave\" has monster " +
                              std::to_string(stray->id) + " of entry 1, which " + c.cause;
    EXPECT_EQ(RefusedWithoutTheIsle(7,
                                    [&](const Bytes& bytes) {
                                      return c.identities
                                                 ? bytes
                                                 : WithoutRecord(bytes, SSaveManager::kEntryIdentitiesRecord);
                                    }),
              cause);
    if (c.identities) {
      EXPECT_EQ(game->player.name, "Ysolde") << "refused before the running game changed";
    } else {
      EXPECT_EQ(game->stateGame->gameRunning, 0);
      EXPECT_EQ(game->player.name, "Adventurer") << "a fresh player";
    }
  }
}

// A map of a world that opens only with the load is checked for what holds on any map before the
// running game changes, and the cause names it.
TEST_F(SaveTest, AMapOfAWorldNotYetOpenIsNamedInTheCause) {
  MakeState();
  Map(World("isle"), "isle_cave")->lastVisit = 99999;
  EXPECT_EQ(RefusedWithoutTheIsle(7),
            "its record 3025 is damaged: the state of map \"isle_cave\" was visited at minute 99999, after "
            "the save's clock at 1500");
  EXPECT_EQ(game->player.name, "Ysolde") << "the running game goes on";
}

TEST_F(SaveTest, MissingWorldAbortsWithItsTitleAndAnEmptyGame) {
  MakeState();
  game->stateGame->gameRunning = 1;
  ASSERT_TRUE(game->saveManager.SaveToSlot(4));
  TestWorlds::isleAvailable = false;
  EXPECT_FALSE(game->saveManager.LoadFromSlot(4));
  EXPECT_EQ(game->missingWorldName, "The Isle");
  EXPECT_EQ(game->stateGame->gameRunning, 0);
  Strings ids;
  for (const auto& world : game->worldList.worlds) ids.push_back(Id(world.get()));
  EXPECT_EQ(ids, (Strings{"bsnd", "bres", "base"})) << "the packages are open again";
  EXPECT_TRUE(game->mapNotes.empty());
  EXPECT_EQ(game->player.name, "Adventurer");
}

// Saves of older versions, written record by record in their own layout.
Bytes OldSave(uint8_t version) {
  PdbWriter writer(nullptr, nullptr);
  writer.header.Init(true, true);
  std::memcpy(writer.header.type, "OrvS", 4);
  std::memcpy(writer.header.creator, "OrvS", 4);
  SArchive a(nullptr);
  a.BeginWrite();
  auto add = [&](uint16_t id) {
    writer.AddRecord(id, a.GetBuffer(), a.GetSize());
    a.Rewind();
  };
  auto text = [&](std::string t) { a.SerializeString(t); };
  auto u8 = [&](uint8_t v) { a.SerializeByte(v); };
  auto u16 = [&](uint16_t v) { a.SerializeShort(v); };
  auto u32 = [&](uint32_t v) { a.SerializeUInt(v); };

  for (uint8_t b : {2, 3, 255, int(version)}) u8(b);
  if (version >= 127) {
    Bytes pixels(73728, 0x11);
    const uint8_t* data = pixels.data();
    uint32_t length = 73728;
    a.SerializeBuffer32(data, length);
  } else {
    Bytes pixels(8000, 0x22);
    const uint8_t* data = pixels.data();
    uint16_t length = 8000;
    a.SerializeBuffer16(data, length);
  }
  text("Old Quarter");
  text("Jour: 1, 10:00 am");  // the clock of the exploration block below
  add(3000);

  u32(1);
  text("base");
  text("no_such_map");
  if (version >= 121) u8(1);
  text("base");
  if (version >= 133) text("Orvane");
  u32(3010);
  add(3001);

  u8('V');
  u32(11);
  u32(12);
  u32(13);
  u16(1);
  text("base_town");
  u16(3011);
  add(3010);
  u8(2);
  u32(0);
  u8(5);
  u8(6);
  u16(0);
  u8(0);  // nothing explored: never visited
  add(3011);

  u8(16);
  u16(0);
  add(3002);
  // Present but not read below version 129.
  u8('g');
  u32(1);
  text("base_town");
  u32(1);
  u32(1);
  u32(2);
  text("late note");
  add(3007);

  u8('2');
  u8('Y');
  if (version >= 123) u16(0);
  if (version >= 124) u32(0);
  text("Old Hero");
  text("bres_head34");
  u8(1);
  u16(0);  // health 0 loads as 1
  u16(50);
  u8(3);
  // Experience 0 after a drain from a peak of 1500; the next level at level 3's threshold.
  for (int i = 0; i < 5; ++i) u32(i == 1 || i == 3 ? 1500 : 0);
  u16(0);
  u32(0);
  u32(2);
  u8(0);
  u8('Z');
  for (int i = 0; i < 12; ++i) u16(i == 6 ? 0 : 15);  // no raises for attribute 0
  u8('[');
  for (int i = 0; i < 20; ++i) u8(uint8_t(i + 1));
  for (int i = 0; i < 61; ++i) u16(10);
  u8('\\');
  for (int i = 0; i < 7; ++i) u16(0);
  u8(']');
  u16(0);
  u8('^');
  for (int i = 0; i < 13; ++i) u16(0xFFFF);
  if (version >= 124) u32(0x5A3C96E1);  // the check word of a total of 0
  u8('_');
  u8(0);
  u8(0);
  u8('`');
  u16(0);
  u8('a');
  u16(0);
  u8('b');
  u16(0);
  u8('f');
  u16(0);
  for (uint8_t tag : {'c', 'd', 'e'}) {
    u8(tag);
    u16(0);
  }
  add(3003);

  u8('W');
  for (int i = 0; i < 5; ++i) u32(i == 0 ? 95 : 30);  // facing 95 reads as 90
  if (version >= 126) u32(7);
  u32(0);
  u32(600);
  u32(0);
  text("");
  u32(0);
  if (version >= 99) {
    u32(0);
    u32(0);
    u32(0);
  }
  u32(0);
  u32(0);
  u32(0);
  text("");
  add(3004);

  u8('X');
  for (int i = 0; i < 7; ++i) u32(0);
  u32(1);  // the spell page
  add(3005);

  u8('U');
  for (int i = 0; i < 3; ++i) {
    u16(1);
    text("");
  }
  add(3006);
  Bytes image;
  writer.BuildImage(image);
  return image;
}

TEST_F(SaveTest, OlderVersionsFollowTheirGates) {
  for (uint8_t version : {120, 126, 128}) {
    SCOPED_TRACE(int(version));
    WriteSlot(6, OldSave(version));
    std::unique_ptr<SSaveSlotInfo> info = game->saveManager.ReadSlotInfo(6);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->version, version);
    EXPECT_EQ(info->slot, 6);
    EXPECT_EQ(info->mapTitle, "Old Quarter");
    EXPECT_EQ(info->timeText, "Jour: 1, 10:00 am");
    EXPECT_EQ(info->playerName, "Old Hero");
    EXPECT_EQ(info->thumbnailWidth, version >= 127 ? 256 : 80);
    EXPECT_EQ(info->thumbnailHeight, version >= 127 ? 144 : 50);
    EXPECT_EQ(info->thumbnailPixels[0], version >= 127 ? 0x11 : 0x22);

    game->GetMapNotes("old")[1] = SMapNote{1, 0, "before"};
    ASSERT_TRUE(game->saveManager.LoadFromSlot(6));
    EXPECT_TRUE(game->mapNotes.empty()) << "no record 3007 below version 129";
    EXPECT_EQ(game->player.name, "Old Hero");
    EXPECT_EQ(game->player.health, 1);
    EXPECT_EQ(game->stateGame->facing, 90);
    EXPECT_EQ(game->stateGame->gameMinutes, 600u);
    EXPECT_EQ(World("base")->partyTime, 13);
    EXPECT_EQ(Map(World("base"), "base_town")->nextMonsterId, 5);
    // The saved map is gone: the start tile by the start-location code (3 before version 121).
    SDungeonWorld* base = World("base");
    const char* start = version >= 121 ? "base_s0403" : "base_s0804";
    EXPECT_EQ(base->currentMap, Map(base, start));
    EXPECT_EQ(game->currentWorld, base);
    EXPECT_EQ(game->stateGame->cellX, version >= 121 ? 7 + 7 : 7 + 11);
    EXPECT_EQ(game->stateGame->cellY, version >= 121 ? 7 + 12 : 7 + 17);
  }
}

TEST_F(SaveTest, SurfaceTileShiftsByTheDrawDistanceDifference) {
  MakeState();
  ASSERT_TRUE(game->saveManager.SaveToSlot(8));
  game->viewRadius = 10;
  ASSERT_TRUE(game->saveManager.LoadFromSlot(8));
  EXPECT_EQ(game->stateGame->cellX, 22);
  EXPECT_EQ(game->stateGame->cellY, 24);
  EXPECT_EQ(game->stateGame->previousCellX, 21);

  game->currentWorld->currentMap = Map(game->currentWorld, "base_town");
  game->viewRadius = 7;
  ASSERT_TRUE(game->saveManager.SaveToSlot(8));
  game->viewRadius = 10;
  ASSERT_TRUE(game->saveManager.LoadFromSlot(8));
  EXPECT_EQ(game->stateGame->cellX, 22) << "not moved in a dungeon";
}

TEST_F(SaveTest, SlotsSummariesAndDeletion) {
  EXPECT_EQ(SSaveManager::SlotFileName(7), "Save7.save");
  EXPECT_EQ(SSaveManager::SlotFileName(12), "Save12.save");
  EXPECT_EQ(SSaveManager::SlotFileName(0), "Save0.save");
  MakeState();
  SSaveManager& saves = game->saveManager;
  ASSERT_TRUE(saves.SaveToSlot(7));
  EXPECT_TRUE(std::filesystem::exists(temp / "Orvane/Save7.save"));
  EXPECT_TRUE(saves.SlotExists(7));
  EXPECT_FALSE(saves.SlotExists(8));

  std::unique_ptr<SSaveSlotInfo> info = saves.ReadSlotInfo(7);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->version, 133u);
  EXPECT_EQ(info->mapTitle, "Green Hills");
  EXPECT_EQ(info->timeText, "Jour: 2, 1:00 am");
  EXPECT_EQ(info->playerName, "Ysolde");
  EXPECT_EQ(info->thumbnailWidth, 256);
  EXPECT_EQ(info->thumbnailHeight, 144);
  EXPECT_EQ(std::memcmp(info->thumbnailPixels, game->stateGame->thumbnail.data(), 73728), 0);
  EXPECT_EQ(game->player.name, "Ysolde") << "a summary reads into its own player";

  EXPECT_EQ(saves.ReadSlotInfo(8), nullptr) << "no file";
  temp.WriteFile("Orvane/Save9.save", "not a save at all");
  EXPECT_EQ(saves.ReadSlotInfo(9), nullptr);

  EXPECT_TRUE(saves.DeleteSlot(7));
  EXPECT_FALSE(saves.SlotExists(7));
  EXPECT_TRUE(saves.DeleteSlot(7)) << "nothing to delete";
  EXPECT_NE(info->thumbnailPixels, nullptr) << "the summary outlives its file";
  EXPECT_EQ(info->thumbnailPixels[1], game->stateGame->thumbnail[1]);

  // A folder in a slot's place is no save: the slot is empty, and deleting it leaves the folder alone.
  std::filesystem::create_directories(temp / "Orvane/Save10.save/inside");
  EXPECT_FALSE(saves.SlotExists(10));
  EXPECT_TRUE(saves.DeleteSlot(10));
  EXPECT_TRUE(std::filesystem::exists(temp / "Orvane/Save10.save/inside"));
}

// A folder or a FIFO where a save should be is an empty slot: never read as a file, never waited on.
TEST_F(SaveTest, SlotsThatAreNoRegularFilesAreEmpty) {
  MakeState();
  SSaveManager& saves = game->saveManager;
  std::filesystem::create_directories(temp / "Orvane/Save1.save");
  ASSERT_EQ(::mkfifo((temp / "Orvane/Save2.save").c_str(), 0644), 0);
  for (uint32_t slot : {1u, 2u}) {
    SCOPED_TRACE(slot);
    EXPECT_FALSE(saves.SlotExists(slot));
    EXPECT_EQ(saves.ReadSlotInfo(int32_t(slot)), nullptr);
    EXPECT_FALSE(saves.LoadFromSlot(slot));
  }
  EXPECT_EQ(game->player.name, "Ysolde");
}

TEST_F(SaveTest, QuickSaveNewerAndTheContinueRule) {
  SSaveManager& saves = game->saveManager;
  // Every stamp counts from one whole second: stamps that each read the clock could fall on both sides
  // of a second's turn.
  const auto base = std::chrono::floor<std::chrono::seconds>(std::filesystem::file_time_type::clock::now());
  auto stamp = [&](const char* name, int secondsAgo, int millisecondsLater = 0) {
    temp.WriteFile(std::string("Orvane/") + name, "x");
    std::filesystem::last_write_time(
        temp / (std::string("Orvane/") + name),
        base - std::chrono::seconds(secondsAgo) + std::chrono::milliseconds(millisecondsLater));
  };
  auto remove = [&](const char* name) { std::filesystem::remove(temp / (std::string("Orvane/") + name)); };

  EXPECT_EQ(saves.ChooseContinueSave(), "QuickSave.save") << "neither exists";
  stamp("QuickSave.save", 100);
  EXPECT_EQ(saves.ChooseContinueSave(), "QuickSave.save") << "no slot 0";
  stamp("Save0.save", 50);
  EXPECT_FALSE(saves.IsQuickSaveNewer());
  EXPECT_EQ(saves.ChooseContinueSave(), "Save0.save");
  stamp("QuickSave.save", 10);
  EXPECT_TRUE(saves.IsQuickSaveNewer());
  EXPECT_EQ(saves.ChooseContinueSave(), "QuickSave.save");
  stamp("QuickSave.save", 50, 500);
  EXPECT_FALSE(saves.IsQuickSaveNewer()) << "later within the same second";
  EXPECT_EQ(saves.ChooseContinueSave(), "Save0.save");
  remove("QuickSave.save");
  EXPECT_EQ(saves.ChooseContinueSave(), "Save0.save");
}

TEST_F(SaveTest, NewGameOpensThePackagesAndTheEnabledWorlds) {
  game->worldList.fileEntries[0].loadWithGame = 0;
  game->GetMapNotes("x")[0] = SMapNote{};
  ASSERT_TRUE(game->saveManager.StartNewGame());
  Strings ids;
  for (const auto& world : game->worldList.worlds) ids.push_back(Id(world.get()));
  EXPECT_EQ(ids, (Strings{"bsnd", "bres", "base"}));
  EXPECT_EQ(game->currentWorld, World("base"));
  EXPECT_TRUE(game->mapNotes.empty());
  EXPECT_EQ(game->player.name, "Joueur");
  // The new character starts at its full health.
  EXPECT_EQ(game->player.health, game->player.GetMaxHealth());
}

TEST_F(SaveTest, DictionariesStartWithTheEmptyName) {
  SSaveManager& saves = game->saveManager;
  saves.ResetDictionaries();
  EXPECT_EQ(saves.GetItemTypeIndex("sword", nullptr), 1);
  EXPECT_EQ(saves.GetItemTypeIndex("shield", nullptr), 2);
  EXPECT_EQ(saves.GetItemTypeIndex("sword", nullptr), 1);
  EXPECT_EQ(saves.GetItemTypeIndex(nullptr, nullptr), 0) << "a missing name is the empty one";
  EXPECT_EQ(saves.GetSpellIndex("Sword", nullptr), 1) << "each dictionary on its own; case counts";
  EXPECT_EQ(saves.GetMonsterTypeIndex("rat", nullptr), 1);

  SArchive archive(nullptr);
  archive.BeginWrite();
  saves.SerializeDictionaries(archive);
  PdbRecord record;
  record.size = archive.GetSize();
  record.data = std::make_unique<uint8_t[]>(record.size);
  std::memcpy(record.data.get(), archive.GetBuffer(), record.size);
  saves.ResetDictionaries();
  EXPECT_EQ(saves.itemTypes.count, 1);
  SArchive reader(nullptr);
  reader.AttachRecord(record);
  saves.DeserializeDictionaries(reader);
  EXPECT_EQ(saves.itemTypes.count, 3);
  EXPECT_STREQ(saves.itemTypes.entries[2]->name.name, "shield");
  EXPECT_EQ(saves.itemTypes.entries[2]->index, 2);
  EXPECT_EQ(saves.spells.count, 2);
  EXPECT_EQ(saves.GetItemTypeIndex("shield", nullptr), 2);
}

// The bytes with others put in at `at`.
Bytes With(const Bytes& bytes, size_t at, std::initializer_list<uint8_t> put) {
  Bytes changed = bytes;
  std::copy(put.begin(), put.end(), changed.begin() + long(at));
  return changed;
}

// What a checking read of the bytes as a record rejects; empty when it takes them.
std::string RejectionOf(const Bytes& bytes, const std::function<void(SArchive&)>& read) {
  PdbRecord record = RecordOf(bytes);
  SArchive archive(nullptr);
  archive.SetChecking(true);
  archive.AttachRecord(record);
  read(archive);
  return archive.GetFailure();
}

// Dictionaries laid by hand that the writer never gives: each starts with the empty name, enters
// every other name once and ends the record after the spells.
TEST_F(SaveTest, DictionariesTheWriterNeverGivesAreRefused) {
  const Bytes good = {'U', 0, 2, 0,   0, 'a', 0, 0,  // tag, pad, item types "" and "a", pad
                      1,   0, 0, 0,                  // monster types: "", pad
                      2,   0, 0, 'b', 0,             // spells: "" and "b"
                      0,   0};                       // the container's padding
  struct Case {
    const char* name;
    Bytes bytes;
    std::string failure;
  };
  auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) { return With(good, at, bytes); };
  const Case cases[] = {
      {"as the writer gives it", good, ""},
      {"no empty name", with(2, {0}), "the item-type dictionary lacks the empty name of index 0"},
      {"a name at index 0", with(10, {'c', 0}),
       "the monster-type dictionary holds \"c\" at index 0, not the empty name"},
      {"the empty name again", with(5, {0}), "the item-type dictionary holds the empty name at index 1"},
      {"a name twice", Bytes{'U', 0, 3, 0, 0, 'a', 0, 'a', 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0},
       "the item-type dictionary holds \"a\" twice"},
      {"bytes after the spells", with(17, {'x'}), "2 bytes follow the spell dictionary"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SSaveManager saves;
    EXPECT_EQ(RejectionOf(c.bytes, [&](SArchive& archive) { saves.DeserializeDictionaries(archive); }),
              c.failure);
  }
}

// The seeds of fuzz_save are what the writers give (see fuzz/corpus/fuzz_save/README.md).
TEST_F(SaveTest, FuzzSeedsAreWhatTheWritersGive) {
  // The container's creation and modification dates are the clock's: the seeds keep one fixed date.
  MakeState();
  ASSERT_TRUE(game->saveManager.SaveToSlot(1));
  EXPECT_TRUE(MatchesCommittedSeed(WithFixedDates(ReadSlot(1)), "fuzz/corpus/fuzz_save/current.save"));
  EXPECT_TRUE(MatchesCommittedSeed(WithFixedDates(OldSave(126)), "fuzz/corpus/fuzz_save/version126.save"));
}

// ---- The entries' identities

// Record 3008 laid by hand: the tag, the count of lists (16-bit, aligned to 2), then each list's map
// state record and count, each identity its id, its name with the NUL, and its cell.
const Bytes kHandLaidIdentities = {'E',  0,    2,   0,                  // tag, pad, two lists
                                   0xC3, 0x0B, 2,   0,                  // record 3011, two entries
                                   5,    'g',  'a', 't', 'e', 0, 7, 3,  // entry 5 "gate" at (7, 3)
                                   9,    0,    34,  0,                  // entry 9 without a name at (34, 0)
                                   0xC5, 0x0B, 1,   0,                  // record 3013, one entry
                                   1,    0,    255, 255,                // entry 1 without a name or a cell
                                   0,    0};                            // the container's padding

TEST(EntryIdentitiesRecord, HandLaidBytesReadAndWriteBackAlike) {
  PdbRecord record = RecordOf(kHandLaidIdentities);
  SArchive reader(nullptr);
  reader.SetChecking(true);
  reader.AttachRecord(record);
  SSaveManager::EntryIdentities identities;
  SSaveManager::SerializeEntryIdentities(reader, identities);
  ASSERT_FALSE(reader.HasFailed()) << reader.GetFailure();
  const SSaveManager::EntryIdentities expected = {
      {3011, {{5, "gate", 7, 3}, {9, "", 34, 0}}},
      {3013, {{1, "", 255, 255}}},
  };
  EXPECT_EQ(identities, expected);
  Bytes written = Written([&](SArchive& a) { SSaveManager::SerializeEntryIdentities(a, identities); });
  written.resize(kHandLaidIdentities.size(), 0);
  EXPECT_EQ(written, kHandLaidIdentities);
}

// Forms of record 3008 the writer never gives.
TEST(EntryIdentitiesRecord, FormsTheWriterNeverGivesAreRefused) {
  auto with = [](size_t at, std::initializer_list<uint8_t> bytes) {
    return With(kHandLaidIdentities, at, bytes);
  };
  struct Case {
    const char* name;
    Bytes bytes;
    std::string failure;
  };
  const Case cases[] = {
      {"a list before the worlds' records", with(4, {0xC1, 0x0B}),
       "it lists the entries of record 3009 out of their order"},
      {"two lists of one record", with(20, {0xC3, 0x0B}),
       "it lists the entries of record 3011 out of their order"},
      {"lists out of their order", with(20, {0xC2, 0x0B}),
       "it lists the entries of record 3010 out of their order"},
      {"a cell past every map", with(14, {35}), "entry 5 of record 3011 stands at (35, 3), on no map"},
      {"half a cell", with(26, {3}), "entry 1 of record 3013 stands at (3, 255), on no map"},
      {"more lists than bytes", with(2, {200}),
       "a count of 200 (of 4 bytes or more each) does not fit in the 26 bytes left after offset 4"},
      {"a list fewer", with(2, {1}), "10 bytes follow the last list of entries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SSaveManager::EntryIdentities identities;
    EXPECT_EQ(
        RejectionOf(c.bytes,
                    [&](SArchive& archive) { SSaveManager::SerializeEntryIdentities(archive, identities); }),
        c.failure);
  }
}

// ---- The exploration block

// The block as it lies in a save, laid by hand: the tag, 32-bit values aligned to 4, texts with their
// NUL, fill before the next 32-bit value. Version 133 has every field; 98 lacks the draw distance and
// three rain fields.
Bytes HandLaidBlock(bool current) {
  Bytes b = {'W', 0, 0, 0};
  auto u32 = [&](uint32_t v) {
    while (b.size() % 4 != 0) b.push_back(0);
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  auto text = [&](const char* t) {
    for (const char* c = t; *c != 0; ++c) b.push_back(uint8_t(*c));
    b.push_back(0);
  };
  u32(270);
  u32(19);
  u32(21);
  u32(18);
  u32(21);
  if (current) u32(10);
  u32(3);
  u32(1500);
  u32(60);
  text("bres_sky_dusk");
  u32(420);
  if (current) {
    u32(500);
    u32(12);
    u32(0xFFFFFFFF);
  }
  u32(4);
  u32(1);
  u32(1400);
  text("base_town");
  return b;
}

TEST(ExplorationBlock, HandLaidBytesReadAndWriteBackAlike) {
  const Bytes bytes = HandLaidBlock(true);
  PdbRecord record = RecordOf(bytes);
  SArchive reader(nullptr);
  reader.AttachRecord(record);
  SExplorationHost::SaveBlock block;
  SExplorationHost::ReadBlock(reader, 133, block);
  ASSERT_FALSE(reader.HasFailed());
  EXPECT_EQ(block.facing, 270);
  EXPECT_EQ(block.cellX, 19);
  EXPECT_EQ(block.cellY, 21);
  EXPECT_EQ(block.previousCellX, 18);
  EXPECT_EQ(block.previousCellY, 21);
  EXPECT_EQ(block.drawDistance, 10);
  EXPECT_EQ(block.lastStepDirection, 3);
  EXPECT_EQ(block.gameMinutes, 1500u);
  EXPECT_EQ(block.cloudLevel, 60);
  EXPECT_EQ(block.skyName, "bres_sky_dusk");
  EXPECT_EQ(block.rainStrength, 420);
  EXPECT_EQ(block.rainTarget, 500);
  EXPECT_EQ(block.rainCountdown, 12);
  EXPECT_EQ(block.rainDirection, -1);
  EXPECT_EQ(block.playMode, 1) << "a transition is never resumed";
  EXPECT_EQ(block.jailFlag, 1);
  EXPECT_EQ(block.jailStart, 1400);
  EXPECT_EQ(block.jailMapName, "base_town");
  block.playMode = 4;
  EXPECT_EQ(Written([&](SArchive& a) { SExplorationHost::WriteBlock(a, block); }), bytes);

  const Bytes old = HandLaidBlock(false);
  PdbRecord oldRecord = RecordOf(old);
  SArchive oldReader(nullptr);
  oldReader.AttachRecord(oldRecord);
  SExplorationHost::SaveBlock older;
  SExplorationHost::ReadBlock(oldReader, 98, older);
  ASSERT_FALSE(oldReader.HasFailed());
  EXPECT_EQ(older.drawDistance, 7);
  EXPECT_EQ(older.lastStepDirection, 3);
  EXPECT_EQ(older.rainStrength, 420);
  EXPECT_EQ(older.rainTarget, 0);
  EXPECT_EQ(older.rainCountdown, 0);
  EXPECT_EQ(older.rainDirection, 0);
  EXPECT_EQ(older.jailMapName, "base_town");
}

// Patches a 32-bit value of the exploration record (3004) of a save written by MakeState: facing at 4,
// cell 8 and 12, previous cell 16 and 20, draw distance 24, cloud 36, then after the sky name the
// rain strength 56, target 60, countdown 64, direction 68 and play mode 72.
void PatchExploration(Bytes& bytes, uint32_t at, int32_t value) {
  const uint32_t offset = Locate(bytes, 3004).offset + at;
  for (int i = 0; i < 4; ++i) bytes[offset + i] = uint8_t(uint32_t(value) >> (8 * i));
}

TEST_F(SaveTest, TheExplorationBlockIsVettedBeforeTheGameIsTouched) {
  MakeState();
  ASSERT_TRUE(game->saveManager.SaveToSlot(3));
  const Bytes good = ReadSlot(3);
  struct Case {
    const char* what;
    uint32_t at;
    int32_t value;
  };
  // The widest window, of the draw distance 21, is 63 cells wide.
  const Case refused[] = {
      {"facing 450", 4, 450},
      {"facing -90", 4, -90},
      {"cell x past the widest window", 8, 63},
      {"cell y before the window", 12, -1},
      {"a saved draw distance far off", 24, 100},
      {"a saved draw distance below", 24, -30},
      // Values the game never writes.
      {"last step direction 4", 28, 4},
      {"a clock the header's time does not show", 32, int32_t(4294902660u)},
      {"the clock a minute on", 32, 1501},
      {"cloud level past a weather byte", 36, 300},
      {"cloud level below 0", 36, -1},
      {"rain strength past 999", 56, 5000},
      {"rain strength of the lowest integer", 56, INT32_MIN},
      {"rain target below 0", 60, -7},
      {"rain target past 999", 60, 1000},
      {"rain countdown below 0", 64, -7},
      {"rain countdown past a dry spell", 64, 65536},
      {"rain direction 7", 68, 7},
      {"rain direction -2", 68, -2},
      {"jail flag 2", 76, 2},
      {"jail flag of the lowest integer", 76, INT32_MIN},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    Bytes bytes = good;
    PatchExploration(bytes, c.at, c.value);
    WriteSlot(3, bytes);
    game->stateGame->cellX = 5;
    EXPECT_FALSE(game->saveManager.LoadFromSlot(3));
    EXPECT_EQ(game->stateGame->cellX, 5);
    EXPECT_EQ(game->stateGame->gameMinutes, 1500u);
    EXPECT_EQ(game->player.name, "Ysolde");
  }

  struct Loaded {
    const char* what;
    uint32_t at;
    int32_t value;
    std::function<void(const SStateGame&)> check;
  };
  const Loaded loaded[] = {
      {"facing 135 reads 90", 4, 135, [](const SStateGame& s) { EXPECT_EQ(s.facing, 90); }},
      {"play mode 4 loads as 1", 72, 4, [](const SStateGame& s) { EXPECT_EQ(s.playMode, 1); }},
      {"a previous cell outside the window is none", 16, 900,
       [](const SStateGame& s) {
         EXPECT_EQ(s.previousCellX, -1);
         EXPECT_EQ(s.previousCellY, -1);
       }},
      // The edges of what the game writes.
      {"rain strength 999", 56, 999, [](const SStateGame& s) { EXPECT_EQ(s.rainStrength, 999); }},
      {"rain countdown of a dry spell", 64, 65535,
       [](const SStateGame& s) { EXPECT_EQ(s.rainCountdown, 65535); }},
      {"rain direction -1", 68, -1, [](const SStateGame& s) { EXPECT_EQ(s.rainDirection, -1); }},
      {"jail flag 0", 76, 0, [](const SStateGame& s) { EXPECT_EQ(s.jailFlag, 0); }},
  };
  for (const Loaded& c : loaded) {
    SCOPED_TRACE(c.what);
    Bytes bytes = good;
    PatchExploration(bytes, c.at, c.value);
    WriteSlot(3, bytes);
    ASSERT_TRUE(game->saveManager.LoadFromSlot(3));
    c.check(*game->stateGame);
    EXPECT_EQ(game->stateGame->cellX, 19);
  }
}

TEST_F(SaveTest, AGameSurvivesASaveAndALoadByteForByte) {
  MakeState();
  // The notes of several maps come in the order of their table, which a load need not keep.
  game->mapNotes.clear();
  game->GetMapNotes("base_town")[12 * 10000 + 5] = SMapNote{5, 12, "the smith"};
  ASSERT_TRUE(game->saveManager.SaveToSlot(5));
  const Bytes first = ReadSlot(5);
  game->stateGame->cellX = 3;
  game->stateGame->gameMinutes = 7;
  game->stateGame->skyName.clear();
  ASSERT_TRUE(game->saveManager.LoadFromSlot(5));
  EXPECT_EQ(game->stateGame->cellX, 19);
  EXPECT_EQ(game->stateGame->gameMinutes, 1500u);
  EXPECT_EQ(game->stateGame->skyName, "bres_sky_dusk");
  EXPECT_EQ(game->stateGame->jailMapName, "base_town");
  ASSERT_TRUE(game->saveManager.SaveToSlot(5));
  const Bytes second = ReadSlot(5);
  EXPECT_EQ(WithFixedDates(second), WithFixedDates(first));
}

TEST_F(SaveTest, ResetEmptiesTheStateForANewGame) {
  MakeState();
  SStateGame& s = *game->stateGame;
  s.subX = 5;
  s.shakeX = 3;
  s.thunderFlash = s.farThunder = 1;
  s.rainChannel = 4;
  s.stepping = s.bumping = s.turning = s.shaking = true;
  s.footstepDelay = 9;
  s.playMode = 4;
  s.activeDialog = &s;
  s.QueueMessage("x", 0, nullptr);
  SMonster monster;
  s.townsfolk.push_back(std::make_unique<STownsperson>());
  s.townsfolk.back()->monster = &monster;
  auto turn = std::make_unique<SStateGame::SMonsterTurn>();
  turn->monster = &monster;
  s.activeMonsterList.push_back(std::move(turn));
  s.sectionMaps[3] = game->currentWorld->currentMap;
  s.Reset();
  EXPECT_EQ(s.facing, 0);
  EXPECT_EQ(s.cellX, 0);
  EXPECT_EQ(s.previousCellY, 0);
  EXPECT_EQ(s.subX, 0x8000);
  EXPECT_EQ(s.shakeX, 0);
  EXPECT_EQ(s.gameMinutes, 0u);
  EXPECT_EQ(s.cloudLevel, 0);
  EXPECT_TRUE(s.skyName.empty());
  EXPECT_EQ(s.rainStrength, 0);
  EXPECT_EQ(s.rainDirection, 0);
  EXPECT_EQ(s.rainChannel, -1);
  EXPECT_EQ(s.thunderFlash, 0);
  EXPECT_EQ(s.farThunder, 0);
  EXPECT_EQ(s.jailFlag, 0);
  EXPECT_TRUE(s.jailMapName.empty());
  EXPECT_EQ(s.playMode, 1);
  EXPECT_EQ(s.activeDialog, nullptr);
  EXPECT_EQ(s.map, nullptr);
  EXPECT_EQ(s.world, nullptr);
  EXPECT_EQ(s.sectionMaps[3], nullptr);
  EXPECT_FALSE(s.stepping || s.bumping || s.turning || s.shaking);
  EXPECT_EQ(s.footstepDelay, 0);
  EXPECT_TRUE(s.events.empty());
  EXPECT_TRUE(s.townsfolk.empty());
  EXPECT_TRUE(s.activeMonsterList.empty());
}

}  // namespace
}  // namespace OrvaneTest
