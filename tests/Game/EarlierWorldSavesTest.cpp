// Saves the game wrote, continued after a world changed (its later version installed in the user's
// documents), after a restart at another draw distance, or after the game ended with a dialog open:
// each loads, holds what was saved but for what its log lines name, and saves again unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Core/PdbRecord.h"
#include "Core/SArchive.h"
#include "Dialogs/SDialogMarkRecall.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMarkSlot.h"
#include "Game/SPlayer.h"
#include "Game/SSaveManager.h"
#include "Script/SScriptGlobals.h"
#include "States/SStateGame.h"
#include "States/SStateInventory.h"
#include "support/EarlierSaveTest.h"
#include "support/SaveContents.h"
#include "support/WorldFixtures.h"
#include "support/WorldImage.h"

namespace {

using EarlierBytes = std::vector<uint8_t>;

using EarlierWorldSaves = OrvaneTest::EarlierSaveTest;

int32_t GlobalNumber(SGame& g, const char* name) {
  const SScriptGlobal* global = g.scriptGlobals.Find(name);
  return global != nullptr ? global->value.number : -1;
}

// The isle declares a global of the base world too, as a world that shares it would: the save holds
// it once for each world. Scripts set the first; it comes back so, and once the isle's later version no
// longer declares it, the isle's copy is dropped with a line.
TEST_F(EarlierWorldSaves, AGlobalOfTwoWorldsKeepsTheValueScriptsSet) {
  OrvaneTest::WorldImage sharing = OrvaneTest::WorldImage::Sample("OrvaneIsle.pdb");
  {
    const std::string entry = std::string("\x11isle_pearltaken") + '\0';
    const auto [id, at] = sharing.Locate(entry);
    ASSERT_NE(id, 0);
    EarlierBytes record = sharing.Record(id);
    ASSERT_EQ(record[0], 16);
    ASSERT_EQ(record[2], 1) << "one global";
    record[2] = 2;
    const std::string shared = std::string(
                                   "\x11"
                                   "base_started") +
                               '\0';
    record.insert(record.begin() + at + entry.size(), shared.begin(), shared.end());
    sharing.SetRecord(id, record);
  }
  sharing.InstallIn(user / "docs", "OrvaneIsle.pdb");

  StartGame();
  NewGame();
  SGame& g = game();
  const int32_t started = GlobalNumber(g, "base_started");
  ASSERT_GT(started, 0) << "the start program sets it";
  size_t copies = 0;
  for (const SScriptGlobal* global : g.scriptGlobals.records)
    if (std::string(global->name.name) == "base_started") ++copies;
  ASSERT_EQ(copies, 2u);
  ASSERT_TRUE(g.saveManager.WriteSave(SSaveManager::kQuickSaveName));
  const std::vector<std::string> saved = OrvaneTest::SaveHoldings(g);

  // The same worlds: the value scripts set, no line.
  StartGame();
  ASSERT_TRUE(Continue());
  EXPECT_EQ(GlobalNumber(game(), "base_started"), started);
  EXPECT_EQ(LogLines(), std::vector<std::string>{});
  EXPECT_EQ(OrvaneTest::SaveHoldings(game()), saved);
  ExpectSavedAgainUnchanged();

  // The isle as it is now, without the base's global.
  std::filesystem::remove(user / "docs/Orvane/pdbs/OrvaneIsle.pdb");
  StartGame();
  ASSERT_TRUE(Continue());
  EXPECT_EQ(GlobalNumber(game(), "base_started"), started);
  EXPECT_EQ(LogLines(), std::vector<std::string>{Loaded(
                            ", but the script global \"base_started\" was saved more often than the worlds "
                            "declare it now: its later values were dropped")});
  std::vector<std::string> kept = saved;
  kept.erase(std::find(kept.begin(), kept.end(), "global base_started = 0"));
  EXPECT_EQ(OrvaneTest::SaveHoldings(game()), kept)
      << OrvaneTest::HoldingsDifference(kept, OrvaneTest::SaveHoldings(game()));
  ExpectSavedAgainUnchanged();
}

// A save of the base world from before it renamed a global ("base_wellcoin" to "base_wellcoins"):
// it loads without the old name, with a line.
TEST_F(EarlierWorldSaves, AGlobalRenamedSinceIsDroppedWithALine) {
  OrvaneTest::WorldImage earlier = OrvaneTest::WorldImage::Sample("OrvaneBase.pdb");
  earlier.ReplaceText(std::string("\x11"
                                  "base_wellcoins") +
                          '\0',
                      std::string("\x11"
                                  "base_wellcoin") +
                          '\0');
  earlier.InstallIn(user / "docs", "OrvaneBase.pdb");
  StartGame();
  NewGame();
  ASSERT_NE(game().scriptGlobals.Find("base_wellcoin"), nullptr);
  ASSERT_TRUE(game().saveManager.WriteSave(SSaveManager::kQuickSaveName));
  std::vector<std::string> saved = OrvaneTest::SaveHoldings(game());

  std::filesystem::remove(user / "docs/Orvane/pdbs/OrvaneBase.pdb");
  StartGame();
  ASSERT_TRUE(Continue());
  EXPECT_EQ(LogLines(),
            std::vector<std::string>{Loaded(" without the script global \"base_wellcoin\", which no loaded "
                                            "world defines")});
  // The renamed global starts at 0, as the world declares it.
  std::replace(saved.begin(), saved.end(), std::string("global base_wellcoin = 0"),
               std::string("global base_wellcoins = 0"));
  std::sort(saved.begin(), saved.end());
  EXPECT_EQ(OrvaneTest::SaveHoldings(game()), saved)
      << OrvaneTest::HoldingsDifference(saved, OrvaneTest::SaveHoldings(game()));
  ExpectSavedAgainUnchanged();
}

// The game ended with a dialog of the character sheet open (the portrait picker, the name entry):
// the exit save holds the dialog's mode, and Continue shows the sheet without the dialog.
TEST_F(EarlierWorldSaves, TheExitSaveWithADialogOfTheSheetOpenContinues) {
  for (const bool portrait : {false, true}) {
    SCOPED_TRACE(portrait ? "the portrait" : "the name");
    StartGame();
    NewGame();
    Play("key R\nwait 5\n");
    SStateInventory& sheet = *game().stateInventory;
    ASSERT_EQ(game().currentState, static_cast<SState*>(&sheet));
    ASSERT_EQ(sheet.mode, SStateInventory::kModeCharacter);
    if (portrait)
      Click(sheet.portraitControl);
    else
      Click(sheet.nameLabel);
    Play("wait 5\n");
    ASSERT_EQ(sheet.mode, portrait ? SStateInventory::kModePortrait : SStateInventory::kModeNameEntry);
    const std::vector<std::string> saved = OrvaneTest::SaveHoldings(game());
    // The window closed as its user closes it: the exit save.
    driver.reset();

    StartGame();
    ASSERT_EQ(game().saveManager.ChooseContinueSave(), SSaveManager::SlotFileName(0));
    ASSERT_TRUE(Continue());
    EXPECT_EQ(LogLines(), std::vector<std::string>{});
    EXPECT_EQ(OrvaneTest::SaveHoldings(game()), saved);
    SStateInventory& again = *game().stateInventory;
    EXPECT_EQ(again.mode, SStateInventory::kModeCharacter);
    EXPECT_EQ(again.modalChild, nullptr);
    Play("key R\nwait 5\n");
    EXPECT_EQ(game().currentState, static_cast<SState*>(&again));
    EXPECT_EQ(again.mode, SStateInventory::kModeCharacter);
    EXPECT_EQ(again.modalChild, nullptr);
    Play("key R\nwait 5\n");
    ExpectSavedAgainUnchanged();
    driver.reset();
    std::filesystem::remove_all(user / "saved/Orvane");
  }
}

// Holdings but for when each map was last visited: a load fills the map window again, which visits
// every tile it takes in (a window of a wider draw distance takes in more of the neighbours).
std::vector<std::string> Unvisited(std::vector<std::string> held) {
  std::erase_if(held, [](const std::string& line) { return line.find(" visited at ") != std::string::npos; });
  return held;
}

// East of the smithy the road runs to the East Field's edge, the world's edge: the map window's border
// beyond it belongs to no tile, and the party stops on the tile's last cell. A save made there (the quick
// save and the exit save) loads at every draw distance, on that cell.
TEST_F(EarlierWorldSaves, ASaveAtTheWorldsEdgeLoadsAtEveryDrawDistance) {
  const std::filesystem::path kept = user / "kept";
  for (const int32_t saved : {7, 14, 21}) {
    SCOPED_TRACE("saved at draw distance " + std::to_string(saved));
    driver.reset();
    std::filesystem::remove_all(user / "saved/Orvane");
    startOptions.drawDistance = saved;
    StartGame(960, 540);
    SStateGame& s = NewGame();
    // On the road before the smithy's door, facing east.
    GoTo("base_s0904", 15, 10, 3);
    Play("keydown W\nwait 600\nkeyup W\nwait 20\n");
    ASSERT_EQ(s.map->name, "base_s0904") << "no tile lies east of the East Field";
    // As far as the world reaches: the tile's last cell.
    EXPECT_EQ(s.cellX, saved + 20);
    EXPECT_EQ(s.cellY, saved + 10);
    EXPECT_EQ(game().currentWorld->partyX, 8 * 21 + 20);
    Play("key F5\nwait 10\n");
    const std::vector<std::string> held = Unvisited(OrvaneTest::SaveHoldings(game()));
    driver.reset();
    std::filesystem::remove_all(kept);
    std::filesystem::copy(user / "saved/Orvane", kept, std::filesystem::copy_options::recursive);

    for (const int32_t loaded : {7, 14, 21}) {
      SCOPED_TRACE("loaded at draw distance " + std::to_string(loaded));
      for (const char* name : {"QuickSave.save", "Save0.save"}) {
        driver.reset();
        std::filesystem::remove_all(user / "saved/Orvane");
        std::filesystem::create_directories(user / "saved/Orvane");
        std::filesystem::copy_file(kept / name, user / ("saved/Orvane/" + std::string(name)));
        startOptions.drawDistance = loaded;
        StartGame(960, 540);
        SGame& g = game();
        ASSERT_EQ(g.viewRadius, loaded);
        ASSERT_TRUE(Continue()) << name;
        EXPECT_EQ(LogLines(), std::vector<std::string>{});
        EXPECT_EQ(g.stateGame->map->name, "base_s0904");
        EXPECT_EQ(g.stateGame->cellX, loaded + 20);
        EXPECT_EQ(g.stateGame->cellY, loaded + 10);
        EXPECT_EQ(g.currentWorld->partyX, 8 * 21 + 20);
        EXPECT_EQ(g.currentWorld->partyY, 3 * 21 + 10);
        EXPECT_EQ(Unvisited(OrvaneTest::SaveHoldings(g)), held)
            << OrvaneTest::HoldingsDifference(held, Unvisited(OrvaneTest::SaveHoldings(g)));
        ExpectSavedAgainUnchanged();
      }
    }
  }
}

// A mark keeps the map window's cell it was made on, here the world's south-east corner. Made at one
// draw distance, saved and continued at another, the recall leads back to the marked cell of the tile.
TEST_F(EarlierWorldSaves, AMarkLeadsBackToItsCellAtAnotherDrawDistance) {
  struct Case {
    int32_t made, continued;
  };
  // The dialog opened as the spell's event opens it, and OK on its first slot.
  const auto onTheFirstSlot = [&](SStateGame& s, void (SStateGame::*open)()) {
    (s.*open)();
    ASSERT_EQ(s.activeDialog, &s.markRecallDialog);
    s.markRecallDialog.list.SetSelection(0);
    s.markRecallDialog.OnCommand(SDialogMarkRecall::kCommandOk);
    Settle(s);
  };
  for (const Case c : {Case{21, 7}, Case{7, 21}}) {
    SCOPED_TRACE("marked at draw distance " + std::to_string(c.made) + ", recalled at " +
                 std::to_string(c.continued));
    driver.reset();
    std::filesystem::remove_all(user / "saved/Orvane");
    startOptions.drawDistance = c.made;
    StartGame(960, 540);
    SStateGame& marking = NewGame();
    GoTo("base_s0905", 20, 20, 2);
    ASSERT_NO_FATAL_FAILURE(onTheFirstSlot(marking, &SStateGame::OpenMark));
    ASSERT_EQ(game().player.marks[0]->mapName, "base_s0905");
    ASSERT_TRUE(game().saveManager.WriteSave(SSaveManager::kQuickSaveName));

    startOptions.drawDistance = c.continued;
    StartGame(960, 540);
    ASSERT_TRUE(Continue());
    EXPECT_EQ(LogLines(), std::vector<std::string>{});
    SStateGame& s = *game().stateGame;
    GoTo("base_s0804", 10, 10, 0);
    ASSERT_NO_FATAL_FAILURE(onTheFirstSlot(s, &SStateGame::OpenRecall));
    EXPECT_EQ(s.map->name, "base_s0905");
    EXPECT_EQ(s.cellX, c.continued + 20);
    EXPECT_EQ(s.cellY, c.continued + 20);
    EXPECT_EQ(s.facing, 180);
    ExpectSavedAgainUnchanged();
  }
}

// Saves that play once wrote with the party off its map: by a recall to a mark made with a wider window
// (the world's south-east corner, the cell past this window's edge), and by a walk past a dungeon level's
// open edge. Each continues on the nearest cell of its map, with a line.
TEST_F(EarlierWorldSaves, ASaveWithThePartyOffItsMapContinuesOnIt) {
  struct Case {
    int32_t distance;
    const char* map;
    int32_t mapX, mapY, cellX, cellY;
    const char* line;
  };
  const Case cases[] = {
      {7, "base_s0905", 20, 20, 41, 41,
       ", but the party stood at (34, 34), outside the map \"base_s0905\": it stands at (20, 20)"},
      {14, "base_wharf", 7, 2, 46, 2,
       ", but the party stood at (46, 2), outside the map \"base_wharf\": it stands at (7, 2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    driver.reset();
    std::filesystem::remove_all(user / "saved/Orvane");
    startOptions.drawDistance = c.distance;
    StartGame(960, 540);
    SStateGame& s = NewGame();
    GoTo(c.map, c.mapX, c.mapY, 0);
    // Where the recall left the party.
    s.cellX = c.cellX;
    s.cellY = c.cellY;
    ASSERT_TRUE(game().saveManager.WriteSave(SSaveManager::kQuickSaveName));

    StartGame(960, 540);
    ASSERT_TRUE(Continue());
    EXPECT_EQ(LogLines(), std::vector<std::string>{Loaded(c.line)});
    SStateGame& again = *game().stateGame;
    EXPECT_EQ(again.map->name, c.map);
    EXPECT_EQ(again.GetMapX(), c.mapX);
    EXPECT_EQ(again.GetMapY(), c.mapY);
    ExpectSavedAgainUnchanged();
  }
}

// A surface whose size line is missing (0 x 0 tiles) or smaller than the tiles it names: the game
// finds its tiles by name and plays them, and a save made on them loads.
TEST_F(EarlierWorldSaves, ASaveOnTilesPastTheSurfacesSizeLoads) {
  for (const uint8_t size : {0, 3}) {
    SCOPED_TRACE("a surface of " + std::to_string(size) + " x " + std::to_string(size) + " tiles");
    OrvaneTest::WorldImage sized = OrvaneTest::WorldImage::Sample("OrvaneBase.pdb");
    const auto [id, at] = sized.Locate(std::string("base_s") + '\0');
    ASSERT_EQ(id, 3999) << "the header's surface prefix";
    EarlierBytes header = sized.Record(id);
    ASSERT_EQ(EarlierBytes(header.begin() + at - 4, header.begin() + at), (EarlierBytes{9, 0, 9, 0}));
    header[at - 4] = header[at - 2] = size;
    sized.SetRecord(id, header);
    sized.InstallIn(user / "docs", "OrvaneBase.pdb");
    std::filesystem::remove_all(user / "saved/Orvane");
    StartGame(960, 540);
    NewGame();
    ASSERT_EQ(game().currentWorld->surfaceWidth, size);
    // A step on the square stores the party's place on the surface.
    Play("key W\nwait 20\n");
    const int32_t partyX = game().currentWorld->partyX, partyY = game().currentWorld->partyY;
    ASSERT_GE(partyX, 7 * 21);
    ASSERT_TRUE(game().saveManager.WriteSave(SSaveManager::kQuickSaveName));
    const std::vector<std::string> held = Unvisited(OrvaneTest::SaveHoldings(game()));
    StartGame(960, 540);
    ASSERT_TRUE(Continue());
    EXPECT_EQ(LogLines(), std::vector<std::string>{});
    EXPECT_EQ(game().currentWorld->partyX, partyX);
    EXPECT_EQ(game().currentWorld->partyY, partyY);
    EXPECT_EQ(Unvisited(OrvaneTest::SaveHoldings(game())), held)
        << OrvaneTest::HoldingsDifference(held, Unvisited(OrvaneTest::SaveHoldings(game())));
    ExpectSavedAgainUnchanged();
    driver.reset();
  }
}

// The base world's header given another start-location code; the byte follows the title, the id and the
// empty further text.
void SetStartLocation(OrvaneTest::WorldImage& image, uint8_t code) {
  const std::string before = std::string("The Vale of Orvane") + '\0' + "base" + '\0' + '\0';
  const auto [id, at] = image.Locate(before);
  ASSERT_EQ(id, 3999) << "the header";
  EarlierBytes header = image.Record(id);
  ASSERT_EQ(header[at + before.size()], 3) << "the sample's code";
  header[at + before.size()] = code;
  image.SetRecord(id, header);
}

// A save made in the crypt under the yew, continued after a later version of the world dropped the crypt
// (renamed it): the party stands on the start map that the base world's start-location code names, the
// village square, with a line. A save made while the world's code named a start map it lacks (1:
// base_s0403) goes to the start map of the code the world has now.
TEST_F(EarlierWorldSaves, ASaveOnAMapTheWorldDroppedContinuesOnTheStartMap) {
  struct Case {
    const char* what;
    uint8_t savedCode;
    std::string line;
  };
  const Case cases[] = {
      {"saved under the world's code", 3,
       ", but the map \"base_yewcrypt\" of the world \"base\" is in no loaded world: the party stands on the "
       "start map \"base_s0804\" at (11, 17)"},
      {"saved under a code whose start map the world lacks", 1,
       ", but the map \"base_yewcrypt\" of the world \"base\" is in no loaded world, nor is the start map "
       "\"base_s0403\" of the save's start-location code 1: the party stands on the world's start map "
       "\"base_s0804\" at (11, 17)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    driver.reset();
    std::filesystem::remove_all(user / "saved/Orvane");
    OrvaneTest::WorldImage earlier = OrvaneTest::WorldImage::Sample("OrvaneBase.pdb");
    ASSERT_NO_FATAL_FAILURE(SetStartLocation(earlier, c.savedCode));
    earlier.InstallIn(user / "docs", "OrvaneBase.pdb");
    StartGame();
    NewGame();
    ASSERT_EQ(game().currentWorld->startLocation, c.savedCode);
    GoTo("base_yewcrypt", 4, 4, 0);
    Play("wait 10\n");
    ASSERT_TRUE(game().saveManager.WriteSave(SSaveManager::kQuickSaveName));

    OrvaneTest::WorldImage later = OrvaneTest::WorldImage::Sample("OrvaneBase.pdb");
    later.ReplaceText(std::string("The Crypt under the Yew") + '\0' + "base_yewcrypt" + '\0',
                      std::string("The Crypt under the Yew") + '\0' + "base_yewcryp2" + '\0');
    later.InstallIn(user / "docs", "OrvaneBase.pdb");
    StartGame();
    ASSERT_TRUE(Continue());
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{
                  Loaded(" without the state of the map \"base_yewcrypt\", which no loaded world defines"),
                  Loaded(c.line)}));
    const SStateGame& s = *game().stateGame;
    EXPECT_EQ(s.map->name, "base_s0804");
    EXPECT_EQ(std::make_pair(s.GetMapX(), s.GetMapY()), std::make_pair(11, 17));
    ExpectSavedAgainUnchanged();
  }
}

// The world list (record 3001) as the writer lays it, either way.
struct SavedWorldList {
  struct World {
    std::string id;
    std::string title;
    uint32_t record = 0;
  };
  std::string currentWorld;
  std::string currentMap;
  uint8_t startLocation = 0;
  std::vector<World> worlds;

