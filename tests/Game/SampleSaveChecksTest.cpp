// Saves of the sample game damaged where the checks of a load used to let them pass: each is refused
// before the running game changes, with one error-log line that names the save and what is wrong; a
// name that no world defines any more loads without what it named, with a line for each such name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Core/PdbFile.h"
#include "Core/PdbHeader.h"
#include "Core/SFileStore.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "Game/SSaveManager.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "States/SStateGame.h"
#include "support/SampleGameTest.h"

namespace {

using RefusalBytes = std::vector<uint8_t>;

class SampleSaveChecks : public OrvaneTest::SampleGameTest {
 protected:
  std::string Path(const std::string& name) { return game().fileStore->GetPath(name); }
  RefusalBytes Read(const std::string& name) {
    std::ifstream in(Path(name), std::ios::binary);
    return RefusalBytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void Write(const std::string& name, const RefusalBytes& bytes) {
    std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::string Log() {
    std::ifstream in(driver->SavedGamesFolder() + "/Orvane/logs/errorlog.txt");
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The save record of a map's state: the worlds' records follow each other from 3010, each world's
  // own record and then one for each of its maps.
  uint16_t StateRecordOf(const char* mapName) {
    uint32_t record = SSaveManager::kFirstWorldRecord;
    for (const auto& world : game().worldList.worlds) {
      const std::string id(world->id, 4);
      if (id == "bres" || id == "bmus" || id == "bsnd") continue;
      for (size_t i = 0; i < world->maps.size(); ++i)
        if (world->maps[i]->name == mapName) return uint16_t(record + 1 + i);
      record += uint32_t(world->maps.size()) + 1;
    }
    ADD_FAILURE() << "no map " << mapName;
    return 0;
  }
  size_t EntriesOf(const char* mapName) { return game().worldList.FindMap(mapName)->entries.size(); }

  std::string Fingerprint() {
    SGame& g = game();
    return g.player.name + "|" + std::to_string(g.player.inventory.Count()) + "|" +
           std::to_string(g.stateGame->gameMinutes) + "|" + std::to_string(g.stateGame->cellX) + "," +
           std::to_string(g.stateGame->cellY) + "|" + g.currentWorld->currentMap->name + "|" +
           std::to_string(g.worldList.worlds.size());
  }

  // Continues the save over the running game: refused, the game as it was, one line naming the cause.
  void ExpectRefused(const RefusalBytes& bytes, const std::string& cause) {
    SGame& g = game();
    Write("Save0.save", bytes);
    std::filesystem::remove(Path(SSaveManager::kQuickSaveName));
    std::filesystem::remove(driver->SavedGamesFolder() + "/Orvane/logs/errorlog.txt");
    const std::string before = Fingerprint();
    EXPECT_FALSE(g.saveManager.LoadSave(g.saveManager.ChooseContinueSave()));
    EXPECT_EQ(g.saveManager.lastRefusal, SSaveManager::LoadRefusal::kDamaged);
    EXPECT_EQ(Fingerprint(), before);
    EXPECT_EQ(Log(), "The save \"" + Path("Save0.save") + "\" was not loaded: " + cause + ".\n");
  }

  // Saves the running game after a change, then takes the change back: the save holds one damaged
  // value, the running game none.
  RefusalBytes SavedWith(const std::function<void()>& change, const std::function<void()>& undo) {
    change();
    EXPECT_TRUE(game().saveManager.WriteSave("damaged.save"));
    undo();
    return Read("damaged.save");
  }
};

// The record-table entry of a record id in a container's bytes.
size_t TableEntryOf(const RefusalBytes& bytes, uint16_t id) {
  SFileStore store(nullptr, "/nonexistent");
  PdbFile file(nullptr, &store);
  EXPECT_TRUE(file.TryOpenBytes("save", bytes, nullptr));
  const auto& table = file.GetRecordTable();
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].id == id) return PdbHeader::kSize + 8 * i;
  ADD_FAILURE() << "no record " << id;
  return 0;
}

// A townsperson of the village square whose goods pile the save does not hold: the tile loader
// stopped the program at the first frame after the load had emptied the running game.
TEST_F(SampleSaveChecks, ATownspersonWithoutItsGoodsPile) {
  SStateGame& s = StartExploring();
  (void)s;
  SDungeonMap* square = game().worldList.FindMap("base_s0804");
  ASSERT_NE(square, nullptr);
  ASSERT_NE(square->lastVisit, 0u) << "the new game starts on the square";
  SMonster* merchant = square->FindMonsterById(42);
  ASSERT_NE(merchant, nullptr);
  ASSERT_EQ(merchant->pileId, 42);
  ASSERT_EQ(square->FindItemPileById(43), nullptr);
  const RefusalBytes bytes = SavedWith([&] { merchant->pileId = 43; }, [&] { merchant->pileId = 42; });
  ExpectRefused(
      bytes, "its record " + std::to_string(StateRecordOf("base_s0804")) +
                 " is damaged: the state of map \"base_s0804\" has townsperson 42 without its goods pile 43");
}

// Two map states whose ids are swapped in the file's record table: each map would take the other's
// entries and explored cells. The state with more entries than its new map has is refused, within the
// base world and across worlds.
TEST_F(SampleSaveChecks, MapStatesSwappedInTheRecordTable) {
  StartExploring();
  ASSERT_TRUE(game().saveManager.WriteSave("good.save"));
  const RefusalBytes good = Read("good.save");
  // Maps with more entries first: the smaller one, handed the larger one's state, refuses it.
  const std::pair<const char*, const char*> pairs[] = {{"base_s0805", "base_s0904"},
                                                       {"base_vault", "isle_cove"}};
  for (const auto& [larger, smaller] : pairs) {
    SCOPED_TRACE(smaller);
    ASSERT_GT(EntriesOf(larger), EntriesOf(smaller));
    RefusalBytes bytes = good;
    const size_t first = TableEntryOf(bytes, StateRecordOf(larger));
    const size_t second = TableEntryOf(bytes, StateRecordOf(smaller));
    std::swap(bytes[first + 6], bytes[second + 6]);
    std::swap(bytes[first + 7], bytes[second + 7]);
    ExpectRefused(bytes, "its record " + std::to_string(StateRecordOf(smaller)) +
                             " is damaged: the state of map \"" + smaller + "\" has " +
                             std::to_string(EntriesOf(larger)) + " entries; the map has " +
                             std::to_string(EntriesOf(smaller)));
  }
}

// The separator after the first item-type name of the dictionaries damaged: every later name slides
// by one, so each carried item takes the type of the next. Worn items then sit where they cannot go.
TEST_F(SampleSaveChecks, ADictionaryWhoseNamesSlidByOne) {
  StartExploring();
  // The new character wears leather in slot 4, a sword, a shield and boots; it carries books, potions,
  // food, a spell book, a gem and hammers.
  const SPlayer& player = game().player;
  ASSERT_STREQ(player.equipment[4]->type->name.name, "base_mail_frayedleather");
  ASSERT_STREQ(player.equipment[6]->type->name.name, "base_shield_woodenround");
  ASSERT_TRUE(game().saveManager.WriteSave("good.save"));
  RefusalBytes bytes = Read("good.save");
  SFileStore store(nullptr, "/nonexistent");
  PdbFile file(nullptr, &store);
  ASSERT_TRUE(file.TryOpenBytes("save", bytes, nullptr));
  size_t at = 0;
  for (const auto& entry : file.GetRecordTable())
    if (entry.id == SSaveManager::kDictionaryRecord) at = entry.offset;
  // The tag, the count, the empty name of index 0, then the first name's characters up to its NUL.
  at += 4;
  ASSERT_EQ(bytes[at], 0) << "the empty name";
  ++at;
  while (bytes[at] != 0) ++at;
  bytes[at] = 'x';
  ExpectRefused(bytes,
                "its record 3003 is damaged: the item \"base_shield_woodenround\" is worn in slot 4, where "
                "it cannot go");
}

// A skill with more raises left than a level-up ever leaves (the high byte of a zero damaged).
TEST_F(SampleSaveChecks, RaisesLeftPastTheCap) {
  StartExploring();
  SPlayer& player = game().player;
  const RefusalBytes bytes =
      SavedWith([&] { player.skillRaisesLeft[3] = 65280; }, [&] { player.skillRaisesLeft[3] = 0; });
  ExpectRefused(bytes, "its record 3003 is damaged: 65280 raises are left for skill 3");
}

// One letter of an item type's name and of a script global's name damaged: the items of that type and
// the global's value are left out, and the error log says so once for each name.
TEST_F(SampleSaveChecks, NamesNoWorldDefinesAreDroppedWithALineEach) {
  StartExploring();
  SGame& g = game();
  ASSERT_EQ(g.player.inventory.CountType(g.FindItemType("base_bread")), 4);
  const int carried = g.player.inventory.Count();
  ASSERT_TRUE(g.saveManager.WriteSave("good.save"));
  RefusalBytes bytes = Read("good.save");
  auto rename = [&](const std::string& from, const std::string& to) {
    auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    ASSERT_NE(at, bytes.end()) << from;
    std::copy(to.begin(), to.end(), at);
  };
  rename(std::string("base_bread") + '\0', std::string("base_brexd") + '\0');
  rename(std::string("base_started") + '\0', std::string("base_startxd") + '\0');
  Write("Save0.save", bytes);
  std::filesystem::remove(driver->SavedGamesFolder() + "/Orvane/logs/errorlog.txt");
  ASSERT_TRUE(g.saveManager.LoadSave("Save0.save"));
  EXPECT_EQ(g.player.inventory.CountType(g.FindItemType("base_bread")), 0);
  EXPECT_EQ(g.player.inventory.Count(), carried - 4);
  const std::string save = "The save \"" + Path("Save0.save") + "\" was loaded without ";
  EXPECT_EQ(Log(), save + "the script global \"base_startxd\", which no loaded world defines.\n" + save +
                       "the item type \"base_brexd\", which no loaded world defines.\n");
}

}  // namespace
