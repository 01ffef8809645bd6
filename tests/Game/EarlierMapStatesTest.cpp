// Games saved on the sample world's maps as they were, continued on a later version of the world: a
// map that lost, gained or renumbered entries, a map of another size or with fewer cells, a monster type
// that became a townsperson. Each save loads, each saved state reaches the entry it was saved for, a log
// line says what was dropped or changed, everything else is held as it was saved, and saved again it
// stays as it loaded. A monster that keeps a goods pile though it is no townsperson loads without a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/PdbRecord.h"
#include "Core/SArchive.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SEntryIdentity.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "Game/SSaveManager.h"
#include "MapObjects/SMapObject.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"
#include "Objects/SLootSpec.h"
#include "Objects/SMonsterType.h"
#include "Objects/SMonsterTypes.h"
#include "Script/SEngineRun.h"
#include "Script/SScriptValue.h"
#include "States/SStateGame.h"
#include "common/ScriptAssembler.h"
#include "support/EarlierSaveTest.h"
#include "support/SaveContents.h"
#include "support/WorldFixtures.h"
#include "support/WorldImage.h"

namespace {

using OrvaneTest::WorldImage;

// The version the sample worlds are written in.
constexpr int kMapStatesWorldVersion = 133;

// A record of the image read and written again by the game's own serializers with the edit between;
// the record must be written as it reads.
void EditMapRecord(WorldImage& image, uint16_t id, const std::function<void(SArchive&)>& read,
                   const std::function<void(SArchive&)>& write, const std::function<void()>& edit) {
  const std::vector<uint8_t> bytes = image.Record(id);
  const PdbRecord record = OrvaneTest::RecordOf(bytes);
  SArchive archive(nullptr);
  archive.AttachRecord(record);
  read(archive);
  std::vector<uint8_t> written = OrvaneTest::Written(write);
  std::vector<uint8_t> trimmed = bytes;
  while (trimmed.size() > written.size() && trimmed.back() == 0) trimmed.pop_back();
  ASSERT_EQ(written, trimmed) << "record " << id << " is written as it reads";
  edit();
  image.SetRecord(id, OrvaneTest::Written(write));
}

// The entries of a map (its record B+3), changed.
void EditEntries(WorldImage& image, const SDungeonMap& map,
                 const std::function<void(std::vector<std::unique_ptr<SMapEntry>>&)>& edit) {
  SDungeonMap holder;
  const auto write = [&](SArchive& out) {
    out.SerializeTag(SDungeonMap::kEntriesTag);
    out.SerializeByte(holder.nextEntryId);
    uint16_t count = uint16_t(holder.entries.size());
    out.SerializeShort(count);
    for (auto& entry : holder.entries) entry->Serialize(out, kMapStatesWorldVersion, map.Bounds());
  };
  EditMapRecord(
      image, uint16_t(map.recordBase + 3),
      [&](SArchive& in) { holder.LoadEntries(in, kMapStatesWorldVersion); }, write,
      [&] { edit(holder.entries); });
}

// The monsters of a map (its record B+2), changed; the world gives the monster types' local numbers.
void EditMonsters(WorldImage& image, const SDungeonMap& map,
                  const std::function<void(std::vector<std::unique_ptr<SMonster>>&)>& edit) {
  SDungeonMap holder(nullptr, map.world);
  for (const auto& entry : map.entries) {
    auto copy = std::make_unique<SMapEntry>();
    copy->id = entry->id;
    holder.entries.push_back(std::move(copy));
  }
  const auto write = [&](SArchive& out) {
    uint32_t count = uint32_t(holder.monsters.size());
    out.SerializeUInt(count);
    out.SerializeByte(holder.nextMonsterId);
    for (auto& monster : holder.monsters)
      monster->Serialize(out, kMapStatesWorldVersion, *map.world, map.Bounds());
  };
  EditMapRecord(
      image, uint16_t(map.recordBase + 2),
      [&](SArchive& in) { holder.LoadMonsters(in, kMapStatesWorldVersion); }, write,
      [&] { edit(holder.monsters); });
}

// The monster types of the world (one record for all), changed.
void EditMonsterTypes(WorldImage& image, const std::function<void(SMonsterTypes&)>& edit) {
  const auto [id, at] = image.Locate(std::string(1, char(SMonsterType::kTag)) + "base_villager" + '\0');
  ASSERT_NE(id, 0);
  SMonsterTypes holder;
  holder.requireLooks = false;
  EditMapRecord(
      image, id, [&](SArchive& in) { holder.SerializeTypes(in, kMapStatesWorldVersion); },
      [&](SArchive& out) { holder.SerializeTypes(out, kMapStatesWorldVersion); }, [&] { edit(holder); });
  holder.Clear();
}

// The map's header in the maps record given other flags.
void SetMapFlags(WorldImage& image, const SDungeonMap& map, uint16_t flags) {
  const std::string start = "G" + map.title + '\0' + map.name + '\0';
  const auto [id, at] = image.Locate(start);
  ASSERT_NE(id, 0) << map.name;
  std::vector<uint8_t> record = image.Record(id);
  // The flags follow the name, at an even offset.
  const size_t flagsAt = (at + start.size() + 1) / 2 * 2;
  ASSERT_EQ(record[flagsAt] | record[flagsAt + 1] << 8, map.flags) << map.name;
  record[flagsAt] = uint8_t(flags);
  record[flagsAt + 1] = uint8_t(flags >> 8);
  image.SetRecord(id, record);
}

// The entries of a dungeon level as a later version of its text places them: `order` names them in
// their new places, which give their ids as the world tool numbers them; a name the level lacks is an
// entry put in at `newCell`. Its monsters and cells name their entries by the new ids.
void PlaceEntries(WorldImage& image, const SDungeonMap& level, const std::vector<std::string>& order,
                  std::pair<uint8_t, uint8_t> newCell = {1, 1}) {
  static std::vector<std::unique_ptr<std::string>> newNames;
  uint8_t renumbered[256] = {};
  for (const auto& entry : level.entries)
    for (size_t at = 0; at < order.size(); ++at)
      if (order[at] == entry->GetName()) renumbered[entry->id] = uint8_t(at + 1);
  EditEntries(image, level, [&](std::vector<std::unique_ptr<SMapEntry>>& entries) {
    std::vector<std::unique_ptr<SMapEntry>> placed;
    for (const std::string& name : order) {
      auto kept = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) {
        return entry != nullptr && name == entry->GetName();
      });
      std::unique_ptr<SMapEntry> entry;
      if (kept != entries.end()) {
        entry = std::move(*kept);
      } else {
        newNames.push_back(std::make_unique<std::string>(name));
        entry = std::make_unique<SMapEntry>();
        entry->names = std::make_unique<SMapEntryNames>();
        entry->names->name = newNames.back()->c_str();
        entry->x = newCell.first;
        entry->y = newCell.second;
      }
      entry->id = uint8_t(placed.size() + 1);
      placed.push_back(std::move(entry));
    }
    entries = std::move(placed);
  });
  EditMonsters(image, level, [&](auto& monsters) {
    for (auto& monster : monsters) monster->entryId = renumbered[monster->entryId];
  });
  std::vector<WorldImage::CellBytes> cells =
      WorldImage::DungeonCells(image.Record(level.recordBase), size_t(level.areaW) * level.areaH);
  for (WorldImage::CellBytes& cell : cells)
    for (size_t at : cell.entryAt) cell.bytes[at] = renumbered[cell.bytes[at]];
  image.SetRecord(level.recordBase, WorldImage::DungeonCellRecord(cells));
}

// What each entry of a map holds, by its name: the saved states a load must give back to their own.
std::map<std::string, std::string> EntryStates(const SDungeonMap& map) {
  std::map<std::string, std::string> states;
  for (const auto& entry : map.entries)
    states[entry->GetName() != nullptr ? entry->GetName() : ""] =
        "flags " + std::to_string(entry->flags) + " state " + std::to_string(entry->state) + " pile " +
        std::to_string(entry->pileId) + " byte " + std::to_string(entry->scriptByte);
  return states;
}

// A map whose entries are laid by hand: id, name (null for none), cell and state; each released.
struct LaidEntry {
  uint8_t id;
  const char* name;
  uint8_t x, y;
  uint16_t state;
};
std::unique_ptr<SDungeonMap> LaidMap(const std::vector<LaidEntry>& laid) {
  auto map = std::make_unique<SDungeonMap>();
  map->name = "base_d9";
  for (const LaidEntry& l : laid) {
    auto entry = std::make_unique<SMapEntry>();
    entry->id = l.id;
    if (l.name != nullptr) {
      entry->names = std::make_unique<SMapEntryNames>();
      entry->names->name = l.name;
    }
    entry->x = l.x;
    entry->y = l.y;
    entry->state = l.state;
    entry->world.flags = entry->flags;
    map->entries.push_back(std::move(entry));
  }
  return map;
}

