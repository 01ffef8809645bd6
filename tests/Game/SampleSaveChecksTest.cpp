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
#include <map>
#include <string>
#include <vector>

#include "Controls/SButtonCtrl.h"
#include "Core/PdbFile.h"
#include "Core/PdbHeader.h"
#include "Core/PdbRecord.h"
#include "Core/SArchive.h"
#include "Core/SFileStore.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEntryIdentity.h"
#include "Game/SGame.h"
#include "Game/SMapNote.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "Game/SSaveManager.h"
#include "Objects/SEnchantment.h"
#include "Objects/SEnchantmentList.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"
#include "Objects/SMonsterType.h"
#include "Objects/SSpell.h"
#include "States/SStateGame.h"
#include "States/SStateMain.h"
#include "common/PlayScript.h"
#include "support/SampleGameTest.h"
#include "support/SaveContents.h"
#include "support/WorldFixtures.h"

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

  // Plays script lines into the running game.
  void Play(const std::string& text) {
    OrvaneTools::PlayScript script;
    std::string error;
    ASSERT_TRUE(script.Parse(text, "inline", &error)) << error;
    ASSERT_TRUE(driver->Run(script, &error)) << error;
  }

  // A new character who studied healing, protection and mind magic, and so knows the first spell of
  // each, visits the scarecrow of the warden's yard and then fights the wolf of the den below the
  // village until the wolf is hurt.
  SStateGame& MageAfterAFight() {
    StartGame();
    Play("newgame Mira 2 8,9,11,1,2,5\nwait 30\n");
    SGame& g = game();
    SStateGame& s = *g.stateGame;
    g.preferences.fastMovementIsEnabled = false;
    g.preferences.inputQueuingIsEnabled = false;
    g.preferences.autosaveIsEnabled = false;
    Settle(s);
    GoTo("base_yewyard", 2, 3, 0);
    GoTo("base_d1", 19, 6, 0);
    Play("key Space\nwait 5\n");
    const auto wolf = [&] { return s.map->FindMonsterById(2); };
    for (int swing = 0; swing < 60 && wolf() != nullptr && wolf()->hitPoints == wolf()->MaxHitPoints();
         ++swing) {
      Play("key Left Shift\nwait 3\n");
      for (int i = 0; i < 100 && s.IsBusy(); ++i) driver->RunFramesUnseen(1);
    }
    EXPECT_NE(wolf(), nullptr) << "the wolf stands";
    if (wolf() != nullptr) EXPECT_LT(wolf()->hitPoints, wolf()->MaxHitPoints()) << "hurt";
    Settle(s);
    return s;
  }

  // Loads a save of the running game's own user folder and hands it to the exploration state, as the
  // menu's load does.
  bool Load(const std::string& name) {
    if (!game().saveManager.LoadSave(name)) return false;
    game().SwitchState(SGame::kStateGame);
    return true;
  }
  // Continues the bytes as the main menu does: they load without a line; saved again, the game loads and
  // saves what it saved.
  void ExpectContinuedSilently(const RefusalBytes& bytes) {
    SGame& g = game();
    Write("Save0.save", bytes);
    std::filesystem::remove(Path(SSaveManager::kQuickSaveName));
    std::filesystem::remove(driver->SavedGamesFolder() + "/Orvane/logs/errorlog.txt");
    ASSERT_TRUE(Load(g.saveManager.ChooseContinueSave()));
    driver->RunFramesUnseen(3);
    EXPECT_EQ(Log(), "");
    ASSERT_TRUE(g.saveManager.WriteSave("again.save"));
    ASSERT_TRUE(Load("again.save"));
    ASSERT_TRUE(g.saveManager.WriteSave("twice.save"));
    EXPECT_TRUE(OrvaneTest::SaveRecordsOf(Read("again.save")) ==
                OrvaneTest::SaveRecordsOf(Read("twice.save")));
  }

  // The running game as the writer saves it.
  RefusalBytes SavedNow() {
    EXPECT_TRUE(game().saveManager.WriteSave("good.save"));
    return Read("good.save");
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

// A townsperson of the village square whose goods pile the save does not hold (its type was of another
// kind in the world the save was made with): the tile loader stopped the program at the first frame
// after the load had emptied the running game. It is given new goods, with a line, and the game plays.
TEST_F(SampleSaveChecks, ATownspersonWithoutItsGoodsPile) {
  StartExploring();
  SGame& g = game();
  SDungeonMap* square = g.worldList.FindMap("base_s0804");
  ASSERT_NE(square, nullptr);
  ASSERT_NE(square->lastVisit, 0u) << "the new game starts on the square";
  SMonster* merchant = square->FindMonsterById(42);
  ASSERT_NE(merchant, nullptr);
  ASSERT_EQ(merchant->pileId, 42);
  ASSERT_EQ(square->FindItemPileById(43), nullptr);
  Write("Save0.save", SavedWith([&] { merchant->pileId = 43; }, [&] { merchant->pileId = 42; }));
  std::filesystem::remove(Path(SSaveManager::kQuickSaveName));
  std::filesystem::remove(driver->SavedGamesFolder() + "/Orvane/logs/errorlog.txt");
  ASSERT_TRUE(g.saveManager.LoadSave(g.saveManager.ChooseContinueSave()));
  EXPECT_EQ(Log(),
            "The save \"" + Path("Save0.save") +
                "\" was loaded, but monster 42 of the map \"base_s0804\", a base_villager, had no goods "
                "pile: it was given new goods.\n");
  g.SwitchState(SGame::kStateGame);
  driver->RunFramesUnseen(3);
  // The load opened the worlds again.
  square = g.worldList.FindMap("base_s0804");
  const SMonster* loaded = square->FindMonsterById(42);
  ASSERT_NE(loaded, nullptr);
  const SItemList* goods = square->FindItemPileById(loaded->pileId);
  ASSERT_NE(goods, nullptr);
  EXPECT_TRUE(goods->flags & SItemList::kFlagLootGenerated)
      << "the tile's load filled it from the type's goods";
}

// The save with record 3008 changed: the identities of the map states' entries and what it keeps of their
// placings.
RefusalBytes WithEntryRecord(
    const RefusalBytes& bytes,
    const std::function<void(SSaveManager::EntryIdentities&, SSaveManager::WorldPlacements&)>& edit) {
  OrvaneTest::SaveRecordList records = OrvaneTest::SaveRecordsInOrder(bytes);
  for (auto& [id, record] : records) {
    if (id != SSaveManager::kEntryIdentitiesRecord) continue;
    PdbRecord read = OrvaneTest::RecordOf(record);
    SArchive archive(nullptr);
    archive.SetChecking(true);
    archive.AttachRecord(read);
    SSaveManager::EntryIdentities identities;
    SSaveManager::WorldPlacements placements;
    SSaveManager::SerializeEntryIdentities(archive, identities, &placements);
    EXPECT_FALSE(archive.HasFailed()) << archive.GetFailure();
    edit(identities, placements);
    record = OrvaneTest::Written(
        [&](SArchive& a) { SSaveManager::SerializeEntryIdentities(a, identities, &placements); });
  }
  return OrvaneTest::SaveLaidOut(bytes, records);
}

RefusalBytes WithPlacings(const RefusalBytes& bytes,
                          const std::function<void(SSaveManager::WorldPlacements&)>& edit) {
  return WithEntryRecord(bytes, [&](auto&, SSaveManager::WorldPlacements& placements) { edit(placements); });
}

// A save as the game wrote it before it kept which monsters and piles each map holds as its world placed
// them: record 3008 ends with what the world placed.
RefusalBytes WithoutHeldAsPlaced(const RefusalBytes& bytes) {
  return WithPlacings(bytes, [](SSaveManager::WorldPlacements& placements) {
    for (auto& [list, placement] : placements) placement = {placement.monsters, placement.piles};
  });
}

// A townsperson of the square saved, before the game kept which monsters a map holds as its world placed
// them, under a number the world does not place and that play never gave out (past the map's saved
// count): a later world may have taken such a monster out of the map, so it loads as saved, with a line
// that names it as the map's text does. One play made itself, numbered from the count, loads without one.
TEST_F(SampleSaveChecks, AMonsterTheWorldDoesNotPlace) {
  StartExploring();
  SGame& g = game();
  SDungeonMap* square = g.worldList.FindMap("base_s0804");
  ASSERT_NE(square, nullptr);
  SMonster* villager = square->FindMonsterById(41);
  ASSERT_NE(villager, nullptr);
  ASSERT_EQ(square->FindMonsterById(112), nullptr);
  const int count = square->nextMonsterId;
  ASSERT_LT(count, 112);
  const RefusalBytes renumbered = SavedWith([&] { villager->id = 112; }, [&] { villager->id = 41; });
  const SMonster* spawned = square->SpawnMonster(g.monsterTypes.FindType("base_rat"), 3, 3);
  ASSERT_NE(spawned, nullptr);
  ASSERT_LT(spawned->id, square->nextMonsterId);
  ASSERT_NO_FATAL_FAILURE(ExpectContinuedSilently(SavedNow()));

  Write("Save0.save", WithoutHeldAsPlaced(renumbered));
  std::filesystem::remove(Path(SSaveManager::kQuickSaveName));
  std::filesystem::remove(driver->SavedGamesFolder() + "/Orvane/logs/errorlog.txt");
  ASSERT_TRUE(Load(g.saveManager.ChooseContinueSave()));
  EXPECT_EQ(Log(), "The save \"" + Path("Save0.save") +
                       "\" was loaded, but monster 112 of the map \"base_s0804\", a base_villager, is none "
                       "the world places now: it was kept as saved.\n");
  square = g.worldList.FindMap("base_s0804");
  EXPECT_NE(square->FindMonsterById(112), nullptr);
  EXPECT_EQ(square->FindMonsterById(41), nullptr);
}

// Two map states whose ids are swapped in the file's record table: each map would take the other's
// entries and explored cells, as a world's later version with other entries could give too. The writer
// puts a world's records into the file in their order, so the table is refused, within the base world
// and across worlds.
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
    ExpectRefused(bytes,
                  "its record " + std::to_string(std::min(StateRecordOf(larger), StateRecordOf(smaller))) +
                      " is damaged: the file's record table puts it out of its place among its world's "
                      "records");
  }
}

