// An extra world among the resources that is damaged, or whose values would end a game in play, is left
// out of the game with a line in the error log; the base game starts and plays without it. A value the
// game can play opens.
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
#include "Core/PdbRecord.h"
#include "Core/SArchive.h"
#include "Core/SFileStore.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SSaveManager.h"
#include "Objects/SAlchemy.h"
#include "Objects/SEnchantment.h"
#include "Objects/SEnchantmentList.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "common/PlayDriver.h"
#include "common/WorldRecordWriter.h"
#include "support/FatalHook.h"
#include "support/SampleGame.h"
#include "support/WorldFixtures.h"
#include "support/WorldImage.h"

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

  // The sample game with a database of the sample ("OrvaneIsle.pdb") in the user's own folder, which
  // overrides the sample's.
  void StartWith(const std::string& file, const WorldBytes& bytes) {
    OrvaneTools::PlayDriver::Options options;
    options.data = OrvaneTest::SampleDataFolder();
    driver = std::make_unique<OrvaneTools::PlayDriver>(options);
    isleFile = driver->DocumentsFolder() + "/Orvane/pdbs/" + file;
    std::filesystem::create_directories(std::filesystem::path(isleFile).parent_path());
    std::ofstream out(isleFile, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    driver->Start();
  }
  void StartWithIsle(const WorldBytes& isle) { StartWith("OrvaneIsle.pdb", isle); }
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
  std::string isleFile;  // the file StartWith wrote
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

// A damaged package of the game is no world left out: the game opens it by name, and that opening's
// report is the one line about it (at start here, as the isle makes the game open its packages).
TEST_F(SampleWorldFiles, ADamagedPackageOfTheGameIsReportedOnceAsItIsOpened) {
  std::ifstream in(OrvaneTest::SampleDataFolder() + "/pdbs/OrvaneSound.pdb", std::ios::binary);
  const WorldBytes sound{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_GT(sound.size(), 50u);
  try {
    StartWith("OrvaneSound.pdb", WorldBytes(sound.begin(), sound.begin() + 50));
    ADD_FAILURE() << "the game started";
  } catch (const OrvaneTest::FatalErrorException& fatal) {
    EXPECT_EQ(fatal.message(), OrvaneTest::FatalHead("Core/PdbFile", 131));
    EXPECT_EQ(fatal.detail(), "Damaged database \"" + isleFile + "\": its 50 bytes hold no header of 78");
  }
  EXPECT_EQ(Log(), "");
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

// The isle's pearl with a shown name left empty, or of a class no world defines: the isle is left out,
// naming the record and the field, and a new game starts without it.
TEST_F(SampleWorldFiles, AnIsleWhoseItemTypeHasNoShownNameOrNoClassIsLeftOut) {
  struct Case {
    std::string from, to;
    int line;
    std::string detail;
  };
  // The texts after the pearl's name: its class, its shown name and the empty text after that.
  const std::string texts = std::string("bres_gem\0Gull Pearl\0\0", 21);
  const Case cases[] = {
      {texts, std::string("bres_gem\0\0Gull Pearl\0", 21), 314, "has an empty shown name"},
      {texts, std::string("bres_gex\0Gull Pearl\0\0", 21), 315,
       "has the class \"bres_gex\", which no world defines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    OrvaneTest::WorldImage isle = OrvaneTest::WorldImage::Sample("OrvaneIsle.pdb");
    const uint16_t id = isle.Locate(std::string("\x15isle_pearl", 11) + '\0').first;
    ASSERT_NE(id, 0);
    ASSERT_EQ(isle.Locate(c.from).first, id);
    isle.ReplaceText(c.from, c.to);
    StartWithIsle(isle.bytes());
    EXPECT_FALSE(IsleListed());
    EXPECT_EQ(Log(), "The world \"" + isleFile +
                         "\" was left out: Orvane v1.9.4: Error in Objects/SItemTypes at line " +
                         std::to_string(c.line) + ". [Item type \"isle_pearl\" in " + isleFile + " record " +
                         std::to_string(id) + " " + c.detail + "]\n");
    ASSERT_TRUE(game().saveManager.StartNewGame());
    EXPECT_EQ(game().worldList.FindWorld("isle"), nullptr);
    EXPECT_EQ(game().FindItemType("isle_pearl"), nullptr);
    driver->RunFramesUnseen(3);
    driver.reset();
  }
}

// A cursed pearl whose effects are worth more than its price: the isle opens, and the pearl sells for
// nothing rather than for less.
TEST_F(SampleWorldFiles, AnIsleWithACursedItemWorthLessThanNothingOpensAndItSellsForNothing) {
  OrvaneTest::WorldImage isle = OrvaneTest::WorldImage::Sample("OrvaneIsle.pdb");
  const uint16_t id = isle.Locate(std::string("\x15isle_pearl", 11) + '\0').first;
  ASSERT_NE(id, 0);
  const std::vector<uint8_t> bytes = isle.Record(id);
  const PdbRecord record = OrvaneTest::RecordOf(bytes);
  SArchive archive(nullptr);
  archive.AttachRecord(record);
  SItemType pearl;
  pearl.Serialize(archive, 133);
  ASSERT_EQ(pearl.price, 60);
  ASSERT_EQ(pearl.effects, nullptr);
  pearl.effects = std::make_unique<SEnchantmentList>();
  pearl.effects->value = -100;
  auto curse = std::make_unique<SEnchantment>();
  curse->type = 27;
  curse->mode = 3;
  curse->strength = 1;
  pearl.effects->entries.Add(std::move(curse));
  isle.SetRecord(id, OrvaneTest::Written([&](SArchive& out) { pearl.Serialize(out, 133); }));
  StartWithIsle(isle.bytes());
  EXPECT_TRUE(IsleListed());
  EXPECT_EQ(Log(), "");
  ASSERT_TRUE(game().saveManager.StartNewGame());
  const SItemType* cursed = game().FindItemType("isle_pearl");
  ASSERT_NE(cursed, nullptr);
  ASSERT_NE(cursed->effects, nullptr);
  EXPECT_EQ(cursed->effects->value, -100);
  EXPECT_EQ(cursed->GetPrice(nullptr), 0);
  const std::unique_ptr<SItemEntry> entry = cursed->CreateItem(-1);
  EXPECT_EQ(cursed->GetPrice(entry.get()), 0);
  driver->RunFramesUnseen(3);
}

// An isle whose script global has no name, or whose cove gives one entry id twice: scripts and saves
// know both by them. The isle is left out, naming the record and the cause, and a new game starts
// without it.
TEST_F(SampleWorldFiles, AnIsleWithAGlobalWithoutANameOrAnEntryIdGivenTwiceIsLeftOut) {
  struct Case {
    std::string from, to;
    std::string fatal;   // the source and line of the report
    std::string detail;  // after the record
  };
  // The nest's entry: its name, no NPC key, its program, then its id 2.
  const std::string nest = std::string("isle_cove_nest\0\0isle_cove_nest\0\x02", 32);
  const Case cases[] = {
      {std::string("\x11isle_pearltaken\0", 17), std::string("\x11\0", 2), "Script/SScriptGlobals at line 40",
       "A script global in @ has an empty name"},
      {nest, nest.substr(0, 31) + '\x01', "Game/SDungeonMap at line 247",
       "Map entry 2 of map \"isle_cove\" has the id 1 of an entry before it in \"@\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fatal);
    OrvaneTest::WorldImage isle = OrvaneTest::WorldImage::Sample("OrvaneIsle.pdb");
    const uint16_t id = isle.Locate(c.from).first;
    ASSERT_NE(id, 0);
    isle.ReplaceText(c.from, c.to);
    StartWithIsle(isle.bytes());
    EXPECT_FALSE(IsleListed());
    std::string detail = c.detail;
    detail.replace(detail.find('@'), 1, isleFile + " record " + std::to_string(id));
    EXPECT_EQ(Log(), "The world \"" + isleFile + "\" was left out: Orvane v1.9.4: Error in " + c.fatal +
                         ". [" + detail + "]\n");
    ASSERT_TRUE(game().saveManager.StartNewGame());
    EXPECT_EQ(game().worldList.FindWorld("isle"), nullptr);
    driver->RunFramesUnseen(3);
    driver.reset();
  }
}

// The cove's teleport made a door, a web or a wall of force without an entry, or left without its
// glow: play would end the game at the cell, so the isle is left out naming the cell and the cause.
// A teleport needs no entry.
TEST_F(SampleWorldFiles, AnIsleWithACentreThatPlayCannotTakeIsLeftOut) {
  struct Case {
    std::string object;
    bool entry, glow;
    const char* fault;  // null: the isle opens
  };
  const Case cases[] = {
      {"bres_door01", false, true, "has no entry"},
      {"bres_web", false, true, "has no entry"},
      {"bres_wallofforce", false, true, "has no entry"},
      {"bres_teleport", true, false, "has no glow in its cell's section 4"},
      {"bres_teleport", false, true, nullptr},
  };
  const std::string teleport("bres_teleport\0", 14);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object + (c.entry ? " with" : " without") + " its entry");
    OrvaneTest::WorldImage isle = OrvaneTest::WorldImage::Sample("OrvaneIsle.pdb");
    ASSERT_EQ(isle.Record(isle.Locate(teleport).first).at(0), 'C') << "the local map-object table";
    isle.ReplaceText(teleport, c.object + '\0');
    // The teleport's cell, (4, 4) of the cove's 9 x 6: its centre's entry byte, then the extra byte
    // and the number of the glow in section 4.
    std::vector<OrvaneTest::WorldImage::CellBytes> cells =
        OrvaneTest::WorldImage::DungeonCells(isle.Record(6000), 9 * 6);
    OrvaneTest::WorldImage::CellBytes& cell = cells[4 * 9 + 4];
    ASSERT_EQ(cell.entryAt.size(), 1u);
    const size_t entry = cell.entryAt[0];
    ASSERT_EQ(cell.bytes.at(entry), 3) << "isle_cove_home";
    if (!c.entry) cell.bytes[entry] = 0;
    if (!c.glow) cell.bytes.at(entry + 2) = cell.bytes.at(entry + 3) = 0;
    isle.SetRecord(6000, OrvaneTest::WorldImage::DungeonCellRecord(cells));
    StartWithIsle(isle.bytes());
    EXPECT_EQ(IsleListed(), c.fault == nullptr);
    EXPECT_EQ(Log(), c.fault == nullptr
                         ? std::string()
                         : "The world \"" + isleFile +
                               "\" was left out: Orvane v1.9.4: Error in Game/SDungeonMap at line "
                               "248. [Map object \"" +
                               c.object + "\" at (4, 4) of map \"isle_cove\" " + c.fault + ", in \"" +
                               isleFile + " record 6000\"]\n");
    ASSERT_TRUE(game().saveManager.StartNewGame());
    EXPECT_EQ(game().worldList.FindWorld("isle") != nullptr, c.fault == nullptr);
    driver->RunFramesUnseen(3);
    driver.reset();
  }
}

// A name of the isle that finds nothing where play looks for it, with every world open: the cove's
// teleport home leads to no entry of the base world, or the nest's entry runs a program no world has.
// Play would do nothing there, so the isle is left out naming the record and the cause.
TEST_F(SampleWorldFiles, AnIsleWhoseNamesFindNothingIsLeftOut) {
  struct Case {
    std::string from, to;
    std::string detail;  // '@' the record
  };
  const std::string nul(1, '\0');
  const Case cases[] = {
      {"base_s0805_fromisle" + nul, "base_s0805_fromislx" + nul,
       "Error in Game/SWorldNames at line 102. [Map object \"bres_teleport\" on entry 3 \"isle_cove_home\" "
       "of map "
       "\"isle_cove\" leads to \"base_s0805_fromislx\", which no map of the world \"base\" holds: it would "
       "move no "
       "one, in \"@\"]"},
      {"isle_cove_nest" + nul, "isle_cove_nesx" + nul,
       "Error in Game/SWorldNames at line 101. [Entry 2 \"isle_cove_nest\" of map \"isle_cove\" runs the "
       "program "
       "\"isle_cove_nest\", which no loaded world has: its events would do nothing, in \"@\"]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    OrvaneTest::WorldImage isle = OrvaneTest::WorldImage::Sample("OrvaneIsle.pdb");
    isle.ReplaceText(c.from, c.to);
    StartWithIsle(isle.bytes());
    EXPECT_FALSE(IsleListed());
    std::string detail = c.detail;
    detail.replace(detail.find('@'), 1, isleFile + " record 6003");
    EXPECT_EQ(Log(), "The world \"" + isleFile + "\" was left out: Orvane v1.9.4: " + detail + "\n");
    ASSERT_TRUE(game().saveManager.StartNewGame());
    EXPECT_EQ(game().worldList.FindWorld("isle"), nullptr);
    driver->RunFramesUnseen(3);
    driver.reset();
  }
}

// A picture of the isle that no file holds would be drawn as nothing: the isle is left out naming it.
TEST_F(SampleWorldFiles, AnIsleWhosePictureHasNoFileIsLeftOut) {
  OrvaneTest::WorldImage isle = OrvaneTest::WorldImage::Sample("OrvaneIsle.pdb");
  OrvaneTools::WorldRecordWriter::MediaChunk chunk;
  chunk.pictures = {{"isle_gull", 1.0f, {}}};
  // A picture file takes no record of its own: the records after the chunk's first stay where they are.
  isle.SetRecord(4000, OrvaneTools::WorldRecordWriter::MediaRecords(4000, chunk).front().bytes);
  StartWithIsle(isle.bytes());
  EXPECT_FALSE(IsleListed());
  EXPECT_EQ(Log(), "The world \"" + isleFile +
                       "\" was left out: Orvane v1.9.4: Error in Game/SMediaStore at line 106. [Picture "
                       "\"isle_gull\" of the world is the file \"worlds/isle/gull\", which does not load: no "
                       "file holds it, in \"" +
                       isleFile + " record 4000\"]\n");
  ASSERT_TRUE(game().saveManager.StartNewGame());
  EXPECT_EQ(game().worldList.FindWorld("isle"), nullptr);
}

// The party put where it cannot stand by a passage between the worlds: the cove's arrival, which the
// meadow's boat leads to, moved into the cove's wall, or the cove's teleport leading to the lever in the
// cellar's rock. Play would put the party inside the wall, so the isle is left out naming the entry, the
// cell and the passage; the arrival moved to a floor opens.
TEST_F(SampleWorldFiles, AnIsleWhosePassagesPutThePartyInRockIsLeftOut) {
  struct Case {
    std::string from, to;
    std::string detail;  // empty: the isle opens
  };
  // The arrival's entry: its name, no key or program, its id 1, no pile, and its cell (4, 3).
  const std::string arrival("isle_cove_arrival\0\0\0\x01\0\x04\x03", 24);
  const Case cases[] = {
      {arrival, arrival.substr(0, 22) + '\0' + '\x03',
       "Entry 1 \"isle_cove_arrival\" of map \"isle_cove\" puts the party at (0, 3), where \"bres_wall\" "
       "blocks: it is the arrival of entry 2 \"base_s0805_toisle\" of map \"base_s0805\""},
      {std::string("base_s0805_fromisle\0", 20), std::string("base_d1_lever\0", 14),
       "Entry 2 \"base_d1_lever\" of map \"base_d1\" puts the party at (14, 6), where \"bres_wall\" blocks: "
       "it "
       "is the arrival of entry 3 \"isle_cove_home\" of map \"isle_cove\""},
      {arrival, arrival.substr(0, 22) + '\x01' + '\x03', ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.detail.empty() ? "opens" : c.detail);
    OrvaneTest::WorldImage isle = OrvaneTest::WorldImage::Sample("OrvaneIsle.pdb");
    ASSERT_EQ(isle.Locate(c.from).first, 6003);
    isle.ReplaceText(c.from, c.to);
    StartWithIsle(isle.bytes());
    EXPECT_EQ(IsleListed(), c.detail.empty());
    EXPECT_EQ(Log(), c.detail.empty()
                         ? std::string()
                         : "The world \"" + isleFile +
                               "\" was left out: Orvane v1.9.4: Error in Game/SDungeonMap at line "
                               "252. [" +
                               c.detail + ", in \"" + isleFile + " record 6003\"]\n");
    ASSERT_TRUE(game().saveManager.StartNewGame());
    driver->RunFramesUnseen(3);
    driver.reset();
  }
}

// A recipe whose potion no world has is never offered (the mix lists what the other recipes make), so
// the base world that holds it opens and plays.
TEST_F(SampleWorldFiles, ARecipeOfAPotionNoWorldHasIsNeverOffered) {
  OrvaneTest::WorldImage base = OrvaneTest::WorldImage::Sample("OrvaneBase.pdb");
  const uint16_t id = base.Locate(std::string("base_recipe_healing\0", 20)).first;
  ASSERT_NE(id, 0);
  std::vector<uint8_t> recipe = base.Record(id);
  const std::string product("base_phealstrong\0", 17);
  const size_t at = std::string(recipe.begin(), recipe.end()).find(product);
  ASSERT_NE(at, std::string::npos);
  recipe[at + 15] = 'x';
  base.SetRecord(id, recipe);
  StartWith("OrvaneBase.pdb", base.bytes());
  ASSERT_TRUE(game().saveManager.StartNewGame());
  EXPECT_EQ(Log(), "");
  // Bloodmoss heals, resists poison and restores mana; ashroot resists poison and fortifies strength.
  std::vector<SAlchemyResult> results;
  game().alchemy.FindPotions(results, 100, game().FindItemType("base_ashroot"),
                             game().FindItemType("base_bloodmoss"), nullptr);
  std::vector<std::string> made;
  for (const SAlchemyResult& result : results) made.push_back(result.recipe->name.name);
  EXPECT_EQ(made, (std::vector<std::string>{"base_recipe_resistpoison", "base_recipe_strength"}));
  driver->RunFramesUnseen(3);
}

TEST_F(SampleWorldFiles, AGoodIsleIsListedAndOpensWithTheGame) {
  StartWithIsle(SampleIsle());
  EXPECT_TRUE(IsleListed());
  EXPECT_EQ(Log(), "");
  ASSERT_TRUE(game().saveManager.StartNewGame());
  EXPECT_NE(game().worldList.FindWorld("isle"), nullptr);
}

}  // namespace
