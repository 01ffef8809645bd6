// The sample maps' records in the built base package decode to what their sources say.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

#include "Core/PdbFile.h"
#include "Core/SArchive.h"
#include "Core/SFileStore.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SDungeonWorld.h"
#include "Main/GameSetup.h"
#include "common/MapSource.h"
#include "support/SampleGame.h"

namespace {

const std::string kMaps = std::string(ORVANE_SOURCE_DIR) + "/sampledata/worlds/base/maps";

class SampleMaps : public ::testing::Test {
 protected:
  // The resource system is one instance shared by the whole process, so paths and cached resources
  // left by an earlier test are dropped before the sample folder is added. TearDown does the same
  // for the tests that follow.
  void SetUp() override {
    Daxo::ResourceSystem::Initialize();
    Resources().RemovePaths();
    Resources().ClearCache();
    GameSetup::RegisterResourceFactories();
    Resources().AddPath(OrvaneTest::SampleDataFolder());
  }
  void TearDown() override {
    Resources().RemovePaths();
    Resources().ClearCache();
  }
  static Daxo::ResourceSystem& Resources() { return Daxo::ResourceSystem::Instance(); }

  // Declared before base_, which is given its address, so it is built first and destroyed last.
  SFileStore files_{nullptr, "/nonexistent"};
  PdbFile base_{nullptr, &files_};
};

// Flattens each cell to 30 numbers, ten for its sections and five for each of four sides, so one
// comparison covers the cell and a failure prints both lists. None may be 0 or 0xFFFF on either
// side, so both are brought to 0xFFFF first: a source 0 matches a read 0xFFFF, while a source 7
// matches only 7.
void ExpectSameCell(const SMapCell& a, const SMapCell& b, size_t i) {
  const auto words = [](const SMapCell& c) {
    std::vector<int> w = {c.section1Object,  c.section1Texture, c.section2Object, c.section2Texture,
                          c.section3Object,  c.section3Texture, c.section3Entry,  c.section4Object,
                          c.section4Texture, c.section3Extra};
    for (int s = 0; s < 4; ++s)
      w.insert(w.end(), {c.sideObject[s], c.sideTexture[s], c.sideEntry[s], c.sideOverlayObject[s],
                         c.sideOverlayTexture[s]});
    return w;
  };
  // The source's 0 is none, which the reader makes 0xFFFF.
  std::vector<int> expected = words(b);
  std::vector<int> read = words(a);
  for (int& v : expected)
    if (v == 0) v = 0xFFFF;
  for (int& v : read)
    if (v == 0) v = 0xFFFF;
  EXPECT_EQ(read, expected) << "cell " << i;
}

TEST_F(SampleMaps, TheFirstDungeonLevelDecodesToItsSource) {
  ASSERT_TRUE(std::filesystem::exists(OrvaneTest::SampleDataFolder() + "/pdbs/OrvaneBase.pdb"))
      << "build the sample-data target first";
  OrvaneTools::WorldMaps source;
  source.ReadFolder(kMaps);
  ASSERT_FALSE(source.maps.empty());
  ASSERT_EQ(source.maps[0].name, "base_d1");
  const OrvaneTools::MapContents& expected = source.maps[0].contents;
  SDungeonWorld world;
  // The world needs its names before decoding, since the cell and monster readers are handed it;
  // the monsters' type names are checked further down.
  source.names.FillWorld(world);

  ASSERT_TRUE(base_.Open("OrvaneBase"));
  OrvaneTools::MapContents read;
  // Copied from the source and not decoded, so the checks below say nothing about the area.
  read.area = expected.area;
  const int version = 133;
  // Reads one record, lets the given function decode it and checks that it was used up. Up to
  // three bytes may remain as padding; four or more mean that the decoder stopped early. The
  // record is freed on return, so this suits only contents that keep no pointers into it.
  auto decode = [&](uint16_t id, const std::function<void(SArchive&)>& function) {
    std::unique_ptr<PdbRecord> record = base_.ReadRecord(id);
    ASSERT_NE(record, nullptr) << id;
    SArchive archive(nullptr);
    archive.AttachRecord(*record);
    function(archive);
    // A database pads its records.
    EXPECT_LT(archive.Remaining(), 4u) << id;
  };
  const uint16_t b = OrvaneTools::WorldMaps::kFirstMapRecord;
  decode(b, [&](SArchive& a) { OrvaneTools::MapRecords::SerializeCells(a, read, world, version); });
  // Entries first: their texts live in the record, which the check below outlives only by reading.
  std::unique_ptr<PdbRecord> entries = base_.ReadRecord(b + 3);
  ASSERT_NE(entries, nullptr);
  SArchive entryArchive(nullptr);
  // This record is held by the test itself and not passed through decode, because GetName is still
  // called on the entries below.
  entryArchive.AttachRecord(*entries);
  OrvaneTools::MapRecords::SerializeEntries(entryArchive, read, version);
  decode(b + 2, [&](SArchive& a) { OrvaneTools::MapRecords::SerializeMonsters(a, read, world, version); });
  decode(b + 4, [&](SArchive& a) { OrvaneTools::MapRecords::SerializePiles(a, read, version); });

  // The level has 24 columns and 12 rows, 288 cells. The count is asserted before cells are
  // reached by index.
  ASSERT_EQ(read.cells.size(), 24u * 12u);
  EXPECT_EQ(read.cellFlags, expected.cellFlags);
  for (size_t i = 0; i < read.cells.size(); ++i) ExpectSameCell(read.cells[i], expected.cells[i], i);

  ASSERT_EQ(read.entries.size(), expected.entries.size());
  for (size_t i = 0; i < read.entries.size(); ++i) {
    const SMapEntry& r = *read.entries[i];
    const SMapEntry& e = *expected.entries[i];
    EXPECT_STREQ(r.GetName(), e.GetName());
    EXPECT_EQ(r.id, e.id);
    EXPECT_EQ(r.state, e.state);
    EXPECT_EQ(r.flags, e.flags);
    EXPECT_EQ(r.pileId, e.pileId);
    EXPECT_EQ(r.x, e.x);
    EXPECT_EQ(r.y, e.y);
  }
  // From here on, many values are written out in the test instead of taken from the source, so
  // they also catch a mistake that the source reader and the record reader share.
  EXPECT_EQ(read.nextEntryId, 18);

  // The rat in the corridor and the wolf in its den.
  struct MonsterCase {
    const char* type;
    int32_t x, y;
    uint8_t entryId;
  } monsters[] = {{"base_rat", 10, 6, 5}, {"base_wolf", 19, 2, 11}};
  // Asserted first, because the loop uses one index for both arrays.
  ASSERT_EQ(read.monsters.size(), std::size(monsters));
  for (size_t i = 0; i < std::size(monsters); ++i) {
    EXPECT_STREQ(read.monsters[i]->type->name.name, monsters[i].type);
    EXPECT_EQ(read.monsters[i]->x, monsters[i].x);
    EXPECT_EQ(read.monsters[i]->y, monsters[i].y);
    EXPECT_EQ(read.monsters[i]->entryId, monsters[i].entryId);
    EXPECT_EQ(read.monsters[i]->flags, 0x02);
  }

  // Two chests, the first room's and the den's, each kept when the level is restocked; and the chain
  // mail lying on the plate behind the trapped door.
  ASSERT_EQ(read.piles.size(), 3u);
  const SItemList& chest = *read.piles[0];
  EXPECT_EQ(chest.flags, SItemList::kFlagPersistent);
  ASSERT_EQ(chest.lootSpecs.Size(), 2);
  EXPECT_EQ(chest.lootSpecs[0]->typeNumber, 1);
  EXPECT_EQ(chest.lootSpecs[0]->quality, 80);
  EXPECT_EQ(chest.lootSpecs[1]->typeNumber, 0) << "a random item";
  EXPECT_EQ(read.piles[1]->flags, SItemList::kFlagPersistent);
  EXPECT_EQ(read.piles[1]->lootSpecs.Size(), 3);
  EXPECT_EQ(read.piles[2]->x, 4);
  EXPECT_EQ(read.piles[2]->y, 10);
  // The order counts as well as the names, because stored numbers refer to positions in such
  // lists, as the variant lookup below does.
  EXPECT_EQ(source.names.items,
            (std::vector<std::string>{"base_dagger", "base_phealstrong", "base_shortsword", "base_letterhome",
                                      "base_chainmail", "base_permstrength"}));

  // The planter shows the red flower, and the chest's entry holds the pile.
  const size_t planter = 2 * 24 + 2;
  // Stored texture numbers count from 1, as 0 is none, so one is taken off to index the list.
  EXPECT_EQ(source.names.variants[size_t(read.cells[planter].section3Texture) - 1], "bres_flower06red");
  // The entry refers to its pile by id and not by pointer, so the ids in two separate records have
  // to agree.
  EXPECT_EQ(read.entries[3]->pileId, chest.id);
}

}  // namespace