// The separator after the first item-type name of the dictionaries damaged: every later name slides
// by one, so each carried item would take the type of the next, and the last name is the empty one
// the writer gives only index 0.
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
                "its record 3006 is damaged: the item-type dictionary holds the empty name at index 13");
}

// A skill with more raises left than a level-up ever leaves (the high byte of a zero damaged).
TEST_F(SampleSaveChecks, RaisesLeftPastTheCap) {
  StartExploring();
  SPlayer& player = game().player;
  const RefusalBytes bytes =
      SavedWith([&] { player.skillRaisesLeft[3] = 65280; }, [&] { player.skillRaisesLeft[3] = 0; });
  ExpectRefused(bytes, "its record 3003 is damaged: 65280 raises are left for skill 3");
}

// Values the game's writer never gives, each saved from the running game of a new character and
// taken back there: a party beyond any surface (tiles 00 to 99 and the widest border round them) or
// placed after the clock, a map visited after the clock (it would never restock).
TEST_F(SampleSaveChecks, ValuesTheWriterNeverGives) {
  SStateGame& s = StartExploring();
  SGame& g = game();
  const uint32_t clock = s.gameMinutes;
  SDungeonWorld* base = g.worldList.FindWorld("base");
  SDungeonMap* square = g.worldList.FindMap("base_s0804");
  ASSERT_NE(square, nullptr);
  ASSERT_EQ(base->surfaceWidth, 9);
  ASSERT_EQ(base->surfaceHeight, 9);
  const std::string baseRecord = std::to_string(SSaveManager::kFirstWorldRecord);
  const std::string squareRecord = std::to_string(StateRecordOf("base_s0804"));
  struct Case {
    const char* name;
    std::function<void()> change, undo;
    std::string cause;
  };
  const int32_t x = base->partyX, y = base->partyY, time = base->partyTime;
  const uint32_t visit = square->lastVisit;
  const Case cases[] = {
      {"a party far east of the surface", [&] { base->partyX = 0x400000A3; }, [&] { base->partyX = x; },
       "its record " + baseRecord + " is damaged: the party stands at (1073741987, " + std::to_string(y) +
           "), beyond any surface of tiles 00 to 99"},
      // The window round a tile 00 reaches 21 cells beyond it, no further.
      {"a party north of any surface", [&] { base->partyY = -43; }, [&] { base->partyY = y; },
       "its record " + baseRecord + " is damaged: the party stands at (" + std::to_string(x) +
           ", -43), beyond any surface of tiles 00 to 99"},
      {"a party placed after the clock", [&] { base->partyTime = int32_t(clock + 1); },
       [&] { base->partyTime = time; },
       "its record " + baseRecord + " is damaged: the party was placed at minute " +
           std::to_string(clock + 1) + ", after the save's clock at " + std::to_string(clock)},
      {"a map visited after the clock", [&] { square->lastVisit = clock + 10080; },
       [&] { square->lastVisit = visit; },
       "its record " + squareRecord + " is damaged: the state of map \"base_s0804\" was visited at minute " +
           std::to_string(clock + 10080) + ", after the save's clock at " + std::to_string(clock)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRefused(SavedWith(c.change, c.undo), c.cause);
  }
}

// Where a record lies in a container's bytes.
struct RefusalPlace {
  uint32_t offset = 0, size = 0;
};
RefusalPlace RecordPlaceOf(const RefusalBytes& bytes, uint16_t id) {
  SFileStore store(nullptr, "/nonexistent");
  PdbFile file(nullptr, &store);
  EXPECT_TRUE(file.TryOpenBytes("save", bytes, nullptr));
  for (const auto& entry : file.GetRecordTable())
    if (entry.id == id) return {entry.offset, entry.size};
  ADD_FAILURE() << "no record " << id;
  return {};
}

// The offset of each of the three counts of the name dictionaries' record: the tag, then each count
// (aligned to 2) with its names.
std::vector<uint32_t> DictionaryCountsOf(const RefusalBytes& bytes) {
  const RefusalPlace place = RecordPlaceOf(bytes, SSaveManager::kDictionaryRecord);
  std::vector<uint32_t> counts;
  uint32_t at = 1;
  for (int i = 0; i < 3; ++i) {
    at += at % 2;
    counts.push_back(place.offset + at);
    const uint16_t count = uint16_t(bytes[place.offset + at] | bytes[place.offset + at + 1] << 8);
    at += 2;
    for (uint16_t name = 0; name < count; ++name)
      while (bytes[place.offset + at++] != 0) {
      }
  }
  return counts;
}

// Names the writer gives no record (the empty name of index 0, for the worn boots and for the elder),
// name records whose bytes do not end where the writer ends them, and containers cut short: each
// refusal names its record, and a raw byte of the save is escaped. A global's name cut short by a zero
// byte reads as a global renamed since, and loads without it.
TEST_F(SampleSaveChecks, NamesAndRecordsTheWriterNeverLeaves) {
  StartExploring();
  SGame& g = game();
  SPlayer& player = g.player;
  SItemEntry* boots = player.equipment[11];
  ASSERT_NE(boots, nullptr);
  ASSERT_STREQ(boots->type->name.name, "base_boots_fur");
  SMonster* elder = g.worldList.FindMap("base_s0804")->FindMonsterById(40);
  ASSERT_NE(elder, nullptr);
  ASSERT_STREQ(elder->type->name.name, "base_elder");
  const SItemType* bootsType = boots->type;
  const SMonsterType* elderType = elder->type;
  // A type of no name: the writer saves it under the empty name of index 0.
  SItemType nameless;
  nameless.itemClass = bootsType->itemClass;
  nameless.subclass = bootsType->subclass;
  ExpectRefused(SavedWith([&] { boots->type = &nameless; }, [&] { boots->type = bootsType; }),
                "its record 3003 is damaged: the name index 0 stands for no name");
  ExpectRefused(SavedWith([&] { elder->type = nullptr; }, [&] { elder->type = elderType; }),
                "its record " + std::to_string(StateRecordOf("base_s0804")) +
                    " is damaged: the name index 0 stands for no name");

  ASSERT_TRUE(g.saveManager.WriteSave("good.save"));
  const RefusalBytes good = Read("good.save");
  const std::vector<uint32_t> counts = DictionaryCountsOf(good);
  ASSERT_EQ(good[counts[2]], 2) << "the empty name and the healing spell";
  {
    // One spell name fewer: the healing spell's name is left over, with the container's padding.
    RefusalBytes bytes = good;
    bytes[counts[2]] = 1;
    ExpectRefused(bytes, "its record 3006 is damaged: 28 bytes follow the spell dictionary");
  }
  {
    // The separator after the elder's name: the villager's name joins it, every later name slides by
    // one, and the spells' list begins with the healing spell's name cut.
    RefusalBytes bytes = good;
    const std::string elderName = std::string("base_elder") + '\0';
    auto at =
        std::search(bytes.begin() + counts[1], bytes.begin() + counts[2], elderName.begin(), elderName.end());
    ASSERT_NE(at, bytes.begin() + counts[2]);
    at[elderName.size() - 1] = 'x';
    ExpectRefused(
        bytes,
        "its record 3006 is damaged: the spell dictionary holds \"ase_spellcurelightwounds\" at index 0, "
        "not the empty name");
  }
  {
    // The script globals' count one lower: the last global's bytes are left over.
    RefusalBytes bytes = good;
    const RefusalPlace globals = RecordPlaceOf(bytes, SSaveManager::kGlobalsRecord);
    --bytes[globals.offset + 2];
    ExpectRefused(bytes, "its record 3002 is damaged: 28 bytes follow the last global's value");
  }
  {
    // The last letter of the first global zeroed.
    RefusalBytes bytes = good;
    const RefusalPlace globals = RecordPlaceOf(bytes, SSaveManager::kGlobalsRecord);
    const std::string started = std::string("base_started") + '\0';
    auto at = std::search(bytes.begin() + globals.offset, bytes.begin() + globals.offset + globals.size,
                          started.begin(), started.end());
    ASSERT_NE(at, bytes.begin() + globals.offset + globals.size);
    at[started.size() - 2] = 0;
    // As a save of a world that has renamed the global since: it loads, and the line says what went.
    Write("Save0.save", bytes);
    std::filesystem::remove(Path(SSaveManager::kQuickSaveName));
    std::filesystem::remove(driver->SavedGamesFolder() + "/Orvane/logs/errorlog.txt");
    EXPECT_TRUE(g.saveManager.LoadSave(g.saveManager.ChooseContinueSave()));
    EXPECT_EQ(Log(), "The save \"" + Path("Save0.save") +
                         "\" was loaded without the script global \"base_starte\", which no loaded world "
                         "defines.\n");
  }
  {
    // A raw byte in the portrait's name is written escaped: as a save of a world that has taken the
    // picture away since, it loads with the race's portrait, and the line says so.
    RefusalBytes bytes = good;
    const std::string portrait = player.portrait;
    ASSERT_EQ(portrait, "bres_head00_raceetherim");
    auto at = std::search(bytes.begin(), bytes.end(), portrait.begin(), portrait.end());
    ASSERT_NE(at, bytes.end());
    at[5] = char(0xFF);
    Write("Save0.save", bytes);
    std::filesystem::remove(Path(SSaveManager::kQuickSaveName));
    std::filesystem::remove(driver->SavedGamesFolder() + "/Orvane/logs/errorlog.txt");
    EXPECT_TRUE(g.saveManager.LoadSave(g.saveManager.ChooseContinueSave()));
    EXPECT_EQ(Log(),
              "The save \"" + Path("Save0.save") +
                  "\" was loaded, but the portrait \"bres_\\xFFead00_raceetherim\" is no picture of the "
                  "loaded worlds and becomes \"bres_head00_raceetherim\".\n");
    EXPECT_EQ(player.portrait, portrait);
  }
  // The file cut short, in its record table and after it: the container names what it misses. The
  // dictionaries are the last record.
  const RefusalPlace dictionaries = RecordPlaceOf(good, SSaveManager::kDictionaryRecord);
  const size_t records = (TableEntryOf(good, SSaveManager::kDictionaryRecord) - PdbHeader::kSize) / 8 + 1;
  ExpectRefused(RefusalBytes(good.begin(), good.begin() + 100),
                "the file is not a save: the table of " + std::to_string(records) + " records ends at " +
                    std::to_string(PdbHeader::kSize + 8 * records) + ", past the end of its 100 bytes");
  ExpectRefused(RefusalBytes(good.begin(), good.begin() + dictionaries.offset - 1),
                "the file is not a save: record " + std::to_string(records - 1) +
                    " (id 3006) starts at offset " + std::to_string(dictionaries.offset) +
                    ", past the end of its " + std::to_string(dictionaries.offset - 1) + " bytes");
  // The header's tags.
  RefusalBytes bytes = good;
  bytes[RecordPlaceOf(good, SSaveManager::kHeaderRecord).offset + 2] = 0xFE;
  ExpectRefused(bytes, "its record 3000 is damaged: its header is not one of a save");
}

// The dictionary index of each spell name a save holds.
std::map<std::string, uint16_t> SpellIndexesOf(const RefusalBytes& bytes) {
  uint32_t at = DictionaryCountsOf(bytes)[2];
  const uint16_t count = uint16_t(bytes[at] | bytes[at + 1] << 8);
  at += 2;
  std::map<std::string, uint16_t> indexes;
  for (uint16_t i = 0; i < count; ++i) {
    std::string name;
    while (bytes[at] != 0) name += char(bytes[at++]);
    ++at;
    indexes[name] = i;
  }
  return indexes;
}

// A character of three schools of magic, saved after a fight that left the wolf of the den hurt: the
// save loads without a line and saves again as it was. Its damage: the protection spell's index made the
// mind spell's, so that the mind page would list the curse twice and the protection page nothing. The
// writer saves each known spell once, and no later world makes two names one spell: refused.
TEST_F(SampleSaveChecks, ASpellKnownTwice) {
  MageAfterAFight();
  SGame& g = game();
  const SPlayer& player = g.player;
  ASSERT_EQ(player.spellsBySchool[1].size(), 1u);
  ASSERT_STREQ(player.spellsBySchool[1][0]->name.name, "base_spellcurelightwounds");
  ASSERT_EQ(player.spellsBySchool[2].size(), 1u);
  ASSERT_STREQ(player.spellsBySchool[2][0]->name.name, "base_spellstoneskin");
  ASSERT_EQ(player.spellsBySchool[4].size(), 1u);
  ASSERT_STREQ(player.spellsBySchool[4][0]->name.name, "base_spellcurse");
  ASSERT_TRUE(g.saveManager.WriteSave("good.save"));
  const RefusalBytes good = Read("good.save");
  ASSERT_NO_FATAL_FAILURE(ExpectContinuedSilently(good));

  // The lists of schools 1 to 7 in the player record: each count, then its spells' indexes.
  std::map<std::string, uint16_t> indexes = SpellIndexesOf(good);
  RefusalBytes lists;
  auto u16 = [&](uint16_t value) {
    lists.push_back(uint8_t(value));
    lists.push_back(uint8_t(value >> 8));
  };
  const std::vector<std::string> known[] = {
      {"base_spellcurelightwounds"}, {"base_spellstoneskin"}, {}, {"base_spellcurse"}, {}, {}, {}};
  size_t stoneskinAt = 0;
  for (const auto& school : known) {
    u16(uint16_t(school.size()));
    for (const std::string& name : school) {
      ASSERT_EQ(indexes.count(name), 1u) << name;
      if (name == "base_spellstoneskin") stoneskinAt = lists.size();
      u16(indexes[name]);
    }
  }
  const RefusalPlace record = RecordPlaceOf(good, SSaveManager::kPlayerRecord);
  const auto begin = good.begin() + record.offset, end = begin + record.size;
  const auto found = std::search(begin, end, lists.begin(), lists.end());
  ASSERT_NE(found, end);
  ASSERT_EQ(std::search(found + 1, end, lists.begin(), lists.end()), end) << "the lists are found once";
  RefusalBytes bytes = good;
  const size_t at = size_t(found - good.begin()) + stoneskinAt;
  bytes[at] = uint8_t(indexes["base_spellcurse"]);
  bytes[at + 1] = uint8_t(indexes["base_spellcurse"] >> 8);
  ExpectRefused(bytes,
                "its record 3003 is damaged: the spell \"base_spellcurse\" is known twice, the second time "
                "under school 4");
}

// The hit points of monsters saved after a fight, damaged. A spell may leave them below 0, and only a
// program of the monster's entry, which handles its death, keeps it standing then: the scarecrow's does,
// so its hit points load as saved; a monster without an entry never has them, so the save is refused; a
// monster whose entry runs no program (a world's later version may have taken it away) stands at 0, with
// a line. Above its type's maximum, which a later world may have lowered, it is brought down to it,
// with a line. 0, which the writer leaves out and a type without hit points gives, loads as saved.
TEST_F(SampleSaveChecks, MonsterHitPointsOutsideWhatTheWorldGives) {
  MageAfterAFight();
  SGame& g = game();
  ASSERT_TRUE(g.saveManager.WriteSave("good.save"));
  ASSERT_NO_FATAL_FAILURE(ExpectContinuedSilently(Read("good.save")));
  ASSERT_TRUE(Load("good.save"));
  auto monster = [&](const char* mapName, uint8_t id) {
    SDungeonMap* map = g.worldList.FindMap(mapName);
    return map != nullptr ? map->FindMonsterById(id) : nullptr;
  };
  const SMonster* wolf = monster("base_d1", 2);
  ASSERT_NE(wolf, nullptr);
  ASSERT_STREQ(wolf->type->name.name, "base_wolf");
  ASSERT_EQ(wolf->MaxHitPoints(), 20);
  ASSERT_GT(wolf->hitPoints, 0);
  ASSERT_LT(wolf->hitPoints, 20) << "hurt in the fight";
  ASSERT_NE(monster("base_yewyard", 1), nullptr) << "the scarecrow";
  ASSERT_NE(monster("base_s0804", 41), nullptr) << "a villager";
  ASSERT_NE(monster("base_s0804", 40), nullptr) << "the elder";
  const std::string loaded = "The save \"" + Path("Save0.save") + "\" was loaded, but ";
  struct Case {
    const char* mapName;
    uint8_t id;
    int16_t saved;
    int16_t loaded;
    std::string line;  // empty: none
  };
  const Case cases[] = {
      {"base_yewyard", 1, -5, -5, ""},
      {"base_d1", 2, -5, 0,
       loaded + "monster 2 of the map \"base_d1\", a base_wolf, had -5 hit points, which only a program of "
                "its entry keeps, and its entry runs none: it has 0.\n"},
      {"base_d1", 2, 30, 20,
       loaded + "monster 2 of the map \"base_d1\", a base_wolf, had 30 hit points, more than its type's 20: "
                "it has 20.\n"},
      {"base_s0804", 40, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mapName) + " " + std::to_string(c.saved));
    ASSERT_TRUE(Load("good.save"));
    SMonster* target = monster(c.mapName, c.id);
    ASSERT_NE(target, nullptr);
    const int16_t was = target->hitPoints;
    Write("Save0.save", SavedWith([&] { target->hitPoints = c.saved; }, [&] { target->hitPoints = was; }));
    std::filesystem::remove(driver->SavedGamesFolder() + "/Orvane/logs/errorlog.txt");
    ASSERT_TRUE(Load(g.saveManager.ChooseContinueSave()));
    EXPECT_EQ(Log(), c.line);
    ASSERT_NE(monster(c.mapName, c.id), nullptr);
    EXPECT_EQ(monster(c.mapName, c.id)->hitPoints, c.loaded);
  }
  ASSERT_TRUE(Load("good.save"));
  SMonster* villager = monster("base_s0804", 41);
  ExpectRefused(
      SavedWith([&] { villager->hitPoints = -5; }, [&] { villager->hitPoints = 0; }),
      "its record " + std::to_string(StateRecordOf("base_s0804")) +
          " is damaged: the state of map \"base_s0804\" holds monster 41, which has no entry, at -5 hit "
          "points");
}

