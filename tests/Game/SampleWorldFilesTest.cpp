// An extra world among the resources that is damaged is left out of the game with a line in the error
// log; the base game starts and plays without it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Core/PdbFile.h"
#include "Core/PdbHeader.h"
#include "Core/SFileStore.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SSaveManager.h"
#include "common/PlayDriver.h"
#include "support/SampleGame.h"

namespace {

using WorldBytes = std::vector<uint8_t>;

WorldBytes SampleIsle() {
  std::ifstream in(OrvaneTest::SampleDataFolder() + "/pdbs/OrvaneIsle.pdb", std::ios::binary);
  return WorldBytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where a record of the container starts, and where its table entry lies.
struct PlacedRecord {
  uint32_t offset = 0;
  size_t entry = 0;
};
PlacedRecord PlaceOf(const WorldBytes& bytes, uint16_t id) {
  SFileStore store(nullptr, "/nonexistent");
  PdbFile file(nullptr, &store);
  EXPECT_TRUE(file.TryOpenBytes("world", bytes, nullptr));
  const auto& table = file.GetRecordTable();
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].id == id) return {table[i].offset, PdbHeader::kSize + 8 * i};
  ADD_FAILURE() << "no record " << id;
  return {};
}

class SampleWorldFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OrvaneTest::SampleDataIsBuilt()) << "build the sample-data target first";
  }

  // The sample game with the isle's database in the user's own folder, which overrides the sample's.
  void StartWithIsle(const WorldBytes& isle) {
    OrvaneTools::PlayDriver::Options options;
    options.data = OrvaneTest::SampleDataFolder();
    driver = std::make_unique<OrvaneTools::PlayDriver>(options);
    isleFile = driver->DocumentsFolder() + "/Orvane/pdbs/OrvaneIsle.pdb";
    std::filesystem::create_directories(std::filesystem::path(isleFile).parent_path());
    std::ofstream out(isleFile, std::ios::binary);
    out.write(reinterpret_cast<const char*>(isle.data()), std::streamsize(isle.size()));
    out.close();
    driver->Start();
  }
  SGame& game() { return *driver->game(); }
  std::string Log() {
    std::ifstream in(driver->SavedGamesFolder() + "/Orvane/logs/errorlog.txt");
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool IsleListed() {
    for (const SWorldFileEntry& entry : game().worldList.fileEntries)
      if (entry.worldId == "isle") return true;
    return false;
  }

  std::unique_ptr<OrvaneTools::PlayDriver> driver;
  std::string isleFile;
};

TEST_F(SampleWorldFiles, AnIsleWhoseRecordsDoNotReadIsLeftOutAndTheBaseGameStarts) {
  WorldBytes isle = SampleIsle();
  ASSERT_FALSE(isle.empty());
  // The count of the map-object chunk (record 4013, after its tag and a fill byte) runs past the record.
  isle[PlaceOf(isle, 4013).offset + 3] = 0x40;
  StartWithIsle(isle);
  EXPECT_FALSE(IsleListed());
  EXPECT_EQ(Log(), "The world \"" + isleFile +
                       "\" was left out: Orvane v1.9.4: Error in Core/SArchive at line 152. "
                       "[Damaged record \"" +
                       isleFile +
                       " record 4013\": a count of 16384 (of 16 bytes or more "
                       "each) does not fit in the 4 bytes left after offset 4]\n");
  // New game: the base world and its packages, nothing of the isle in the tables.
  ASSERT_TRUE(game().saveManager.StartNewGame());
  ASSERT_NE(game().currentWorld, nullptr);
  EXPECT_EQ(std::string(game().currentWorld->id, 4), "base");
  EXPECT_EQ(game().worldList.FindWorld("isle"), nullptr);
  EXPECT_EQ(game().FindItemType("isle_pearl"), nullptr);
  driver->RunFramesUnseen(3);
}

TEST_F(SampleWorldFiles, AnIsleWhoseRecordTableIsOutOfOrderIsLeftOut) {
  WorldBytes isle = SampleIsle();
  ASSERT_FALSE(isle.empty());
  const PlacedRecord header = PlaceOf(isle, PdbFile::kWorldHeaderRecord);
  // The header record's offset pointed back into the record table.
  isle[header.entry + 2] = 0;
  isle[header.entry + 3] = 80;
  StartWithIsle(isle);
  EXPECT_FALSE(IsleListed());
  EXPECT_NE(Log().find("The world \"" + isleFile +
                       "\" was left out: record 0 (id 3999) starts at offset 80, inside "
                       "the header and record table."),
            std::string::npos)
      << Log();
  ASSERT_TRUE(game().saveManager.StartNewGame());
  EXPECT_EQ(game().worldList.FindWorld("isle"), nullptr);
}

TEST_F(SampleWorldFiles, AnIsleWhoseItemTypeDoesMoreThanItsMostDamageAtTheLeastIsLeftOut) {
  WorldBytes isle = SampleIsle();
  const std::string pearl = std::string("\x15isle_pearl", 11) + '\0';
  const size_t start = std::string(isle.begin(), isle.end()).find(pearl);
  ASSERT_NE(start, std::string::npos);
  uint16_t id = 0;
  {
    SFileStore store(nullptr, "/nonexistent");
    PdbFile file(nullptr, &store);
    ASSERT_TRUE(file.TryOpenBytes("world", isle, nullptr));
    for (const auto& entry : file.GetRecordTable())
      if (entry.offset == start) id = entry.id;
  }
  ASSERT_NE(id, 0) << "the pearl's record begins with its tag";
  // After the name, the class, the display name, five empty texts, the effects byte and a pad: the
  // price 60, the weight, the least damage and the most.
  ASSERT_EQ(isle[start + 40], 60);
  ASSERT_EQ(isle[start + 48], 0);
  isle[start + 46] = 5;
  StartWithIsle(isle);
  EXPECT_FALSE(IsleListed());
  EXPECT_EQ(Log(), "The world \"" + isleFile +
                       "\" was left out: Orvane v1.9.4: Error in Objects/SItemTypes at line 311. "
                       "[Item type \"isle_pearl\" in " +
                       isleFile + " record " + std::to_string(id) +
                       " has the damage 5 to 0; the least is above the most]\n");
  ASSERT_TRUE(game().saveManager.StartNewGame());
  EXPECT_EQ(game().FindItemType("isle_pearl"), nullptr);
}

TEST_F(SampleWorldFiles, AGoodIsleIsListedAndOpensWithTheGame) {
  StartWithIsle(SampleIsle());
  EXPECT_TRUE(IsleListed());
  EXPECT_EQ(Log(), "");
  ASSERT_TRUE(game().saveManager.StartNewGame());
  EXPECT_NE(game().worldList.FindWorld("isle"), nullptr);
}

}  // namespace