  void Serialize(SArchive& archive) {
    uint32_t count = uint32_t(worlds.size());
    archive.SerializeUInt(count);
    archive.SerializeString(currentWorld);
    archive.SerializeString(currentMap);
    archive.SerializeByte(startLocation);
    if (!archive.IsWriting()) worlds.resize(count);
    for (World& world : worlds) {
      archive.SerializeString(world.id);
      archive.SerializeString(world.title);
      archive.SerializeUInt(world.record);
    }
  }
};

// A world's own state record as the writer lays it, either way: the party's place and the maps it lists
// with their records.
struct SavedWorldState {
  int32_t x = 0, y = 0, time = 0;
  std::vector<std::pair<std::string, uint16_t>> maps;

  void Serialize(SArchive& archive) {
    archive.SerializeTag(SDungeonWorld::kStateTag);
    archive.SerializeInt(x);
    archive.SerializeInt(y);
    archive.SerializeInt(time);
    uint16_t count = uint16_t(maps.size());
    archive.SerializeShort(count);
    if (!archive.IsWriting()) maps.resize(count);
    for (auto& [name, record] : maps) {
      archive.SerializeString(name);
      archive.SerializeShort(record);
    }
  }
};

// The save with the state of a map of the base world listed by the isle's record after the isle's own map,
// as a save made while the isle held that map lists it, the records numbered as the writer numbers them.
// With `alsoInBase`, the base world's record lists the map too, each record with the saved state; with
// `partyOnTheIsle` the save has the party on the map in the isle.
EarlierBytes ListedByTheIsle(const EarlierBytes& bytes, const std::string& moved, bool alsoInBase,
                             bool partyOnTheIsle = false) {
  const OrvaneTest::SaveRecordList records = OrvaneTest::SaveRecordsInOrder(bytes);
  const std::map<uint16_t, EarlierBytes> byId(records.begin(), records.end());
  const auto read = [&](uint16_t id, const std::function<void(SArchive&)>& serialize) {
    const PdbRecord record = OrvaneTest::RecordOf(byId.at(id));
    SArchive archive(nullptr);
    archive.SetChecking(true);
    archive.AttachRecord(record);
    serialize(archive);
    EXPECT_FALSE(archive.HasFailed()) << id << ": " << archive.GetFailure();
  };
  SavedWorldList list;
  read(SSaveManager::kWorldListRecord, [&](SArchive& a) { list.Serialize(a); });
  std::vector<SavedWorldState> states(list.worlds.size());
  for (size_t i = 0; i < states.size(); ++i)
    read(uint16_t(list.worlds[i].record), [&](SArchive& a) { states[i].Serialize(a); });
  EXPECT_EQ(list.worlds.size(), 2u);
  EXPECT_EQ(list.worlds.at(0).id, "base");
  EXPECT_EQ(list.worlds.at(1).id, "isle");
  auto& baseMaps = states.at(0).maps;
  const auto at =
      std::find_if(baseMaps.begin(), baseMaps.end(), [&](const auto& map) { return map.first == moved; });
  EXPECT_NE(at, baseMaps.end()) << moved;
  states.at(1).maps.push_back(*at);
  if (!alsoInBase) baseMaps.erase(at);
  // The party stood on the map when the isle held it.
  if (partyOnTheIsle) list.currentWorld = "isle";
  // Each world's record, then its maps' states, numbered on from 3010; record 3008 follows the numbers.
  SSaveManager::EntryIdentities identities, renumbered;
  SSaveManager::WorldPlacements placements, placedNow;
  read(SSaveManager::kEntryIdentitiesRecord,
       [&](SArchive& a) { SSaveManager::SerializeEntryIdentities(a, identities, &placements); });
  OrvaneTest::SaveRecordList worlds;
  uint16_t next = SSaveManager::kFirstWorldRecord;
  for (size_t i = 0; i < states.size(); ++i) {
    list.worlds[i].record = next;
    OrvaneTest::SaveRecordList maps;
    for (auto& [name, record] : states[i].maps) {
      const uint16_t now = uint16_t(next + 1 + maps.size());
      maps.emplace_back(now, byId.at(record));
      renumbered[now] = identities.at(record);
      placedNow[now] = placements.at(record);
      record = now;
    }
    worlds.emplace_back(next, OrvaneTest::Written([&](SArchive& a) { states[i].Serialize(a); }));
    worlds.insert(worlds.end(), maps.begin(), maps.end());
    next = uint16_t(next + maps.size() + 1);
  }
  OrvaneTest::SaveRecordList laid;
  for (const auto& [id, record] : records) {
    if (id >= SSaveManager::kFirstWorldRecord) {
      if (id == SSaveManager::kFirstWorldRecord) laid.insert(laid.end(), worlds.begin(), worlds.end());
      continue;
    }
    if (id == SSaveManager::kWorldListRecord)
      laid.emplace_back(id, OrvaneTest::Written([&](SArchive& a) { list.Serialize(a); }));
    else if (id == SSaveManager::kEntryIdentitiesRecord)
      laid.emplace_back(id, OrvaneTest::Written([&](SArchive& a) {
                          SSaveManager::SerializeEntryIdentities(a, renumbered, &placedNow);
                        }));
    else
      laid.emplace_back(id, record);
  }
  return OrvaneTest::SaveLaidOut(bytes, laid);
}

// A save that lists the crypt under the yew among the isle's maps, as one made while the isle held it;
// the base world holds it now, as a later version of the worlds that moved the map there would. The save
// continues with the crypt's state on the base world's crypt, with a line naming the map and both worlds,
// and a party that stood on the crypt in the isle stands on it in the base world. When the base world's
// record lists the crypt too, its own state is the crypt's, and the isle's goes with a line.
TEST_F(EarlierWorldSaves, AMapAnotherWorldHoldsNowTakesTheStateItsWorldKept) {
  struct Case {
    const char* what;
    bool alsoInBase;
    bool partyOnTheIsle;
    std::string line;
  };
  const std::string went =
      ", but the state of the map \"base_yewcrypt\" that the world \"isle\" kept went to the world \"base\", "
      "which holds the map now";
  const Case cases[] = {
      {"listed by the isle alone", false, false, went},
      {"listed by the isle alone, with the party on it there", false, true, went},
      {"listed by both worlds", true, false,
       ", but the state of the map \"base_yewcrypt\" that the world \"isle\" kept was dropped: the world "
       "\"base\" holds the map now and kept a state of its own"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    driver.reset();
    std::filesystem::remove_all(user / "saved/Orvane");
    StartGame();
    NewGame();
    GoTo("base_yewcrypt", 4, 4, 0);
    Play("wait 10\n");
    const std::vector<std::string> held = OrvaneTest::SaveHoldings(game());
    // The game closed, its exit save made, and started again.
    StartGame();
    const std::string continued = game().saveManager.ChooseContinueSave();
    const EarlierBytes listed =
        ListedByTheIsle(ReadUserFile(continued), "base_yewcrypt", c.alsoInBase, c.partyOnTheIsle);
    {
      std::ofstream out(UserFile(continued), std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(listed.data()), std::streamsize(listed.size()));
    }
    ASSERT_TRUE(Continue());
    EXPECT_EQ(LogLines(), std::vector<std::string>{Loaded(c.line)});
    // The party goes on where it stood, on the map in the world that holds it now.
    EXPECT_EQ(game().stateGame->map->name, "base_yewcrypt");
    EXPECT_EQ(game().currentWorld->IdText(), "base");
    EXPECT_EQ(std::make_pair(game().stateGame->GetMapX(), game().stateGame->GetMapY()), std::make_pair(4, 4));
    EXPECT_EQ(OrvaneTest::SaveHoldings(game()), held)
        << OrvaneTest::HoldingsDifference(held, OrvaneTest::SaveHoldings(game()));
    ExpectSavedAgainUnchanged();
  }
}

// The world list (record 3001) with the two worlds' ids swapped, each left with the other's records,
// continued from the main menu, where the isle is not open yet: once the load has opened it, the isle's
// record lists the base world's maps, and the load is refused, with no line of dropped states.
TEST_F(EarlierWorldSaves, WorldRecordsOfAnotherWorldAreRefusedOnceItOpens) {
  StartGame();
  NewGame();
  // The game closed, its exit save made, and started again.
  StartGame();
  ASSERT_EQ(game().worldList.FindWorld("isle"), nullptr) << "the main menu opens the base world alone";
  const std::string continued = game().saveManager.ChooseContinueSave();
  EarlierBytes bytes = ReadUserFile(continued);
  for (const OrvaneTest::SaveRecordPlace& place : OrvaneTest::SaveRecordTable(bytes)) {
    if (place.id != SSaveManager::kWorldListRecord) continue;
    const auto begin = bytes.begin() + place.offset, end = begin + place.size;
    const std::string base = std::string("base") + '\0' + "The Vale",
                      isle = std::string("isle") + '\0' + "The Isle";
    const auto atBase = std::search(begin, end, base.begin(), base.end());
    const auto atIsle = std::search(begin, end, isle.begin(), isle.end());
    ASSERT_TRUE(atBase != end && atIsle != end);
    std::swap_ranges(atBase, atBase + 4, atIsle);
  }
  {
    std::ofstream out(UserFile(continued), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  EXPECT_FALSE(Continue());
  EXPECT_EQ(game().saveManager.lastRefusal, SSaveManager::LoadRefusal::kDamaged);
  EXPECT_EQ(LogLines(), std::vector<std::string>{"The save \"" + UserFile(chosen) +
                                                 "\" was not loaded: its record 3010 does not fit the worlds "
                                                 "that opened: the state of the world \"isle\" lists the map "
                                                 "\"base_d1\" of the world \"base\"."});
}

}  // namespace