// The rules that find each saved state its entry, on maps laid by hand: a state goes to the entry that
// kept its id and name; a named one follows its name to a new id when no other entry has that name;
// one without a name is known by its id and cell only. Any other state is dropped, and the entries no
// state reaches start as the world sets them, each kind with a line.
TEST(EntryIdentities, EachStateGoesToTheEntryOfItsIdentityOrIsNamedAsDropped) {
  const std::unique_ptr<SDungeonMap> earlier = LaidMap({{1, "gate", 2, 2, 11},
                                                        {2, nullptr, 4, 4, 12},
                                                        {3, "lamp", 5, 5, 13},
                                                        {4, "torch", 6, 6, 14},
                                                        {5, "torch", 7, 7, 15},
                                                        {6, nullptr, 8, 8, 16}});
  SSaveManager writer;
  const std::vector<uint8_t> bytes = OrvaneTest::Written([&](SArchive& a) { earlier->SaveState(a, writer); });
  const std::vector<SEntryIdentity> identities = earlier->EntryIdentities();
  struct Case {
    const char* what;
    std::vector<LaidEntry> later;
    std::vector<std::pair<uint8_t, uint16_t>> states;  // each later entry's state after the load
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"numbered as they were",
       {{1, "gate", 2, 2, 0},
        {2, nullptr, 4, 4, 0},
        {3, "lamp", 5, 5, 0},
        {4, "torch", 6, 6, 0},
        {5, "torch", 7, 7, 0},
        {6, nullptr, 8, 8, 0}},
       {{1, 11}, {2, 12}, {3, 13}, {4, 14}, {5, 15}, {6, 16}},
       {}},
      {"renumbered, an unnamed entry moved",
       {{1, "lamp", 5, 5, 0},
        {2, "gate", 2, 2, 0},
        {3, nullptr, 4, 4, 0},
        {4, "torch", 6, 6, 0},
        {5, "torch", 7, 7, 0},
        {6, nullptr, 9, 9, 0}},
       {{1, 13}, {2, 11}, {3, 0}, {4, 14}, {5, 15}, {6, 0}},
       {" without the state of entries 2 and 6 of the map \"base_d9\", which no loaded world defines",
        ", but entries 3 and 6 of the map \"base_d9\" are new since: they start as the world sets them"}},
      {"a name of two entries renumbered",
       {{1, "gate", 2, 2, 0},
        {2, nullptr, 4, 4, 0},
        {3, "lamp", 5, 5, 0},
        {4, "candle", 6, 6, 0},
        {5, "torch", 6, 6, 0},
        {6, nullptr, 8, 8, 0},
        {7, "torch", 7, 7, 0}},
       {{1, 11}, {2, 12}, {3, 13}, {4, 0}, {5, 15}, {6, 16}, {7, 0}},
       {" without the state of entry 4 \"torch\" of the map \"base_d9\", which no loaded world defines",
        ", but entries 4 \"candle\" and 7 \"torch\" of the map \"base_d9\" are new since: they start as the "
        "world sets them",
        ", but entry 5 \"torch\" of the map \"base_d9\" was saved at (7, 7) and stands at (6, 6) now"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::unique_ptr<SDungeonMap> later = LaidMap(c.later);
    const PdbRecord record = OrvaneTest::RecordOf(bytes);
    SArchive reader(nullptr);
    reader.SetChecking(true);
    reader.AttachRecord(record);
    SSaveManager loader;
    later->LoadState(reader, SSaveManager::kVersion, loader, &identities);
    ASSERT_FALSE(reader.HasFailed()) << reader.GetFailure();
    std::vector<std::pair<uint8_t, uint16_t>> states;
    for (const auto& entry : later->entries) states.emplace_back(entry->id, entry->state);
    EXPECT_EQ(states, c.states);
    EXPECT_EQ(loader.dropped, c.lines);
  }
}

// Where the stored area of a map lies in its header: four bytes after the byte that follows its colours.
size_t AreaOffset(const WorldImage& image, const SDungeonMap& map, uint16_t& id) {
  const std::string start = "G" + map.title + '\0' + map.name + '\0';
  const auto [record, at] = image.Locate(start);
  id = record;
  // The flags follow the name, at an even offset; then the fogs, the two colours and a byte.
  const size_t area = (at + start.size() + 1) / 2 * 2 + 15;
  const std::vector<uint8_t> bytes = image.Record(record);
  EXPECT_EQ(
      std::vector<uint8_t>(bytes.begin() + std::ptrdiff_t(area), bytes.begin() + std::ptrdiff_t(area) + 4),
      (std::vector<uint8_t>{map.areaX, map.areaY, map.areaW, map.areaH}))
      << map.name;
  return area;
}

// A dungeon level of a later version of the world whose stored cells end after `columns` columns.
void CutColumns(WorldImage& image, const SDungeonMap& level, uint8_t columns) {
  const std::vector<WorldImage::CellBytes> cells =
      WorldImage::DungeonCells(image.Record(level.recordBase), size_t(level.areaW) * level.areaH);
  std::vector<WorldImage::CellBytes> kept;
  for (size_t i = 0; i < cells.size(); ++i)
    if (i % level.areaW < columns) kept.push_back(cells[i]);
  image.SetRecord(level.recordBase, WorldImage::DungeonCellRecord(kept));
  uint16_t id = 0;
  const size_t area = AreaOffset(image, level, id);
  std::vector<uint8_t> header = image.Record(id);
  header[area + 2] = columns;
  image.SetRecord(id, header);
}

// The item piles of a map (its record B+4), changed.
void EditPiles(WorldImage& image, const SDungeonMap& map,
               const std::function<void(std::vector<std::unique_ptr<SItemList>>&)>& edit) {
  std::vector<std::unique_ptr<SItemList>> piles;
  uint8_t next = 1;
  const auto read = [&](SArchive& in) {
    uint16_t count = 0;
    in.SerializeShort(count);
    in.SerializeByte(next);
    for (uint16_t i = 0; i < count; ++i)
      piles.emplace_back(std::make_unique<SItemList>())->Serialize(in, kMapStatesWorldVersion, map.Bounds());
  };
  const auto write = [&](SArchive& out) {
    uint16_t count = uint16_t(piles.size());
    out.SerializeShort(count);
    out.SerializeByte(next);
    for (auto& pile : piles) pile->Serialize(out, kMapStatesWorldVersion, map.Bounds());
  };
  EditMapRecord(image, uint16_t(map.recordBase + 4), read, write, [&] { edit(piles); });
}

// A dungeon level of a later version of the world with the wall "bres_wall" laid as the floor of the
// cell at (x, y), and nothing else in it.
void WallAsFloor(WorldImage& image, const SDungeonMap& level, std::pair<int, int> at) {
  const auto& local = level.world->localMapObjects;
  const auto wall = std::find_if(local.begin(), local.end(), [](const SMapObject* object) {
    return object != nullptr && std::string(object->GetName()) == "bres_wall";
  });
  ASSERT_NE(wall, local.end());
  const auto number = uint16_t(wall - local.begin());
  std::vector<WorldImage::CellBytes> cells =
      WorldImage::DungeonCells(image.Record(level.recordBase), size_t(level.areaW) * level.areaH);
  cells[size_t(at.second - level.areaY) * level.areaW + size_t(at.first - level.areaX)] = {
      {0x01, 0x00, uint8_t(number), uint8_t(number >> 8), 0x00, 0x00}, {}};
  image.SetRecord(level.recordBase, WorldImage::DungeonCellRecord(cells));
}

// The names of the entries the monsters of a map are held by, by the monsters' ids.
std::map<int, std::string> MonsterEntries(const SDungeonMap& map) {
  std::map<int, std::string> held;
  for (const auto& monster : map.monsters) {
    const SMapEntry* entry = map.FindEntryById(monster->entryId);
    if (monster->entryId != 0) held[monster->id] = entry != nullptr ? entry->GetName() : "(none)";
  }
  return held;
}

// A script lets a townsperson out of its entry (script function 110): without its goods pile, which the
// tile's load needs, it is given new goods first, and stays held when no pile is free for them.
TEST(TownspersonRelease, ATownspersonComesOutOnlyWithItsGoods) {
  for (const bool pileFree : {true, false}) {
    SCOPED_TRACE(pileFree ? "a pile free" : "every pile taken");
    SDungeonMap map;
    auto entry = std::make_unique<SMapEntry>();
    entry->id = 1;
    entry->flags = SMapEntry::kFlagMonster;
    SMapEntry& holding = *map.entries.emplace_back(std::move(entry));
    SMonsterType type;
    type.category = SMonsterType::kCategoryPerson;
    SMonster* person = map.SpawnMonster(&type, 2, 2);
    ASSERT_NE(person, nullptr);
    person->entryId = 1;
    map.DeleteItemPile(person->pileId);
    person->pileId = 0;
    while (!pileFree && map.NewItemPile() != nullptr) {
    }
    SScriptValue first, second;
    std::optional<SScriptValue> result;
    bool changed = false;
    type.ScriptMethod(&holding, &map, person, first, second, result, changed, 110 - 109);
    EXPECT_EQ(map.IsFree(*person), pileFree);
    EXPECT_EQ(map.FindItemPileById(person->pileId) != nullptr, pileFree);
  }
}

class EarlierMapStates : public OrvaneTest::EarlierSaveTest {
 protected:
  SDungeonMap& Map(const char* name) {
    SDungeonMap* map = game().worldList.FindMap(name);
    EXPECT_NE(map, nullptr) << name;
    return *map;
  }

  // The game saved by the quick save; what it held then.
  void QuickSave() {
    ASSERT_TRUE(game().saveManager.WriteSave(SSaveManager::kQuickSaveName));
    held = OrvaneTest::SaveHoldings(game());
  }
  // The game closed (its exit save made), started again with the worlds the documents folder holds now,
  // and continued as the main menu does; false when refused.
  bool Continue() {
    StartGame();
    return EarlierSaveTest::Continue();
  }
  void RemoveEarlierWorld() { std::filesystem::remove(user / "docs/Orvane/pdbs/OrvaneBase.pdb"); }
  // The game started afresh on the sample world: the one before closed, its saves gone.
  void StartAfresh() {
    driver.reset();
    RemoveEarlierWorld();
    std::filesystem::remove_all(user / "saved/Orvane");
    StartGame();
  }
  // A new game from the main menu, down the village stairs, a step up the corridor and a turn to the
  // rat's door: the party at (19, 7) of the first dungeon level, facing west.
  void NewGameAtTheRatsDoor() {
    NewGame();
    Play("key W\nwait 20\nkey W\nwait 20\nkey Return\nwait 60\nkey W\nwait 20\nkey Q\nwait 30\n");
    const SStateGame& s = *game().stateGame;
    ASSERT_EQ(s.map->name, "base_d1");
    ASSERT_EQ(std::make_pair(s.GetMapX(), s.GetMapY()), std::make_pair(19, 7));
    ASSERT_EQ(s.facing, 90) << "west";
  }

  // Runs a script's source on the current map, as a world's program runs.
  void RunScript(const std::string& source) {
    const std::vector<uint8_t> block = OrvaneTools::ScriptAssembler::Assemble(source, 0);
    game().engineRun->Load(block.data(), uint32_t(block.size()), 0, "\"test\"");
    game().engineRun->Run();
  }

  std::vector<std::string> held;
};

// A villager of the village square turned into a wolf that keeps the villager's goods pile, as the
// world's map form lets any monster keep one: the world builds and plays, and its save continues.
TEST_F(EarlierMapStates, AMonsterThatIsNoTownspersonKeepsItsPile) {
  StartGame();
  WorldImage wolfish = WorldImage::Sample("OrvaneBase.pdb");
  const SMonsterType* wolf = game().monsterTypes.FindType("base_wolf");
  ASSERT_NE(wolf, nullptr);
  EditMonsters(wolfish, Map("base_s0804"), [&](auto& monsters) {
    for (auto& monster : monsters)
      if (monster->id == 41) monster->type = wolf;
  });
  wolfish.InstallIn(user / "docs", "OrvaneBase.pdb");
  StartGame();
  NewGame();
  const SMonster* turned = Map("base_s0804").FindMonsterById(41);
  ASSERT_NE(turned, nullptr);
  ASSERT_STREQ(turned->type->name.name, "base_wolf");
  ASSERT_EQ(turned->pileId, 41);
  QuickSave();

  ASSERT_TRUE(Continue());
  EXPECT_EQ(LogLines(), std::vector<std::string>{});
  EXPECT_EQ(OrvaneTest::SaveHoldings(game()), held)
      << OrvaneTest::HoldingsDifference(held, OrvaneTest::SaveHoldings(game()));
  EXPECT_EQ(Map("base_s0804").FindMonsterById(41)->pileId, 41);
  ExpectSavedAgainUnchanged();
}

// The village square of the world's earlier version had an entry more (an old well's place, 12), or
// lacked the trapdoor over the shaft (11): the saved state of the entry taken out since goes, the entry
// new since keeps the world's values, each with a line.
TEST_F(EarlierMapStates, AMapThatLostOrGainedAnEntry) {
  static const std::string oldWell = "base_s0804_oldwell";
  struct Case {
    const char* what;
    std::function<void(std::vector<std::unique_ptr<SMapEntry>>&)> earlier;
    std::string line;
  };
  const Case cases[] = {
      {"an entry taken out since",
       [](auto& entries) {
         auto entry = std::make_unique<SMapEntry>();
         entry->id = 12;
         entry->names = std::make_unique<SMapEntryNames>();
         entry->names->name = oldWell.c_str();
         entry->x = entry->y = 3;
         entry->flags = SMapEntry::kFlagReleased;
         entry->state = 5;
         entries.push_back(std::move(entry));
       },
       " without the state of entry 12 \"base_s0804_oldwell\" of the map \"base_s0804\", which no loaded "
       "world "
       "defines"},
      {"an entry new since",
       [](auto& entries) {
         ASSERT_EQ(entries.back()->id, 11);
         entries.pop_back();
       },
       ", but entry 11 \"base_s0804_shaft\" of the map \"base_s0804\" is new since: it starts as the world "
       "sets it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartAfresh();
    const SMapEntry* shaft = Map("base_s0804").FindEntryById(11);
    ASSERT_NE(shaft, nullptr);
    const uint8_t shaftFlags = shaft->flags;
    const uint16_t shaftState = shaft->state;
    ASSERT_EQ(Map("base_s0804").entries.size(), 11u);
    WorldImage earlier = WorldImage::Sample("OrvaneBase.pdb");
    EditEntries(earlier, Map("base_s0804"), c.earlier);
    earlier.InstallIn(user / "docs", "OrvaneBase.pdb");
    StartGame();
    NewGame();
    ASSERT_NE(Map("base_s0804").lastVisit, 0u);
    QuickSave();

    RemoveEarlierWorld();
    ASSERT_TRUE(Continue());
    EXPECT_EQ(LogLines(), std::vector<std::string>{Loaded(c.line)});
    EXPECT_EQ(OrvaneTest::SaveHoldings(game()), held)
        << OrvaneTest::HoldingsDifference(held, OrvaneTest::SaveHoldings(game()));
    const SMapEntry* again = Map("base_s0804").FindEntryById(11);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->flags, shaftFlags);
    EXPECT_EQ(again->state, shaftState);
    EXPECT_EQ(Map("base_s0804").FindEntryById(12), nullptr);
    ExpectSavedAgainUnchanged();
  }
}

// The first dungeon level as a later version of the world numbers its entries: the world tool numbers
// them by their place in the level's text, so an entry taken out of the middle, put in or moved
// renumbers the entries after it. The party saved at the foot of the stairs, before the closed door to
// the rat's passages: each saved state reaches the entry it was saved for, the doors still stop the
// party, and the entries no state reaches are named.
TEST_F(EarlierMapStates, EachSavedStateReachesItsOwnEntryWhereverTheWorldNumbersItNow) {
  struct Case {
    const char* what;
    std::function<void(std::vector<std::string>&)> later;
    std::string line;
  };
  auto move = [](std::vector<std::string>& order, const std::string& name, size_t to) {
    order.erase(std::find(order.begin(), order.end(), name));
    order.insert(order.begin() + std::ptrdiff_t(to), name);
  };
  const Case cases[] = {
      {"the plaque taken out",
       [](auto& order) { order.erase(std::find(order.begin(), order.end(), "base_d1_plaque")); },
       " without the state of entry 10 \"base_d1_plaque\" of the map \"base_d1\", which no loaded world "
       "defines"},
      {"a lamp put in after the first room's door",
       [](auto& order) { order.insert(order.begin() + 1, "base_d1_lamp"); },
       ", but entry 2 \"base_d1_lamp\" of the map \"base_d1\" is new since: it starts as the world sets it"},
      {"the rat's door moved before the plaque", [&](auto& order) { move(order, "base_d1_ratdoor", 9); }, ""},
      // What the den's chest held goes with it, named.
      {"the den's chest taken out",
       [](auto& order) { order.erase(std::find(order.begin(), order.end(), "base_d1_denchest")); },
       " without the state of entry 9 \"base_d1_denchest\" of the map \"base_d1\" with its item pile 2 (2 "
       "base_phealstrong, base_shortsword and base_letterhome), which no loaded world defines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartAfresh();
    ASSERT_NO_FATAL_FAILURE(NewGameAtTheRatsDoor());
    SDungeonMap& level = Map("base_d1");
    const std::map<std::string, std::string> saved = EntryStates(level);
    // The rat and the wolf are held by their entries, whatever ids the world gives them.
    const std::map<int, std::string> heldBy = MonsterEntries(level);
    ASSERT_EQ(heldBy.size(), 2u);
    QuickSave();

    std::vector<std::string> order;
    for (const auto& entry : level.entries) order.push_back(entry->GetName());
    c.later(order);
    WorldImage later = WorldImage::Sample("OrvaneBase.pdb");
    PlaceEntries(later, level, order);
    later.InstallIn(user / "docs", "OrvaneBase.pdb");
    ASSERT_TRUE(Continue());
    EXPECT_EQ(LogLines(),
              c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{Loaded(c.line)});
    std::map<std::string, std::string> states = EntryStates(Map("base_d1"));
    std::map<std::string, std::string> expected = saved;
    for (const auto& [name, state] : states)
      if (saved.count(name) == 0) expected[name] = "flags 1 state 0 pile 0 byte 0";
    std::erase_if(expected, [&](const auto& held) { return states.count(held.first) == 0; });
    EXPECT_EQ(states, expected);
    EXPECT_EQ(states.size(), order.size());
    EXPECT_EQ(MonsterEntries(Map("base_d1")), heldBy);
    // The rat's door stops the party; up the corridor, so does the den's door.
    SStateGame& again = *game().stateGame;
    Play("key W\nwait 20\n");
    EXPECT_EQ(std::make_pair(again.GetMapX(), again.GetMapY()), std::make_pair(19, 7)) << "the rat's door";
    Play("key E\nwait 30\nkey W\nwait 20\nkey W\nwait 20\n");
    EXPECT_EQ(std::make_pair(again.GetMapX(), again.GetMapY()), std::make_pair(19, 6)) << "the den's door";
    ExpectSavedAgainUnchanged();
  }
}

// The party saved on the first dungeon level where a later version of the world gives it no cell to stand
// on: the level cut to 17 columns, the party in the rat's doorway at x 18 with a shield dropped there
// and the wolf in its den beyond; or the corridor under the party walled up. The party comes onto the
// nearest cell its steps could enter, the wolf and the shield onto the nearest cells where nothing
// blocks, each with a line, and play goes on from there.
TEST_F(EarlierMapStates, APartyMonstersAndPilesWhereTheMapHasNoCellForThemComeOntoTheNearest) {
  struct Case {
    const char* what;
    bool throughTheDoor;
    std::function<void(WorldImage&, const SDungeonMap&)> later;
    std::vector<std::string> lines;
    std::pair<int, int> party;
    // Keys that take the party on from there, and where they take it.
    const char* onwards;
    std::pair<int, int> then;
  };
  const Case cases[] = {
      {"the level cut to 17 columns",
       true,
       [](WorldImage& image, const SDungeonMap& level) {
         CutColumns(image, level, 17);
         // What the world places is on its cells, as the world tool builds it: the wolf in the first
         // room, the foot of the stairs and the den's teleport in the passage.
         EditMonsters(image, level, [](auto& monsters) {
           for (auto& monster : monsters)
             if (monster->id == 2) monster->x = 14, monster->y = 4;
         });
         EditEntries(image, level, [](auto& entries) {
           for (auto& entry : entries) {
             if (std::string(entry->GetName()) == "base_d1_arrival") entry->x = 16, entry->y = 7;
             if (std::string(entry->GetName()) == "base_d1_teleport1") entry->x = 15, entry->y = 7;
           }
         });
       },
       {", but entry 6 \"base_d1_arrival\" of the map \"base_d1\" was saved at (19, 8) and stands at (16, 7) "
        "now",
        ", but entry 12 \"base_d1_teleport1\" of the map \"base_d1\" was saved at (22, 1) and stands at (15, "
        "7) now",
        // The wolf walked its den to (18, 4) by the time of the save.
        ", but monster 2, a base_wolf, stood at (18, 4) beyond the cells of the map \"base_d1\" now: it "
        "stands "
        "at (14, 4)",
        ", but item pile 4 lay at (18, 7) beyond the cells of the map \"base_d1\" now: it lies at (16, 7)",
        ", but the party stood at (18, 7) beyond the cells of the map \"base_d1\" now: it stands at (16, 7)"},
       {16, 7},
       "key W\nwait 20\n",
       {15, 7}},
      {"the corridor walled up under the party",
       false,
       [](WorldImage& image, const SDungeonMap& level) {
         image.CellAsAnother(level, {19, 7}, {18, 8});
       },
       {", but the party stood at (19, 7) on a cell of the map \"base_d1\" it cannot stand on now: it "
        "stands at (19, 6)"},
       {19, 6},
       // Facing north, the den's door opened, and a step through.
       "key E\nwait 30\nkey Space\nwait 40\nkey W\nwait 20\n",
       {19, 5}},
      {"a wall laid as the floor under the party",
       false,
       [](WorldImage& image, const SDungeonMap& level) {
         WallAsFloor(image, level, {19, 7});
       },
       {", but the party stood at (19, 7) on a cell of the map \"base_d1\" it cannot stand on now: it "
        "stands at (19, 6)"},
       {19, 6},
       "key E\nwait 30\nkey Space\nwait 40\nkey W\nwait 20\n",
       {19, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartAfresh();
    ASSERT_NO_FATAL_FAILURE(NewGameAtTheRatsDoor());
    SStateGame& s = *game().stateGame;
    if (c.throughTheDoor) {
      // The door opened, a step into the doorway, and the shield dropped there.
      Play("key Space\nwait 40\nkey W\nwait 20\n");
      ASSERT_EQ(std::make_pair(s.GetMapX(), s.GetMapY()), std::make_pair(18, 7));
      ASSERT_NO_FATAL_FAILURE(DropOnTheFloor("base_shield_woodenround"));
    }
    SDungeonMap& level = Map("base_d1");
    QuickSave();

    WorldImage later = WorldImage::Sample("OrvaneBase.pdb");
    c.later(later, level);
    later.InstallIn(user / "docs", "OrvaneBase.pdb");
    ASSERT_TRUE(Continue());
    std::vector<std::string> lines;
    for (const std::string& line : c.lines) lines.push_back(Loaded(line));
    EXPECT_EQ(LogLines(), lines);
    SStateGame& again = *game().stateGame;
    ASSERT_EQ(again.map->name, "base_d1");
    EXPECT_EQ(std::make_pair(again.GetMapX(), again.GetMapY()), c.party);
    // All the save held, but the level's visit, which the continue renews, and what the party saw anew
    // where it stands now.
    auto seen = [](std::vector<std::string> holdings) {
      std::erase_if(holdings, [](const std::string& line) {
        return line.starts_with("map base_d1 explored") || line.starts_with("map base_d1 visited");
      });
      return holdings;
    };
    EXPECT_EQ(seen(OrvaneTest::SaveHoldings(game())), seen(held))
        << OrvaneTest::HoldingsDifference(held, OrvaneTest::SaveHoldings(game()));
    const SDungeonMap& cut = Map("base_d1");
    for (const auto& monster : cut.monsters)
      EXPECT_TRUE(cut.IsStoredCell(monster->x, monster->y)) << "monster " << int(monster->id);
    for (const auto& pile : cut.itemPiles)
      EXPECT_TRUE(pile->x == SMapBounds::kNone || cut.IsStoredCell(pile->x, pile->y))
          << "pile " << int(pile->id);
    ExpectSavedAgainUnchanged();
    Play(c.onwards);
    EXPECT_EQ(std::make_pair(again.GetMapX(), again.GetMapY()), c.then) << "onwards";
  }
}

// The village prison was a dungeon level of 35 x 35 cells when the game was saved and is a surface tile
// of 21 x 21 now: the state written at its size then loads, what lies inside the map as it is now is
// kept, with a line.
TEST_F(EarlierMapStates, AMapOfAnotherSizeKeepsWhatLiesInside) {
  StartGame();
  NewGame();
  // A stay in the prison, then back on the square.
  GoTo("base_s0804_jail", 2, 2, 3);
  Play("wait 10\n");
  SDungeonMap& jail = Map("base_s0804_jail");
  ASSERT_FALSE(jail.IsSurfaceTile());
  ASSERT_NE(jail.lastVisit, 0u);
  ASSERT_TRUE(jail.IsCellExplored(2, 2));
  GoTo("base_s0804", 16, 13, 1);
  Play("wait 10\n");
  QuickSave();
  WorldImage later = WorldImage::Sample("OrvaneBase.pdb");
  SetMapFlags(later, jail, uint16_t(jail.flags | SDungeonMap::kFlagSurfaceTile));
  later.InstallIn(user / "docs", "OrvaneBase.pdb");

  ASSERT_TRUE(Continue());
  EXPECT_EQ(LogLines(),
            std::vector<std::string>{Loaded(", but the map \"base_s0804_jail\" is 21 x 21 cells now, no "
                                            "longer 35 x 35: what the save held beyond them was dropped")});
  SDungeonMap& tile = Map("base_s0804_jail");
  ASSERT_TRUE(tile.IsSurfaceTile());
  EXPECT_TRUE(tile.IsCellExplored(2, 2));
  // Each row's explored cells lie in its first byte at either size.
  EXPECT_EQ(OrvaneTest::SaveHoldings(game()), held)
      << OrvaneTest::HoldingsDifference(held, OrvaneTest::SaveHoldings(game()));
  ExpectSavedAgainUnchanged();
}

// The villagers were creatures in the world's earlier version, and one of them kept no goods pile: in
// the world as it is now they are townsfolk, and the one without goods is given what a new game gives
// it, with a line. So is one that an entry of the square still holds out of the map: once a script
// releases it, the tile's load finds its goods.
TEST_F(EarlierMapStates, AMonsterTypeThatBecameATownsperson) {
  static const std::string hiding = "base_s0804_hiding";
  struct Case {
    const char* what;
    bool held;
  };
  for (const Case c : {Case{"free on the square", false}, Case{"held by an entry", true}}) {
    SCOPED_TRACE(c.what);
    StartAfresh();
    // The world as it is now and its earlier version, each with the villager's entry where it holds it;
    // in the earlier one the villagers are creatures, and villager 41 has no pile.
    WorldImage now = WorldImage::Sample("OrvaneBase.pdb");
    WorldImage earlier = now;
    for (WorldImage* image : {&now, &earlier}) {
      const bool before = image == &earlier;
      if (c.held) {
        ASSERT_EQ(Map("base_s0804").entries.size(), 11u);
        EditEntries(*image, Map("base_s0804"), [](auto& entries) {
          auto entry = std::make_unique<SMapEntry>();
          entry->id = 12;
          entry->names = std::make_unique<SMapEntryNames>();
          entry->names->name = hiding.c_str();
          entry->x = 4;
          entry->y = 10;
          entry->flags = SMapEntry::kFlagMonster;
          entries.push_back(std::move(entry));
        });
      }
      EditMonsters(*image, Map("base_s0804"), [&](auto& monsters) {
        for (auto& monster : monsters) {
          if (monster->id != 41) continue;
          if (c.held) monster->entryId = 12;
          if (before) monster->pileId = 0;
        }
      });
    }
    EditMonsterTypes(earlier, [](SMonsterTypes& types) {
      SMonsterType* villager = types.FindType("base_villager");
      ASSERT_NE(villager, nullptr);
      ASSERT_EQ(villager->category, SMonsterType::kCategoryPerson);
      villager->category = 2;
      // A walking creature is drawn from a creature's look.
      villager->appearanceName = "bres_rat";
    });
    earlier.InstallIn(user / "docs", "OrvaneBase.pdb");
    StartGame();
    NewGame();
    const SMonster* villager = Map("base_s0804").FindMonsterById(41);
    ASSERT_NE(villager, nullptr);
    ASSERT_NE(villager->type->category, SMonsterType::kCategoryPerson);
    ASSERT_EQ(villager->pileId, 0);
    ASSERT_EQ(Map("base_s0804").IsFree(*villager), !c.held);
    QuickSave();

    now.InstallIn(user / "docs", "OrvaneBase.pdb");
    ASSERT_TRUE(Continue());
    EXPECT_EQ(LogLines(),
              std::vector<std::string>{Loaded(", but monster 41 of the map \"base_s0804\", a base_villager, "
                                              "had no goods pile: it was given new goods")});
    SDungeonMap& square = Map("base_s0804");
    const SMonster* townsperson = square.FindMonsterById(41);
    ASSERT_NE(townsperson, nullptr);
    const SItemList* goods = square.FindItemPileById(townsperson->pileId);
    ASSERT_NE(goods, nullptr);
    // Everything else as it was saved; the new goods are all that is new.
    std::vector<std::string> holding = OrvaneTest::SaveHoldings(game());
    const std::string newGoods = "map base_s0804 pile " + std::to_string(townsperson->pileId) + " ";
    std::erase_if(holding, [&](const std::string& line) { return line.rfind(newGoods, 0) == 0; });
    EXPECT_EQ(holding, held) << OrvaneTest::HoldingsDifference(held, holding);
    ExpectSavedAgainUnchanged();
    if (c.held) {
      // A script lets it out, and the tile's window is loaded again, as a step onto another tile loads it.
      SScriptValue first, second, third;
      std::optional<SScriptValue> result;
      game().engineManager->CallFunction(hiding.c_str(), 110, first, second, third, result);
      ASSERT_TRUE(Map("base_s0804").IsFree(*Map("base_s0804").FindMonsterById(41)));
      game().stateGame->LoadWindow();
      Play("wait 10\n");
    }
    const SDungeonMap& played = Map("base_s0804");
    const SItemList* filled = played.FindItemPileById(played.FindMonsterById(41)->pileId);
    ASSERT_NE(filled, nullptr);
    EXPECT_TRUE(filled->flags & SItemList::kFlagLootGenerated)
        << "filled from the type's goods as the tile loaded";
    if (c.held) ExpectSavedAgainUnchanged();
  }
}

// The den's walls closed round the wolf where it stood when the game was saved, the crypt's grave goods
// walled in at (4, 2), or a wall laid as the floor under them, in a later version of the world that the
// world tool builds (the goods that the world places moved out of the rock): each comes onto the nearest
// cell where it can stand, with a line, and the goods stay together.
TEST_F(EarlierMapStates, AMonsterOrAPileInRockNowComesOntoTheNearestCell) {
  struct Case {
    const char* what;
    bool crypt;  // the party saved in the crypt's hall, else at the rat's door
    std::function<void(WorldImage&, const SDungeonMap&)> later;
    std::string line;
  };
  const auto goodsOutOfTheRock = [](WorldImage& image, const SDungeonMap& crypt) {
    EditPiles(image, crypt, [](auto& piles) {
      ASSERT_EQ(std::make_pair(piles.at(0)->x, piles.at(0)->y), std::make_pair(uint8_t(4), uint8_t(2)));
      piles[0]->y = 1;
    });
  };
  const Case cases[] = {
      // The wolf walked its den to (19, 4) by the time of the save.
      {"the den's wall round the wolf", false,
       [](WorldImage& image, const SDungeonMap& level) {
         image.CellAsAnother(level, {19, 4}, {18, 0});
       },
       ", but monster 2, a base_wolf, stood at (19, 4) on a cell of the map \"base_d1\" it cannot stand on "
       "now: "
       "it stands at (19, 3)"},
      {"the grave goods walled in", true,
       [&](WorldImage& image, const SDungeonMap& crypt) {
         image.CellAsAnother(crypt, {4, 2}, {0, 0});
         goodsOutOfTheRock(image, crypt);
       },
       ", but item pile 1 lay at (4, 2) on a cell of the map \"base_yewcrypt\" it cannot lie on now: it lies "
       "at (4, 1)"},
      {"a wall laid as the floor under the grave goods", true,
       [&](WorldImage& image, const SDungeonMap& crypt) {
         WallAsFloor(image, crypt, {4, 2});
         goodsOutOfTheRock(image, crypt);
       },
       ", but item pile 1 lay at (4, 2) on a cell of the map \"base_yewcrypt\" it cannot lie on now: it lies "
       "at (4, 1)"},
  };
  // What a pile holds, by its items' types.
  const auto goods = [](const SItemList* pile) {
    std::vector<std::string> types;
    for (int i = 0; pile != nullptr && i < pile->Count(); ++i)
      types.push_back(pile->entries[i]->type->name.name);
    return types;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartAfresh();
    ASSERT_NO_FATAL_FAILURE(NewGameAtTheRatsDoor());
    if (c.crypt) GoTo("base_yewcrypt", 4, 4, 0);
    SDungeonMap& map = Map(c.crypt ? "base_yewcrypt" : "base_d1");
    // The dagger, the two potions and the chain mail.
    const std::vector<std::string> graveGoods = goods(c.crypt ? map.FindItemPileById(1) : nullptr);
    ASSERT_EQ(graveGoods.size(), c.crypt ? 4u : 0u);
    QuickSave();

    WorldImage later = WorldImage::Sample("OrvaneBase.pdb");
    c.later(later, map);
    later.InstallIn(user / "docs", "OrvaneBase.pdb");
    ASSERT_TRUE(Continue());
    EXPECT_EQ(LogLines(), std::vector<std::string>{Loaded(c.line)});
    if (c.crypt) EXPECT_EQ(goods(Map("base_yewcrypt").FindItemPileById(1)), graveGoods);
    ExpectSavedAgainUnchanged();
  }
}

// The crypt's plate walled up in a later version of the world, with the bread the party left on it: the
// nearest cell where nothing blocks holds the grave goods, and a cell shows one pile, so the bread comes
// onto the nearest cell that holds none, and each pile is found where the line says.
TEST_F(EarlierMapStates, APileOutOfRockComesOntoACellThatHoldsNoPile) {
  StartAfresh();
  NewGame();
  GoTo("base_yewcrypt", 4, 3, 0);
  ASSERT_NO_FATAL_FAILURE(DropOnTheFloor("base_bread"));
  GoTo("base_yewcrypt", 4, 4, 0);
  const SDungeonMap& crypt = Map("base_yewcrypt");
  const SItemList* bread = crypt.FindItemPileById(2);
  ASSERT_NE(bread, nullptr);
  ASSERT_EQ(std::make_pair(bread->x, bread->y), std::make_pair(uint8_t(4), uint8_t(3)));
  QuickSave();

  WorldImage later = WorldImage::Sample("OrvaneBase.pdb");
  later.CellAsAnother(crypt, {4, 3}, {0, 0});
  later.InstallIn(user / "docs", "OrvaneBase.pdb");
  ASSERT_TRUE(Continue());
  EXPECT_EQ(LogLines(),
            std::vector<std::string>{Loaded(", but item pile 2 lay at (4, 3) on a cell of the map "
                                            "\"base_yewcrypt\" it cannot lie on now: it lies at (3, 3)")});
  // Where each lies, by what it holds.
  std::map<std::pair<int, int>, std::vector<std::string>> lying;
  for (const auto& pile : Map("base_yewcrypt").itemPiles)
    for (int i = 0; i < pile->Count(); ++i)
      lying[{pile->x, pile->y}].push_back(pile->entries[i]->type->name.name);
  EXPECT_EQ(lying, (std::map<std::pair<int, int>, std::vector<std::string>>{
                       {{3, 3}, {"base_bread"}},
                       {{4, 2}, {"base_dagger", "base_phealstrong", "base_phealstrong", "base_chainmail"}}}));
  ExpectSavedAgainUnchanged();
}

// Monsters whose type a later version of the world changed under them: the den's wolf, held by its
// entry, made a rat, and the crypt's old rat, which no entry holds and which is numbered below the count
// the save kept for the crypt, made a wolf. The saved state was kept for the old type, so each starts as
// the world sets it, on the world's cell, with a line.
TEST_F(EarlierMapStates, AMonsterWhoseTypeTheWorldChangedStartsAsTheWorldSetsIt) {
  struct Case {
    const char* what;
    const char* map;
    const char* type;
    std::pair<int, int> cell;  // the world's
    std::string line;
  };
  const Case cases[] = {
      {"the den's wolf made a rat",
       "base_d1",
       "base_rat",
       {19, 2},
       ", but monster 2 of the map \"base_d1\", a base_wolf when saved, is a base_rat now: it starts as the "
       "world sets it"},
      {"the crypt's old rat made a wolf",
       "base_yewcrypt",
       "base_wolf",
       {1, 4},
       ", but monster 2 of the map \"base_yewcrypt\", a base_oldrat when saved, is a base_wolf now: it "
       "starts "
       "as the world sets it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartAfresh();
    ASSERT_NO_FATAL_FAILURE(NewGameAtTheRatsDoor());
    GoTo("base_yewcrypt", 4, 4, 0);
    QuickSave();

    WorldImage later = WorldImage::Sample("OrvaneBase.pdb");
    const SMonsterType* type = game().monsterTypes.FindType(c.type);
    ASSERT_NE(type, nullptr);
    EditMonsters(later, Map(c.map), [&](auto& monsters) {
      for (auto& monster : monsters)
        if (monster->id == 2) monster->type = type;
    });
    later.InstallIn(user / "docs", "OrvaneBase.pdb");
    ASSERT_TRUE(Continue());
    EXPECT_EQ(LogLines(), std::vector<std::string>{Loaded(c.line)});
    const SMonster* monster = Map(c.map).FindMonsterById(2);
    ASSERT_NE(monster, nullptr);
    EXPECT_STREQ(monster->type->name.name, c.type);
    EXPECT_EQ(std::make_pair(monster->x, monster->y), c.cell);
    EXPECT_EQ(monster->hitPoints, monster->MaxHitPoints());
    ExpectSavedAgainUnchanged();
  }
}

// A later version of the world renamed the wolf's type, base_wolf to base_greywolf, with the same ids and
// entries. The den's wolf, saved alive, is of a type no loaded world defines: the world's grey wolf in its
// place starts as the world sets it, with the line of a changed type and none of a dropped one.
TEST_F(EarlierMapStates, AMonsterWhoseTypeTheWorldRenamedStartsAsTheWorldSetsIt) {
  static const std::string renamed = "base_greywolf";
  StartAfresh();
  ASSERT_NO_FATAL_FAILURE(NewGameAtTheRatsDoor());
  ASSERT_STREQ(Map("base_d1").FindMonsterById(2)->type->name.name, "base_wolf");
  QuickSave();

  WorldImage later = WorldImage::Sample("OrvaneBase.pdb");
  EditMonsterTypes(later, [](SMonsterTypes& types) {
    SMonsterType* wolf = types.FindType("base_wolf");
    ASSERT_NE(wolf, nullptr);
    wolf->name.SetName(renamed.c_str());
  });
  // The world's local table of monster types names it too.
  later.ReplaceText(std::string("base_wolf") + '\0', renamed + '\0');
  later.InstallIn(user / "docs", "OrvaneBase.pdb");
  ASSERT_TRUE(Continue());
  EXPECT_EQ(LogLines(),
            std::vector<std::string>{
                Loaded(", but monster 2 of the map \"base_d1\", a base_wolf when saved, is a base_greywolf "
                       "now: it starts as the world sets it")});
  const SMonster* wolf = Map("base_d1").FindMonsterById(2);
  ASSERT_NE(wolf, nullptr);
  EXPECT_EQ(wolf->type->name.name, renamed);
  EXPECT_EQ(std::make_pair(wolf->x, wolf->y), std::make_pair(19, 2));
  EXPECT_EQ(wolf->hitPoints, wolf->MaxHitPoints());
  ExpectSavedAgainUnchanged();
}

// What a later version of the world no longer places, though the save holds it: the den's wolf, held by
// its entry; the crypt's old rat, which no entry holds, numbered below the count the save kept for the
// crypt; the crypt's grave goods on the floor. Each is kept as saved and named in a line, by the id the
// map's text gives it.
TEST_F(EarlierMapStates, WhatTheWorldNoLongerPlacesIsKeptAndNamed) {
  struct Case {
    const char* what;
    const char* map;
    std::function<void(WorldImage&, const SDungeonMap&)> later;
    std::string line;
  };
  const auto withoutMonster = [](WorldImage& image, const SDungeonMap& map) {
    EditMonsters(image, map, [](auto& monsters) {
      std::erase_if(monsters, [](const auto& monster) { return monster->id == 2; });
    });
  };
  const Case cases[] = {
      {"the den's wolf", "base_d1", withoutMonster,
       ", but monster 2 of the map \"base_d1\", a base_wolf held by entry 11 \"base_d1_wolf\", is none the "
       "world places now: it was kept as saved"},
      {"the crypt's old rat", "base_yewcrypt", withoutMonster,
       ", but monster 2 of the map \"base_yewcrypt\", a base_oldrat, is none the world places now: it was "
       "kept "
       "as saved"},
      {"the crypt's grave goods", "base_yewcrypt",
       [](WorldImage& image, const SDungeonMap& crypt) {
         EditPiles(image, crypt, [](auto& piles) { piles.clear(); });
       },
       ", but item pile 1 (base_dagger, 2 base_phealstrong and base_chainmail) of the map "
       "\"base_yewcrypt\", at (4, 2), is none the world places now: it was kept as saved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartAfresh();
    ASSERT_NO_FATAL_FAILURE(NewGameAtTheRatsDoor());
    GoTo("base_yewcrypt", 4, 4, 0);
    QuickSave();

    WorldImage later = WorldImage::Sample("OrvaneBase.pdb");
    c.later(later, Map(c.map));
    later.InstallIn(user / "docs", "OrvaneBase.pdb");
    ASSERT_TRUE(Continue());
    EXPECT_EQ(LogLines(), std::vector<std::string>{Loaded(c.line)});
    EXPECT_EQ(OrvaneTest::SaveHoldings(game()), held)
        << OrvaneTest::HoldingsDifference(held, OrvaneTest::SaveHoldings(game()));
    ExpectSavedAgainUnchanged();
  }
}

// In the cyclops' cave, whose world numbers play's monsters from 1, the shaman (monster 3) killed and a
// skeleton made by a script, which takes the shaman's id. Continued on the same world, and on a later
// version that no longer places the shaman, the skeleton stays as play made it, without a line.
TEST_F(EarlierMapStates, AMonsterPlayMadeOnAKilledMonstersIdStaysAsMade) {
  struct Case {
    const char* what;
    bool withoutShaman;
  };
  const Case cases[] = {{"the same world", false}, {"a later world without the shaman", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartAfresh();
    NewGame();
    GoTo("base_woodcave", 6, 4, 0);
    SDungeonMap& cave = Map("base_woodcave");
    SMonster* shaman = cave.FindMonsterById(3);
    ASSERT_NE(shaman, nullptr);
    ASSERT_STREQ(shaman->type->name.name, "base_shaman");
    game().stateGame->FireMonsterEvent(SMonsterType::kEventKilled, cave, *shaman, shaman->x, shaman->y);
    ASSERT_EQ(cave.FindMonsterById(3), nullptr);
    RunScript("createmonsterpos(\"base_skeleton\", 5, 2);");
    const SMonster* made = cave.FindMonsterById(3);
    ASSERT_NE(made, nullptr) << "the lowest free id";
    ASSERT_STREQ(made->type->name.name, "base_skeleton");
    QuickSave();

    if (c.withoutShaman) {
      WorldImage later = WorldImage::Sample("OrvaneBase.pdb");
      EditMonsters(later, cave, [](auto& monsters) {
        std::erase_if(monsters, [](const auto& monster) { return monster->id == 3; });
      });
      later.InstallIn(user / "docs", "OrvaneBase.pdb");
    }
    ASSERT_TRUE(Continue());
    EXPECT_EQ(LogLines(), std::vector<std::string>{});
    const SMonster* kept = Map("base_woodcave").FindMonsterById(3);
    ASSERT_NE(kept, nullptr);
    EXPECT_STREQ(kept->type->name.name, "base_skeleton");
    EXPECT_EQ(std::make_pair(kept->x, kept->y), std::make_pair(5, 2));
    EXPECT_EQ(OrvaneTest::SaveHoldings(game()), held)
        << OrvaneTest::HoldingsDifference(held, OrvaneTest::SaveHoldings(game()));
    ExpectSavedAgainUnchanged();
  }
}

// What a later version of the world places in the crypt that it did not when the game was saved: a rat
// in the hall's south-east corner and a heap by the north wall. Each comes as the world sets it, with a
// line; where play made a monster or a pile on its id before the save (a skeleton a script raised, the
// short sword dropped on the floor), that keeps its id and the world's takes the next one free.
TEST_F(EarlierMapStates, WhatTheWorldPlacesSinceComesWithALine) {
  struct Case {
    const char* what;
    bool playMadeOnTheirIds;
    uint8_t rat;
    uint8_t heap;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"on free ids",
       false,
       3,
       2,
       {", but item pile 2 of the map \"base_yewcrypt\", at (7, 1), is new since: it starts as the world "
        "sets it",
        ", but monster 3 of the map \"base_yewcrypt\", a base_rat, is new since: it starts as the world sets "
        "it"}},
      {"on ids play gave out",
       true,
       4,
       3,
       {", but item pile 2 of the map \"base_yewcrypt\", at (7, 1), is new since: it starts as the world "
        "sets "
        "it, as item pile 3",
        ", but monster 3 of the map \"base_yewcrypt\", a base_rat, is new since: it starts as the world sets "
        "it, "
        "as monster 4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartAfresh();
    ASSERT_NO_FATAL_FAILURE(NewGameAtTheRatsDoor());
    GoTo("base_yewcrypt", 4, 4, 0);
    SDungeonMap& crypt = Map("base_yewcrypt");
    if (c.playMadeOnTheirIds) {
      RunScript("createmonsterpos(\"base_skeleton\", 6, 4);");
      ASSERT_NE(crypt.FindMonsterById(3), nullptr);
      ASSERT_NO_FATAL_FAILURE(DropOnTheFloor("base_weap_shortswordcheap"));
      ASSERT_NE(crypt.FindItemPileById(2), nullptr);
    }
    QuickSave();

    WorldImage later = WorldImage::Sample("OrvaneBase.pdb");
    const SMonsterType* rat = game().monsterTypes.FindType("base_rat");
    EditMonsters(later, crypt, [&](auto& monsters) {
      auto added = std::make_unique<SMonster>();
      added->type = rat;
      added->id = 3;
      added->x = 7;
      added->y = 4;
      monsters.push_back(std::move(added));
    });
    EditPiles(later, crypt, [](auto& piles) {
      auto heap = std::make_unique<SItemList>();
      heap->id = 2;
      heap->x = 7;
      heap->y = 1;
      auto spec = std::make_unique<SLootSpec>();
      spec->typeNumber = piles.at(0)->lootSpecs[0]->typeNumber;
      heap->lootSpecs.Add(std::move(spec));
      piles.push_back(std::move(heap));
    });
    later.InstallIn(user / "docs", "OrvaneBase.pdb");
    ASSERT_TRUE(Continue());
    std::vector<std::string> lines;
    for (const std::string& line : c.lines) lines.push_back(Loaded(line));
    EXPECT_EQ(LogLines(), lines);
    const SDungeonMap& now = Map("base_yewcrypt");
    const SMonster* placed = now.FindMonsterById(c.rat);
    ASSERT_NE(placed, nullptr);
    EXPECT_STREQ(placed->type->name.name, "base_rat");
    EXPECT_EQ(std::make_pair(placed->x, placed->y), std::make_pair(7, 4));
    const SItemList* heap = now.FindItemPileById(c.heap);
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(std::make_pair(heap->x, heap->y), std::make_pair(uint8_t(7), uint8_t(1)));
    if (c.playMadeOnTheirIds) {
      EXPECT_STREQ(now.FindMonsterById(3)->type->name.name, "base_skeleton");
      const SItemList* dropped = now.FindItemPileById(2);
      ASSERT_NE(dropped, nullptr);
      ASSERT_EQ(dropped->Count(), 1);
      EXPECT_STREQ(dropped->GetEntry(0)->type->name.name, "base_weap_shortswordcheap");
    }
    ExpectSavedAgainUnchanged();
  }
}

// Entries that the world's later version changed under their names: the den's door and the rat's door
// swapped names (the rat's door opened before the save), or the plaque in the first room made a door,
// closed as the world sets it. Each saved state still goes to the entry of its name, which is named
// where it stands elsewhere now; the plaque's state, kept for a plaque, would open the door, so the door
// starts as the world sets it, with a line.
TEST_F(EarlierMapStates, AnEntryThatChangedUnderItsNameIsNamed) {
  struct Case {
    const char* what;
    std::function<void(WorldImage&, const SDungeonMap&)> later;
    std::vector<std::string> lines;
    // Each entry's flags after the load.
    std::map<std::string, int> flags;
  };
  const Case cases[] = {
      {"the doors swapped names",
       [](WorldImage& image, const SDungeonMap& level) {
         EditEntries(image, level,
                     [](auto& entries) { std::swap(entries.at(7)->names, entries.at(16)->names); });
       },
       {", but entry 17 \"base_d1_dendoor\" of the map \"base_d1\" was saved at (19, 5) and stands at (18, "
        "7) "
        "now",
        ", but entry 8 \"base_d1_ratdoor\" of the map \"base_d1\" was saved at (18, 7) and stands at (19, 5) "
        "now"},
       // The open door at (19, 5) now, the closed one at (18, 7).
       {{"base_d1_ratdoor", 0x05}, {"base_d1_dendoor", 0x07}}},
      {"the plaque made a door",
       [](WorldImage& image, const SDungeonMap& level) {
         std::vector<WorldImage::CellBytes> cells =
             WorldImage::DungeonCells(image.Record(level.recordBase), size_t(level.areaW) * level.areaH);
         // The first room's door cell at (7, 3), laid at the plaque's (5, 1) with the plaque's entry 10.
         WorldImage::CellBytes door = cells[size_t(3 - level.areaY) * level.areaW + size_t(7 - level.areaX)];
         ASSERT_EQ(door.entryAt.size(), 1u);
         door.bytes[door.entryAt[0]] = 10;
         cells[size_t(1 - level.areaY) * level.areaW + size_t(5 - level.areaX)] = door;
         image.SetRecord(level.recordBase, WorldImage::DungeonCellRecord(cells));
         EditEntries(image, level, [](auto& entries) {
           ASSERT_STREQ(entries.at(9)->GetName(), "base_d1_plaque");
           entries[9]->flags = 0x07;
         });
       },
       {", but entry 10 \"base_d1_plaque\" of the map \"base_d1\" holds a map object of kind 20 now, where "
        "the "
        "save kept the state of a map object of kind 7: it starts as the world sets it"},
       {{"base_d1_plaque", 0x07}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartAfresh();
    ASSERT_NO_FATAL_FAILURE(NewGameAtTheRatsDoor());
    // The rat's door opened.
    Play("key Space\nwait 40\n");
    ASSERT_EQ(Map("base_d1").FindEntryByName("base_d1_ratdoor")->flags, 0x05);
    ASSERT_EQ(Map("base_d1").FindEntryByName("base_d1_plaque")->flags, 0x05);
    QuickSave();

    WorldImage later = WorldImage::Sample("OrvaneBase.pdb");
    c.later(later, Map("base_d1"));
    later.InstallIn(user / "docs", "OrvaneBase.pdb");
    ASSERT_TRUE(Continue());
    std::vector<std::string> lines;
    for (const std::string& line : c.lines) lines.push_back(Loaded(line));
    EXPECT_EQ(LogLines(), lines);
    for (const auto& [name, flags] : c.flags) {
      const SMapEntry* entry = Map("base_d1").FindEntryByName(name.c_str());
      ASSERT_NE(entry, nullptr) << name;
      EXPECT_EQ(entry->flags, flags) << name;
    }
    ExpectSavedAgainUnchanged();
  }
}

// Record 3008 with the kinds of map object its entries hold, laid by hand: the lists, then the tag 'K'
// and each identity's kind, in the lists' order. The kinds read back as they were written; a kind no map
// object has is refused.
TEST(EntryKindsRecord, HandLaidBytesReadAndWriteBackAlike) {
  const std::vector<uint8_t> bytes = {'E',  0,    1,   0,                  // tag, pad, one list
                                      0xC3, 0x0B, 2,   0,                  // record 3011, two entries
                                      5,    'g',  'a', 't', 'e', 0, 7, 3,  // entry 5 "gate" at (7, 3)
                                      9,    0,    34,  0,  // entry 9 without a name at (34, 0)
                                      'K',  20,   0,       // a door, no map object
                                      0};                  // the container's padding
  PdbRecord record = OrvaneTest::RecordOf(bytes);
  SArchive reader(nullptr);
  reader.SetChecking(true);
  reader.AttachRecord(record);
  SSaveManager::EntryIdentities identities;
  SSaveManager::SerializeEntryIdentities(reader, identities);
  ASSERT_FALSE(reader.HasFailed()) << reader.GetFailure();
  const SSaveManager::EntryIdentities expected = {{3011, {{5, "gate", 7, 3, 20}, {9, "", 34, 0, 0}}}};
  EXPECT_EQ(identities, expected);
  std::vector<uint8_t> written =
      OrvaneTest::Written([&](SArchive& a) { SSaveManager::SerializeEntryIdentities(a, identities); });
  written.resize(bytes.size(), 0);
  EXPECT_EQ(written, bytes);

  std::vector<uint8_t> unknown = bytes;
  unknown[21] = 44;
  record = OrvaneTest::RecordOf(unknown);
  reader.AttachRecord(record);
  SSaveManager::SerializeEntryIdentities(reader, identities);
  EXPECT_EQ(reader.GetFailure(),
            "entry 5 of record 3011 holds a map object of kind 44, which no map object has");
}

// Record 3008 with what the world placed on each listed map, laid by hand: after the lists (and the kinds,
// when any is known) the tag 'W', then for each list the count and the ids of the monsters, then of the
// piles, each ascending. They read back as written; ids out of their order, or 0, are refused.
TEST(WorldPlacementsRecord, HandLaidBytesReadAndWriteBackAlike) {
  const std::vector<uint8_t> bytes = {'E',  0,    1,   0,                  // tag, pad, one list
                                      0xC3, 0x0B, 1,   0,                  // record 3011, one entry
                                      5,    'g',  'a', 't', 'e', 0, 7, 3,  // entry 5 "gate" at (7, 3)
                                      'W',  2,    1,   40,                 // monsters 1 and 40
                                      1,    3,                             // pile 3
                                      0};                                  // the container's padding
  PdbRecord record = OrvaneTest::RecordOf(bytes);
  SArchive reader(nullptr);
  reader.SetChecking(true);
  reader.AttachRecord(record);
  SSaveManager::EntryIdentities identities;
  SSaveManager::WorldPlacements placements;
  SSaveManager::SerializeEntryIdentities(reader, identities, &placements);
  ASSERT_FALSE(reader.HasFailed()) << reader.GetFailure();
  EXPECT_EQ(identities, (SSaveManager::EntryIdentities{{3011, {{5, "gate", 7, 3}}}}));
  EXPECT_EQ(placements, (SSaveManager::WorldPlacements{{3011, {{1, 40}, {3}}}}));
  std::vector<uint8_t> written = OrvaneTest::Written(
      [&](SArchive& a) { SSaveManager::SerializeEntryIdentities(a, identities, &placements); });
  written.resize(bytes.size(), 0);
  EXPECT_EQ(written, bytes);

  struct Case {
    const char* what;
    size_t at;
    uint8_t byte;
    std::string failure;
  };
  const Case cases[] = {
      {"monsters out of their order", 18, 50,
       "the world's monsters of record 3011 are not listed in order, each once"},
      {"a pile of id 0", 21, 0, "the world's item piles of record 3011 are not listed in order, each once"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> damaged = bytes;
    damaged[c.at] = c.byte;
    record = OrvaneTest::RecordOf(damaged);
    reader.AttachRecord(record);
    SSaveManager::SerializeEntryIdentities(reader, identities, &placements);
    EXPECT_EQ(reader.GetFailure(), c.failure);
  }
}

// Record 3008 with the placings each map state holds as the world placed them, laid by hand: after the
// tag 'W' and its lists the tag 'O', then for each list the count and the ids of those monsters, then of
// those piles, each ascending and each one the world placed. They read back as written; an id the world
// did not place, ids out of their order, or 0, are refused.
TEST(WorldOwnRecord, HandLaidBytesReadAndWriteBackAlike) {
  const std::vector<uint8_t> bytes = {'E',  0,    1,   0,                  // tag, pad, one list
                                      0xC3, 0x0B, 1,   0,                  // record 3011, one entry
                                      5,    'g',  'a', 't', 'e', 0, 7, 3,  // entry 5 "gate" at (7, 3)
                                      'W',  2,    1,   40,                 // monsters 1 and 40
                                      1,    3,                             // pile 3
                                      'O',  1,    40,                      // monster 40 as placed
                                      1,    3,                             // pile 3 as placed
                                      0};                                  // the container's padding
  PdbRecord record = OrvaneTest::RecordOf(bytes);
  SArchive reader(nullptr);
  reader.SetChecking(true);
  reader.AttachRecord(record);
  SSaveManager::EntryIdentities identities;
  SSaveManager::WorldPlacements placements;
  SSaveManager::SerializeEntryIdentities(reader, identities, &placements);
  ASSERT_FALSE(reader.HasFailed()) << reader.GetFailure();
  EXPECT_EQ(placements, (SSaveManager::WorldPlacements{{3011, {{1, 40}, {3}, true, {40}, {3}}}}));
  std::vector<uint8_t> written = OrvaneTest::Written(
      [&](SArchive& a) { SSaveManager::SerializeEntryIdentities(a, identities, &placements); });
  written.resize(bytes.size(), 0);
  EXPECT_EQ(written, bytes);

  struct Case {
    const char* what;
    size_t at;
    uint8_t byte;
    std::string failure;
  };
  const Case cases[] = {
      {"a monster the world did not place", 24, 7,
       "the monsters held as the world placed them of record 3011 name 7, which the world did not place"},
      {"a monster of id 0", 24, 0,
       "the monsters held as the world placed them of record 3011 are not listed in order, each once"},
      {"a pile the world did not place", 26, 2,
       "the item piles held as the world placed them of record 3011 name 2, which the world did not place"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> damaged = bytes;
    damaged[c.at] = c.byte;
    record = OrvaneTest::RecordOf(damaged);
    reader.AttachRecord(record);
    SSaveManager::SerializeEntryIdentities(reader, identities, &placements);
    EXPECT_EQ(reader.GetFailure(), c.failure);
  }
}

}  // namespace