// One letter of an item type's name and of a script global's name damaged: the items of that type and
// the global's value are left out, and the error log says so once for each name, a raw byte escaped.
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
  rename(std::string("base_started") + '\0', std::string("base_start\xFF"
                                                         "d") +
                                                 '\0');
  Write("Save0.save", bytes);
  std::filesystem::remove(driver->SavedGamesFolder() + "/Orvane/logs/errorlog.txt");
  ASSERT_TRUE(g.saveManager.LoadSave("Save0.save"));
  EXPECT_EQ(g.player.inventory.CountType(g.FindItemType("base_bread")), 0);
  EXPECT_EQ(g.player.inventory.Count(), carried - 4);
  const std::string save = "The save \"" + Path("Save0.save") + "\" was loaded without ";
  EXPECT_EQ(Log(), save + "the script global \"base_start\\xFFd\", which no loaded world defines.\n" + save +
                       "the item type \"base_brexd\" (4 in the pack), which no loaded world defines.\n");
}

// An item type, a monster type and a spell renamed in the dictionaries of a mage's save after the fight in
// the den and a visit to the crypt: the line of each says how many things of the name went and from
// where, the potions of the den's chest and of the crypt's grave goods, the skeletons a script raised in
// the den and in the crypt, the spell the mage knew.
TEST_F(SampleSaveChecks, ANameNoWorldDefinesSaysHowManyWentAndFromWhere) {
  MageAfterAFight();
  SGame& g = game();
  // The crypt's grave goods hold two potions more.
  GoTo("base_yewcrypt", 4, 4, 0);
  ASSERT_EQ(g.player.inventory.CountType(g.FindItemType("base_phealstrong")), 0);
  const SMonsterType* skeleton = g.monsterTypes.FindType("base_skeleton");
  for (const auto& [map, cell] : {std::pair{"base_d1", std::pair{19, 6}}, {"base_yewcrypt", {4, 4}}})
    ASSERT_NE(g.worldList.FindMap(map)->SpawnMonster(skeleton, cell.first, cell.second), nullptr) << map;
  RefusalBytes bytes = SavedNow();
  const RefusalPlace names = RecordPlaceOf(bytes, SSaveManager::kDictionaryRecord);
  for (const auto& [from, to] :
       std::vector<std::pair<std::string, std::string>>{{"base_phealstrong", "base_phealstronx"},
                                                        {"base_skeleton", "base_skeletox"},
                                                        {"base_spellstoneskin", "base_spellstoneskix"}}) {
    const auto begin = bytes.begin() + names.offset, end = begin + names.size;
    const std::string name = from + '\0';
    const auto at = std::search(begin, end, name.begin(), name.end());
    ASSERT_NE(at, end) << from;
    std::copy(to.begin(), to.end(), at);
  }
  Write("Save0.save", bytes);
  std::filesystem::remove(Path(SSaveManager::kQuickSaveName));
  std::filesystem::remove(driver->SavedGamesFolder() + "/Orvane/logs/errorlog.txt");
  ASSERT_TRUE(Load(g.saveManager.ChooseContinueSave()));
  const std::string save = "The save \"" + Path("Save0.save") + "\" was loaded without ";
  EXPECT_EQ(Log(),
            save +
                "the item type \"base_phealstronx\" (2 in item pile 2 of the map \"base_d1\" and 2 in "
                "item pile 1 of the map \"base_yewcrypt\"), which no loaded world defines.\n" +
                save +
                "the monster type \"base_skeletox\" (1 on the map \"base_d1\" and 1 on the map "
                "\"base_yewcrypt\"), which no loaded world defines.\n" +
                save +
                "the spell \"base_spellstoneskix\" (1 among the spells known), which no loaded "
                "world defines.\n");
}

