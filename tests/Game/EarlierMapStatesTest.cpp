// Games saved on the sample world's maps as they were, continued on a later version of the world: a
// map that lost or gained an entry, a map of another size, a monster type that became a townsperson.
// Each save loads, a log line says what was dropped or changed, everything else is held as it was
// saved, and saved again it stays as it loaded. A monster that keeps a goods pile though it is no
// townsperson loads without a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/PdbRecord.h"
#include "Core/SArchive.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "Game/SSaveManager.h"
#include "Objects/SItemList.h"
#include "Objects/SMonsterType.h"
#include "Objects/SMonsterTypes.h"
#include "States/SStateGame.h"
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
       " without the state of entry 12 of the map \"base_s0804\", which no loaded world defines"},
      {"an entry new since",
       [](auto& entries) {
         ASSERT_EQ(entries.back()->id, 11);
         entries.pop_back();
       },
       ", but entry 11 of the map \"base_s0804\" is new since: it starts as the world sets it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    driver.reset();
    RemoveEarlierWorld();
    std::filesystem::remove_all(user / "saved/Orvane");
    StartGame();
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
// it, with a line.
TEST_F(EarlierMapStates, AMonsterTypeThatBecameATownsperson) {
  StartGame();
  WorldImage earlier = WorldImage::Sample("OrvaneBase.pdb");
  EditMonsterTypes(earlier, [](SMonsterTypes& types) {
    SMonsterType* villager = types.FindType("base_villager");
    ASSERT_NE(villager, nullptr);
    ASSERT_EQ(villager->category, SMonsterType::kCategoryPerson);
    villager->category = 2;
    // A walking creature is drawn from a creature's look.
    villager->appearanceName = "bres_rat";
  });
  EditMonsters(earlier, Map("base_s0804"), [](auto& monsters) {
    for (auto& monster : monsters)
      if (monster->id == 41) monster->pileId = 0;
  });
  earlier.InstallIn(user / "docs", "OrvaneBase.pdb");
  StartGame();
  NewGame();
  const SMonster* villager = Map("base_s0804").FindMonsterById(41);
  ASSERT_NE(villager, nullptr);
  ASSERT_NE(villager->type->category, SMonsterType::kCategoryPerson);
  ASSERT_EQ(villager->pileId, 0);
  QuickSave();

  RemoveEarlierWorld();
  ASSERT_TRUE(Continue());
  EXPECT_EQ(LogLines(),
            std::vector<std::string>{Loaded(", but monster 41 of the map \"base_s0804\", a base_villager, "
                                            "had no goods pile: it was given new goods")});
  SDungeonMap& square = Map("base_s0804");
  const SMonster* townsperson = square.FindMonsterById(41);
  ASSERT_NE(townsperson, nullptr);
  const SItemList* goods = square.FindItemPileById(townsperson->pileId);
  ASSERT_NE(goods, nullptr);
  EXPECT_TRUE(goods->flags & SItemList::kFlagLootGenerated)
      << "filled from the type's goods as the tile loaded";
  // Everything else as it was saved; the new goods are all that is new.
  std::vector<std::string> holding = OrvaneTest::SaveHoldings(game());
  const std::string newGoods = "map base_s0804 pile " + std::to_string(townsperson->pileId) + " ";
  std::erase_if(holding, [&](const std::string& line) { return line.rfind(newGoods, 0) == 0; });
  EXPECT_EQ(holding, held) << OrvaneTest::HoldingsDifference(held, holding);
  ExpectSavedAgainUnchanged();
}

}  // namespace