// Where each list of the entries' identities (record 3008) lies: its record id's offset in the file, and
// the offset of each identity's id in it.
struct IdentityListAt {
  uint16_t record = 0;
  uint32_t at = 0;
  std::vector<uint32_t> entries;
};
std::vector<IdentityListAt> IdentityListsOf(const RefusalBytes& bytes) {
  const RefusalPlace place = RecordPlaceOf(bytes, SSaveManager::kEntryIdentitiesRecord);
  auto u16 = [&](uint32_t at) {
    return uint16_t(bytes[place.offset + at] | bytes[place.offset + at + 1] << 8);
  };
  std::vector<IdentityListAt> lists;
  const uint16_t count = u16(2);
  uint32_t at = 4;
  for (uint16_t i = 0; i < count; ++i) {
    at += at % 2;
    IdentityListAt list{u16(at), place.offset + at, {}};
    const uint16_t entries = u16(at + 2);
    at += 4;
    for (uint16_t e = 0; e < entries; ++e) {
      list.entries.push_back(place.offset + at);
      ++at;
      while (bytes[place.offset + at++] != 0) {
      }
      at += 2;
    }
    lists.push_back(std::move(list));
  }
  return lists;
}

// Identities of the entries (record 3008) that the writer never gives: each refused before the running
// game changes, with one line naming the record and what does not fit the map states.
TEST_F(SampleSaveChecks, EntryIdentitiesTheWriterNeverGives) {
  StartExploring();
  SGame& g = game();
  ASSERT_TRUE(g.saveManager.WriteSave("good.save"));
  const RefusalBytes good = Read("good.save");
  const std::vector<IdentityListAt> lists = IdentityListsOf(good);
  ASSERT_FALSE(lists.empty());
  const uint16_t level = StateRecordOf("base_d1");
  const auto first =
      std::find_if(lists.begin(), lists.end(), [&](const auto& list) { return list.record == level; });
  ASSERT_NE(first, lists.end());
  ASSERT_EQ(first->entries.size(), EntriesOf("base_d1"));
  const IdentityListAt& last = lists.back();
  const RefusalPlace place = RecordPlaceOf(good, SSaveManager::kEntryIdentitiesRecord);
  std::string lastMap;
  for (const auto& world : g.worldList.worlds)
    for (const auto& map : world->maps)
      if (StateRecordOf(map->name.c_str()) == last.record) lastMap = map->name;
  struct Case {
    const char* name;
    std::function<void(RefusalBytes&)> damage;
    std::string cause;
  };
  const std::string level1 = std::to_string(level);
  const Case cases[] = {
      {"its tag", [&](RefusalBytes& b) { b[place.offset] = 'e'; },
       "its record 3008 is damaged: expected tag 'E' (0x45) at offset 0, found 'e' (0x65)"},
      {"an entry's id another than its state's", [&](RefusalBytes& b) { b[first->entries[0]] = 2; },
       "its record " + level1 +
           " is damaged: the state of map \"base_d1\" names entry 1 where record 3008 "
           "names entry 2"},
      {"an entry's cell past every map",
       [&](RefusalBytes& b) {
         uint32_t at = first->entries[0] + 1;
         while (b[at] != 0) ++at;
         b[at + 1] = 40;
       },
       "its record 3008 is damaged: entry 1 of record " + level1 + " stands at (40, 3), on no map"},
      {"a monster held as the world placed it on a map never visited",
       [&](RefusalBytes& b) {
         b = WithPlacings(b, [&](SSaveManager::WorldPlacements& placements) {
           SWorldPlacement& den = placements.at(level);
           ASSERT_FALSE(den.monsters.empty());
           den.ownMonsters = {den.monsters[0]};
         });
       },
       "its record " + level1 +
           " is damaged: the state of map \"base_d1\" lacks monster 1, which record 3008 "
           "holds as the world placed it"},
      {"the last list given to a record of no map's state",
       [&](RefusalBytes& b) {
         b[last.at] = 0xA0;
         b[last.at + 1] = 0x0F;
       },
       "its record " + std::to_string(last.record) +
           " is damaged: record 3008 names no entries for the state of "
           "map \"" +
           lastMap + "\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RefusalBytes bytes = good;
    c.damage(bytes);
    ExpectRefused(bytes, c.cause);
  }
}

// The player's lists and slots as play keeps them. A character who gained a second ability, caught two
// diseases, read a book and holds two daggers, a ring on each hand and a sword in the main hand of the
// second set, all through the game's own rules, continues silently. Its damages, each of which no game
// writes: an ability, a disease or a book listed twice, one entry worn in two places.
TEST_F(SampleSaveChecks, EachAbilityDiseaseBookAndWornEntryOnce) {
  StartExploring();
  SGame& g = game();
  SPlayer& player = g.player;
  ASSERT_EQ(player.abilities.size(), 1u);
  ASSERT_STREQ(player.abilities[0]->name.name, "base_ability_etherim");
  player.AddAbility("base_ability_derth", false);
  player.InfectDisease("base_fever");
  player.InfectDisease("base_boneache");
  player.AddReadItem("base_fencingmanual");
  SItemEntry* sword = player.equipment[5];
  ASSERT_NE(sword, nullptr);
  player.Unequip(player.equipment[6]);
  player.Unequip(sword);
  // The first of each pair in the right hand, the second in the left.
  for (const char* name : {"base_dagger", "base_ringofblades"}) {
    for (const bool offHand : {false, true}) {
      SItemEntry* entry = player.ReceiveItem(name, 1, false);
      ASSERT_NE(entry, nullptr) << name;
      player.Equip(entry, offHand, false);
    }
  }
  player.Equip(sword, false, true);
  ASSERT_EQ(player.abilities.size(), 2u);
  ASSERT_EQ(player.diseases.size(), 2u);
  for (int slot : {5, 6, 8, 9}) ASSERT_NE(player.equipment[slot], nullptr) << slot;
  ASSERT_NE(player.equipment[5], player.equipment[6]);
  ASSERT_EQ(player.equipment[5]->type, player.equipment[6]->type);
  ASSERT_EQ(player.equipment[8]->type, player.equipment[9]->type);
  ASSERT_EQ(player.equipmentSetB[5], sword);
  const RefusalBytes good = SavedNow();

  auto carried = [&](const SItemEntry* entry) {
    return std::to_string(player.inventory.entries.IndexOf(entry));
  };
  const std::string dagger = carried(player.equipment[5]), ring = carried(player.equipment[8]),
                    second = carried(sword);
  struct Case {
    const char* name;
    std::function<void()> change, undo;
    std::string cause;
  };
  SItemEntry* offHand = player.equipment[6];
  SItemEntry* leftRing = player.equipment[9];
  SItemEntry* mainHand = player.equipment[5];
  const Case cases[] = {
      {"an ability twice", [&] { player.abilities.push_back(player.abilities[0]); },
       [&] { player.abilities.pop_back(); }, "the ability \"base_ability_etherim\" is listed twice"},
      {"a disease twice", [&] { player.diseases.push_back(player.diseases[1]); },
       [&] { player.diseases.pop_back(); }, "the disease \"base_boneache\" is listed twice"},
      {"a book read twice", [&] { player.readItems.push_back("base_fencingmanual"); },
       [&] { player.readItems.pop_back(); }, "the read item \"base_fencingmanual\" is listed twice"},
      {"one dagger in both hands", [&] { player.equipment[6] = mainHand; },
       [&] { player.equipment[6] = offHand; }, "carried item " + dagger + " is worn in slot 5 and in slot 6"},
      {"one ring on both hands", [&] { player.equipment[9] = player.equipment[8]; },
       [&] { player.equipment[9] = leftRing; }, "carried item " + ring + " is worn in slot 8 and in slot 9"},
      {"the sword in the main hand of both sets", [&] { player.equipment[5] = sword; },
       [&] { player.equipment[5] = mainHand; },
       "carried item " + second + " is worn in slot 5 and in slot 5 of the second set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRefused(SavedWith(c.change, c.undo), "its record 3003 is damaged: " + c.cause);
  }
  ASSERT_NO_FATAL_FAILURE(ExpectContinuedSilently(good));
}

// The jail flag as play keeps it: set by a move to jail, which names the jail map whose exit the release
// leads to and starts the sentence on the clock. A free character's save with the flag set (no jail map,
// no start), and a prisoner's without the jail map or with a sentence begun after the clock, are
// refused; a prisoner's save continues silently. A jail map whose exit no loaded world has, as a later
// version of the worlds may give, loads with a line, and the release leaves the party where it stands.
TEST_F(SampleSaveChecks, TheJailFlagOnlyWithAJailMap) {
  SStateGame& s = StartExploring();
  ASSERT_EQ(s.jailFlag, 0);
  ExpectRefused(SavedWith([&] { s.jailFlag = 1; }, [&] { s.jailFlag = 0; }),
                "its record 3004 is damaged: the jail flag is set without a jail map");
  s.QueueMoveToJail("base_s0804");
  Settle(s);
  ASSERT_EQ(s.jailFlag, 1);
  ASSERT_EQ(s.jailMapName, "base_s0804_jail");
  ASSERT_EQ(s.map->name, "base_s0804_jail");
  const uint32_t clock = s.gameMinutes;
  ASSERT_EQ(uint32_t(s.jailStart), clock);
  ExpectRefused(SavedWith([&] { s.jailMapName.clear(); }, [&] { s.jailMapName = "base_s0804_jail"; }),
                "its record 3004 is damaged: the jail flag is set without a jail map");
  ExpectRefused(SavedWith([&] { s.jailStart = int32_t(clock + 1); }, [&] { s.jailStart = int32_t(clock); }),
                "its record 3004 is damaged: the jail sentence began at minute " + std::to_string(clock + 1) +
                    ", after the save's clock at " + std::to_string(clock));
  ASSERT_NO_FATAL_FAILURE(ExpectContinuedSilently(SavedNow()));

  SStateGame& loaded = *game().stateGame;
  Write("Save0.save", SavedWith([&] { loaded.jailMapName = "base_s0805_jail"; },
                                [&] { loaded.jailMapName = "base_s0804_jail"; }));
  std::filesystem::remove(Path(SSaveManager::kQuickSaveName));
  std::filesystem::remove(driver->SavedGamesFolder() + "/Orvane/logs/errorlog.txt");
  ASSERT_TRUE(Load(game().saveManager.ChooseContinueSave()));
  EXPECT_EQ(Log(),
            "The save \"" + Path("Save0.save") +
                "\" was loaded, but the party is in jail, and the jail map's exit "
                "\"base_s0805_jailexit\" is in no loaded world: the release will leave the party where "
                "it stands.\n");
  SStateGame& released = *game().stateGame;
  const int32_t x = released.GetMapX(), y = released.GetMapY();
  for (int minute = 0; minute < 10; ++minute) released.AdvanceMinute();
  Settle(released);
  EXPECT_EQ(released.jailFlag, 0);
  EXPECT_EQ(released.map->name, "base_s0804_jail");
  EXPECT_EQ(released.GetMapX(), x);
  EXPECT_EQ(released.GetMapY(), y);
}

// The world list (record 3001) laid out by hand: the count, the current world and map, the start
// location, then each world's id, title and first record, 32-bit values at multiples of four.
struct RulesWorldList {
  std::string currentWorld, currentMap;
  uint8_t start = 0;
  struct World {
    std::string id, title;
    uint32_t record;
  };
  std::vector<World> worlds;
};
RulesWorldList ReadRulesWorldList(const RefusalBytes& record) {
  size_t at = 0;
  auto u32 = [&] {
    at = (at + 3) / 4 * 4;
    const uint32_t value =
        uint32_t(record[at] | record[at + 1] << 8 | record[at + 2] << 16 | record[at + 3] << 24);
    at += 4;
    return value;
  };
  auto text = [&] {
    std::string value;
    while (record[at] != 0) value += char(record[at++]);
    ++at;
    return value;
  };
  RulesWorldList list;
  const uint32_t count = u32();
  list.currentWorld = text();
  list.currentMap = text();
  list.start = record[at++];
  for (uint32_t i = 0; i < count; ++i) {
    RulesWorldList::World world;
    world.id = text();
    world.title = text();
    world.record = u32();
    list.worlds.push_back(world);
  }
  return list;
}
// Bytes laid out as a record of the writer: 32-bit values at multiples of four from the record's start,
// texts with their zero byte.
struct RulesLayout {
  RefusalBytes bytes;
  void U32(uint32_t value) {
    while (bytes.size() % 4 != 0) bytes.push_back(0);
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
  }
  void Text(const std::string& value) {
    bytes.insert(bytes.end(), value.begin(), value.end());
    bytes.push_back(0);
  }
};
RefusalBytes LayRulesWorldList(const RulesWorldList& list) {
  RulesLayout laid;
  laid.U32(uint32_t(list.worlds.size()));
  laid.Text(list.currentWorld);
  laid.Text(list.currentMap);
  laid.bytes.push_back(list.start);
  for (const RulesWorldList::World& world : list.worlds) {
    laid.Text(world.id);
    laid.Text(world.title);
    laid.U32(world.record);
  }
  return laid.bytes;
}

// Each record once, and only the records the writer writes: the game's own 3000 to 3008, and for each
// world of the world list its own record and one for each of its maps. The reader would take the first
// of two records of an id, or pass a record no other names over, or hand one world's states to two.
TEST_F(SampleSaveChecks, EachRecordOnceAndOnlyTheRecordsTheWriterWrites) {
  StartExploring();
  const RefusalBytes good = SavedNow();
  const OrvaneTest::SaveRecordList records = OrvaneTest::SaveRecordsInOrder(good);
  ASSERT_TRUE(OrvaneTest::SaveLaidOut(good, records) == good) << "laid out again as the writer lays it";
  auto recordOf = [&](uint16_t id) {
    for (const auto& [held, bytes] : records)
      if (held == id) return bytes;
    ADD_FAILURE() << "no record " << id;
    return RefusalBytes{};
  };
  const RulesWorldList list = ReadRulesWorldList(recordOf(SSaveManager::kWorldListRecord));
  {
    // The record as the writer gave it runs on to the next record's start.
    const RefusalBytes laid = LayRulesWorldList(list), written = recordOf(SSaveManager::kWorldListRecord);
    ASSERT_LE(laid.size(), written.size());
    ASSERT_TRUE(std::equal(laid.begin(), laid.end(), written.begin()) &&
                std::all_of(written.begin() + std::ptrdiff_t(laid.size()), written.end(),
                            [](uint8_t b) { return b == 0; }))
        << "laid out by hand alike";
  }
  ASSERT_EQ(list.worlds.size(), 2u);
  ASSERT_EQ(list.worlds[0].id, "base");
  ASSERT_EQ(list.worlds[1].id, "isle");
  ASSERT_EQ(list.currentWorld, "base");
  const uint16_t level = StateRecordOf("base_d1");
  uint16_t last = 0;
  for (const auto& [id, bytes] : records) last = std::max(last, id);

  auto with = [&](const std::function<void(OrvaneTest::SaveRecordList&)> change) {
    OrvaneTest::SaveRecordList changed = records;
    change(changed);
    return OrvaneTest::SaveLaidOut(good, changed);
  };
  auto withList = [&](const std::function<void(RulesWorldList&)> change) {
    return with([&](OrvaneTest::SaveRecordList& changed) {
      RulesWorldList damaged = list;
      change(damaged);
      for (auto& [id, bytes] : changed)
        if (id == SSaveManager::kWorldListRecord) bytes = LayRulesWorldList(damaged);
    });
  };
  struct Case {
    const char* name;
    RefusalBytes bytes;
    std::string cause;
  };
  const Case cases[] = {
      {"the player record twice", with([&](auto& r) {
         r.emplace_back(SSaveManager::kPlayerRecord, recordOf(SSaveManager::kPlayerRecord));
       }),
       "its record 3003 is given twice"},
      {"a map state twice, the second first", with([&](auto& r) {
         r.insert(r.begin() + 2, {level, recordOf(level)});
       }),
       "its record " + std::to_string(level) + " is given twice"},
      {"a record between the game's and the worlds'",
       with([&](auto& r) { r.emplace_back(3009, recordOf(SSaveManager::kGlobalsRecord)); }),
       "its record table holds record 3009, which none of its records names"},
      {"a record after the last world's",
       with([&](auto& r) { r.emplace_back(uint16_t(last + 1), recordOf(last)); }),
       "its record table holds record " + std::to_string(last + 1) + ", which none of its records names"},
      {"a world listed twice", withList([&](RulesWorldList& l) { l.worlds.push_back(l.worlds[0]); }),
       "its record 3001 is damaged: it lists the world \"base\" twice"},
      {"the isle in the base world's records",
       withList([&](RulesWorldList& l) { l.worlds[1].record = l.worlds[0].record; }),
       "its record 3001 is damaged: the worlds \"base\" and \"isle\" both keep a state in record 3010"},
      {"a current world the list lacks", withList([&](RulesWorldList& l) { l.currentWorld = "zzzz"; }),
       "its record 3001 is damaged: its current world \"zzzz\" is none of its saved worlds"},
      // Each world would take the other's states, and every map state of both would go.
      {"the two worlds' records swapped",
       withList([&](RulesWorldList& l) { std::swap(l.worlds[0].record, l.worlds[1].record); }),
       "its record 3001 is damaged: the world \"base\" keeps its state in record 3027, where the writer puts "
       "it in record 3010"},
      {"the two worlds' ids swapped",
       withList([&](RulesWorldList& l) { std::swap(l.worlds[0].id, l.worlds[1].id); }),
       "its record 3001 is damaged: the world \"isle\" keeps its state in record 3010, which lists the map "
       "\"base_d1\" of the world \"base\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRefused(c.bytes, c.cause);
  }
  ASSERT_NO_FATAL_FAILURE(ExpectContinuedSilently(good));
}

// The map notes (record 3007) laid out by hand: tag, the count of maps, then each map's name, the count
// of its notes and each note's cell and text. The writer gives each map's notes once and each cell one
// note; notes on two maps and two cells of one load as laid out.
TEST_F(SampleSaveChecks, EachMapsNotesOnceAndEachCellOneNote) {
  StartExploring();
  SGame& g = game();
  g.GetMapNotes("base_s0804")[12 * 10000 + 5] = SMapNote{5, 12, "the well"};
  const RefusalBytes good = SavedNow();
  using Note = std::pair<std::string, std::vector<SMapNote>>;
  auto laid = [&](const std::vector<Note>& maps) {
    RulesLayout notes{{SGame::kMapNotesTag}};
    notes.U32(uint32_t(maps.size()));
    for (const auto& [name, held] : maps) {
      notes.Text(name);
      notes.U32(uint32_t(held.size()));
      for (const SMapNote& note : held) {
        notes.U32(uint32_t(note.x));
        notes.U32(uint32_t(note.y));
        notes.Text(note.text);
      }
    }
    OrvaneTest::SaveRecordList records = OrvaneTest::SaveRecordsInOrder(good);
    for (auto& [id, record] : records)
      if (id == SSaveManager::kMapNotesRecord) record = notes.bytes;
    return OrvaneTest::SaveLaidOut(good, records);
  };
  ASSERT_TRUE(laid({Note{"base_s0804", {SMapNote{5, 12, "the well"}}}}) == good)
      << "laid out by hand as the writer lays it";
  const Note square{"base_s0804", {SMapNote{5, 12, "the well"}, SMapNote{11, 17, "home"}}};
  const Note level{"base_d1", {SMapNote{19, 8, "the rat"}}};
  ExpectRefused(laid({square, level, square}),
                "its record 3007 is damaged: the notes of the map \"base_s0804\" are given twice");
  ExpectRefused(laid({level, Note{"base_s0804", {SMapNote{5, 12, "the well"}, SMapNote{5, 12, "a well"}}}}),
                "its record 3007 is damaged: the map \"base_s0804\" has two notes on the cell (5, 12)");
  Write("Save0.save", laid({square, level}));
  std::filesystem::remove(driver->SavedGamesFolder() + "/Orvane/logs/errorlog.txt");
  ASSERT_TRUE(Load("Save0.save"));
  EXPECT_EQ(Log(), "");
  ASSERT_EQ(g.mapNotes.size(), 2u);
  EXPECT_EQ(g.mapNotes["base_s0804"].at(12 * 10000 + 5).text, "the well");
  EXPECT_EQ(g.mapNotes["base_s0804"].at(17 * 10000 + 11).text, "home");
  EXPECT_EQ(g.mapNotes["base_d1"].at(8 * 10000 + 19).text, "the rat");
}

// Record 3008 with one list more, for the base world's own record: every map state keeps its own list,
// so only the check that each list speaks for a map state's record refuses it.
TEST_F(SampleSaveChecks, AListOfEntriesForARecordThatHoldsNoMapState) {
  StartExploring();
  const RefusalBytes good = SavedNow();
  const RefusalBytes damaged = WithEntryRecord(good, [](SSaveManager::EntryIdentities& identities, auto&) {
    ASSERT_EQ(identities.count(SSaveManager::kFirstWorldRecord), 0u);
    identities[SSaveManager::kFirstWorldRecord] = {SEntryIdentity{1, "base_nowhere", 3, 4}};
  });
  ExpectRefused(
      damaged, "its record 3008 is damaged: it names the entries of record 3010, which holds no map's state");
}

// Values the player record and the exploration block never hold from play, each saved from the running
// game of a new character and taken back there, or edited in its bytes: points no level-up paid, more
// than the one permanent potion a level allows, an experience total changed without its check word,
// a facing outside a turn's degrees.
TEST_F(SampleSaveChecks, PointsPotionsTotalAndFacingPlayNeverWrites) {
  SStateGame& s = StartExploring();
  SPlayer& player = game().player;
  ASSERT_EQ(player.experience, 0u);
  ASSERT_EQ(player.peakExperience, 0u);
  struct Case {
    const char* name;
    std::function<void()> change, undo;
    std::string cause;
  };
  const Case fresh[] = {
      {"attribute points at level 1", [&] { player.attributePoints = 65535; },
       [&] { player.attributePoints = 0; },
       "its record 3003 is damaged: 65535 attribute points are unspent, where the level-ups of a character "
       "who reached 0 experience give at most 0"},
      {"skill points at level 1", [&] { player.skillPoints = 65535; }, [&] { player.skillPoints = 0; },
       "its record 3003 is damaged: 65535 skill points are unspent, where the level-ups of a character who "
       "reached 0 experience give at most 0"},
      {"a potion count of 255", [&] { player.permanentPotions = 255; }, [&] { player.permanentPotions = 0; },
       "its record 3003 is damaged: 255 permanent potions are counted since the last level-up, where one is "
       "the most"},
      {"a facing below north", [&] { s.facing = -45; }, [&] { s.facing = 0; },
       "its record 3004 is damaged: the facing -45 is not 0 to 359 degrees"},
      {"a facing past a whole turn", [&] { s.facing = 405; }, [&] { s.facing = 0; },
       "its record 3004 is damaged: the facing 405 is not 0 to 359 degrees"},
  };
  for (const Case& c : fresh) {
    SCOPED_TRACE(c.name);
    ExpectRefused(SavedWith(c.change, c.undo), c.cause);
  }
  // The total sits after the record's two tags and two reserved bytes.
  RefusalBytes edited = SavedNow();
  const uint32_t total = RecordPlaceOf(edited, SSaveManager::kPlayerRecord).offset + 4;
  ASSERT_EQ(edited[total], 0);
  edited[total] = 0x88;
  edited[total + 1] = 0x13;
  ExpectRefused(edited,
                "its record 3003 is damaged: the experience total 5000 does not match its check word");

  // Level 2 reached, lost to a drain, given back and passed again pays twice; the points stay when a
  // second drain takes the character back to level 1.
  player.AddExperience(400, false);
  player.RemoveExperience(1, true);
  player.RestoreSavedExperience();
  player.AddExperience(1, false);
  ASSERT_EQ(player.level, 2);
  ASSERT_EQ(player.attributePoints, 10);
  ASSERT_EQ(player.skillPoints, 20);
  const Case paidTwice[] = {
      {"an attribute point more", [&] { player.attributePoints = 11; }, [&] { player.attributePoints = 10; },
       "its record 3003 is damaged: 11 attribute points are unspent, where the level-ups of a character who "
       "reached 401 experience give at most 10"},
      {"a skill point more", [&] { player.skillPoints = 21; }, [&] { player.skillPoints = 20; },
       "its record 3003 is damaged: 21 skill points are unspent, where the level-ups of a character who "
       "reached 401 experience give at most 20"},
  };
  for (const Case& c : paidTwice) {
    SCOPED_TRACE(c.name);
    ExpectRefused(SavedWith(c.change, c.undo), c.cause);
  }
}

// What play writes past those rules loads without a line, each in a new game: the points of a level
// paid twice, held at level 1 after a drain; a permanent potion drunk; the angle of a turn during which
// the menu opened (the load takes the quarter it turned from).
TEST_F(SampleSaveChecks, SavesPlayMakesPastThePointPotionAndFacingRules) {
  {
    SCOPED_TRACE("points of a level paid twice");
    SStateGame& s = StartExploring();
    SPlayer& player = game().player;
    player.AddExperience(400, false);
    player.RemoveExperience(1, true);
    player.RestoreSavedExperience();
    player.AddExperience(1, false);
    player.RemoveExperience(401, false);
    Settle(s);
    ASSERT_EQ(player.level, 1);
    ASSERT_EQ(player.experience, 0u);
    ASSERT_EQ(player.attributePoints, 10);
    ASSERT_EQ(player.skillPoints, 20);
    ExpectContinuedSilently(SavedNow());
    EXPECT_EQ(game().player.attributePoints, 10);
    EXPECT_EQ(game().player.skillPoints, 20);
  }
  {
    SCOPED_TRACE("a permanent potion drunk");
    SStateGame& s = StartExploring();
    SPlayer& player = game().player;
    SItemType* elixir = game().FindItemType("base_permstrength");
    ASSERT_NE(elixir, nullptr);
    for (int i = player.inventory.Count() - 1; i >= 0; --i) {
      SItemEntry* entry = player.inventory.GetEntry(i);
      if (entry->type != nullptr && entry->type->itemClass == SItemType::kClassPotion)
        player.RemoveEntry(entry).reset();
    }
    player.AddItems(elixir, 1);
    ASSERT_TRUE(ChooseFirstPotion(s));
    s.DrinkSelectedPotion();
    Settle(s);
    ASSERT_EQ(player.permanentPotions, 1);
    ExpectContinuedSilently(SavedNow());
    EXPECT_EQ(game().player.permanentPotions, 1);
  }
  {
    SCOPED_TRACE("the menu opened during a turn");
    StartGame();
    Play("newgame\nwait 10\nkey Return\nwait 10\n");
    SGame& g = game();
    SStateGame& s = *g.stateGame;
    ASSERT_EQ(g.currentState, static_cast<SState*>(&s));
    ASSERT_EQ(s.facing, 0);
    // The menu button pressed, a turn begun, the button let go: the menu opens on the turn's angle,
    // and its save screen saves it.
    const SButtonCtrl& menu = s.buttons[SStateGame::kMenu];
    const std::string at =
        std::to_string(menu.x + menu.width / 2) + " " + std::to_string(menu.y + menu.height / 2);
    Play("press " + at + "\nwait 2\nkey Left\nwait 3\nrelease " + at + "\nwait 3\n");
    ASSERT_EQ(g.currentState, static_cast<SState*>(g.stateMain.get())) << "the menu is open";
    ASSERT_GT(s.facing, 0);
    ASSERT_LT(s.facing, 90);
    Play("key Down\nkey Return\nwait 3\nkey Return\nwait 3\n");
    // The save screen's first slot.
    ExpectContinuedSilently(Read("Save1.save"));
    EXPECT_EQ(g.stateGame->facing, 0);
  }
}

}  // namespace
