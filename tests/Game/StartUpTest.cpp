#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Core/PdbFile.h"
#include "Core/PdbWriter.h"
#include "Core/Random.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/OS/Counter.h"
#include "Daxo/OS/Folders.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Display/Display.h"
#include "Game/CreatureSprites.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMediaObject.h"
#include "Game/SPlayer.h"
#include "Game/SRawBitmap.h"
#include "Main/GameSetup.h"
#include "Objects/SSound.h"
#include "Platform/Audio/ManualAudioDevice.h"
#include "States/SStateCard.h"
#include "States/SStateDialog.h"
#include "States/SStateDialogInterior.h"
#include "States/SStateGame.h"
#include "States/SStateMain.h"
#include "States/SStateSettings.h"
#include "States/SStateShop.h"
#include "common/BmpWriter.h"
#include "common/DdsWriter.h"
#include "hss/hssDevice.h"
#include "support/DestroyProbe.h"
#include "support/DisplayDriverRecording.h"
#include "support/FatalHook.h"
#include "support/SampleGame.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using OrvaneTest::FatalHead;

namespace {

std::unique_ptr<DisplayDriver> RecordingDriver(Display* display) {
  auto driver = std::make_unique<DisplayDriverRecording>(display);
  driver->clientSize = {1920, 1080};
  return driver;
}

SGame::StartUpOptions Headless() {
  SGame::StartUpOptions options;
  options.displayDriver = &RecordingDriver;
  return options;
}

// A clock that moves one millisecond at every reading, so that frames advance without waiting.
uint32_t SteppedClock() {
  static uint32_t now = 5000;
  return now++;
}

// The sample game database rewritten: a record dropped, records replaced, another creator.
std::vector<uint8_t> GameDatabase(int drop = -1, const std::map<int, std::vector<uint8_t>>& replace = {},
                                  const char* creator = "Orva") {
  std::string bytes = OrvaneTest::ReadWholeFile(OrvaneTest::SampleDataFolder() + "/pdbs/OrvaneData.pdb");
  PdbFile sample(nullptr, nullptr);
  EXPECT_TRUE(sample.OpenBytes("OrvaneData", std::vector<uint8_t>(bytes.begin(), bytes.end())));
  PdbWriter writer(nullptr, nullptr);
  writer.header.Init(false, false);
  writer.header.SetName("OrvaneData");
  std::memcpy(writer.header.type, "OrvD", 4);
  std::memcpy(writer.header.creator, creator, 4);
  for (const auto& entry : sample.GetRecordTable()) {
    if (entry.id == drop) continue;
    auto found = replace.find(entry.id);
    if (found != replace.end()) {
      writer.AddRecord(entry.id, found->second.data(), uint32_t(found->second.size()));
    } else {
      auto record = sample.ReadRecord(entry.id);
      writer.AddRecord(entry.id, record->data.get(), record->size);
    }
  }
  std::vector<uint8_t> image;
  writer.BuildImage(image);
  return image;
}

class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(OrvaneTest::SampleDataFolder() + "/pdbs/OrvaneData.pdb"))
        << "build the sample-data target first";
    Daxo::Folders::SetSavedGamesOverride(temp / "saved");
    Daxo::Folders::SetDocumentsOverride(temp / "docs");
    fs::create_directories(temp / "saved");
    fs::create_directories(temp / "docs/Orvane");
    Daxo::Counter::SetTimeSource(&SteppedClock);
    Random::SetSeedOverride(7);
    hssDevice::SetFactory(&Platform::ManualAudioDevice::Create);
    Daxo::ResourceSystem::Initialize();
    Resources().RemovePaths();
    Resources().ClearCache();
  }

  void TearDown() override {
    game.reset();
    hssDevice::SetFactory(nullptr);
    Random::SetSeedOverride(std::nullopt);
    Daxo::Counter::SetTimeSource(nullptr);
    Resources().RemovePaths();
    Resources().ClearCache();
    Daxo::Folders::SetSavedGamesOverride("");
    Daxo::Folders::SetDocumentsOverride("");
  }

  static Daxo::ResourceSystem& Resources() { return Daxo::ResourceSystem::Instance(); }

  // The program's set-up with `data` as the "data" folder beside the program.
  void Mount(const std::string& data = OrvaneTest::SampleDataFolder()) {
    fs::create_directories(temp / "program");
    fs::create_directory_symlink(data, temp / "program/data");
    GameSetup::SetUp({temp / "program", temp / "nowhere", temp / "program", temp / "docs"});
  }

  // A file in the user's own resource folder, which overrides the data folder.
  void AddUserFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::create_directories(fs::path(temp / ("docs/Orvane/" + name)).parent_path());
    temp.WriteFile("docs/Orvane/" + name, std::string(bytes.begin(), bytes.end()));
  }

  // A copy of the sample data.
  std::string SampleCopy() {
    fs::copy(OrvaneTest::SampleDataFolder(), temp / "copy", fs::copy_options::recursive);
    return temp / "copy";
  }
  // A copy of the sample data without one file.
  std::string SampleWithout(const std::string& name) {
    const std::string copy = SampleCopy();
    EXPECT_TRUE(fs::remove(copy + "/" + name)) << name;
    return copy;
  }

  void Start(int32_t code = 19, int32_t width = 1920, int32_t height = 1080) {
    game = std::make_unique<SGame>();
    const int32_t size[2] = {width, height};
    game->StartUp(code, size, nullptr, Headless());
  }

  OrvaneTest::TempDir temp;
  std::unique_ptr<SGame> game;
};

TEST_F(StartUpTest, StartsOnTheSampleDataIntoTheMainMenu) {
  Mount();
  Start();
  SGame& g = *game;
  EXPECT_EQ(g.currentState, static_cast<SState*>(g.stateMain.get()));
  for (int32_t p : g.stateMain->entryParams) EXPECT_EQ(p, 0);
  EXPECT_TRUE(g.suspendedStates.empty());
  EXPECT_EQ(g.logicalWidth, 1920);
  EXPECT_EQ(g.screenLayoutCode, 19);
  EXPECT_EQ(g.userDataFolder, temp / "saved/Orvane");
  EXPECT_TRUE(fs::is_directory(g.userDataFolder));

  // Everything the game owns through a pointer exists; the frame statistics only on request.
  EXPECT_TRUE(g.stateGame && g.stateDialog && g.stateDialogInterior && g.stateInventory && g.stateShop &&
              g.stateDeath && g.stateLoadSave && g.stateMain && g.stateGenerate && g.stateScene &&
              g.stateCard && g.stateSettings && g.stateWorkshopWorlds);
  EXPECT_TRUE(g.random && g.display && g.gameData && g.fileStore && g.engineRun && g.engineManager &&
              g.soundManager && g.font);
  EXPECT_EQ(g.frameCounter, nullptr);
  EXPECT_TRUE(g.frameTimes.empty());
  EXPECT_TRUE(g.display->driver->HasDevice());
  EXPECT_EQ(g.display->dungeonView, &g.stateGame->dungeonView);
  // Attached states hold the game's display and database.
  EXPECT_EQ(g.stateMain->display, g.display.get());
  EXPECT_EQ(g.stateCard->gameData, g.gameData.get());
  EXPECT_EQ(g.stateGame->game, &g);
  EXPECT_EQ(g.player.game, &g);
  // The save manager's summary player is bound before any slot is read.
  EXPECT_EQ(g.saveManager.game, &g);
  EXPECT_EQ(g.saveManager.summaryPlayer.game, &g);
  EXPECT_EQ(g.saveManager.summaryPlayer.flags, 0x11);
  EXPECT_EQ(SGame::mediaStoreTable, &g.mediaStore);

  // The built-in packages: "OrvaneRes" then "OrvaneBase", the last one current. The scan lists the
  // sample's one extra world from its header, to be opened with a game, and none of the packages.
  ASSERT_EQ(g.worldList.worlds.size(), 2u);
  EXPECT_EQ(std::string(g.worldList.worlds[0]->id, 4), "bres");
  EXPECT_EQ(std::string(g.worldList.worlds[1]->id, 4), "base");
  EXPECT_EQ(g.currentWorld, g.worldList.worlds[1].get());
  ASSERT_EQ(g.worldList.fileEntries.size(), 1u);
  const SWorldFileEntry& isle = g.worldList.fileEntries[0];
  EXPECT_EQ(isle.fileName, "OrvaneIsle");
  EXPECT_EQ(isle.worldId, "isle");
  EXPECT_EQ(isle.title, "The Isle of Gulls");
  EXPECT_EQ(isle.kind, 1);
  EXPECT_EQ(isle.secondKind, 0);
  EXPECT_EQ(isle.loadWithGame, 1);
  EXPECT_NE(isle.date, 0u);

  // Tables of the start-up.
  const int32_t dx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  const int32_t dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(g.neighbourDx[i], dx[i]);
    EXPECT_EQ(g.neighbourDy[i], dy[i]);
    EXPECT_EQ(g.neighbourBits[i], 1 << i);
  }
  // Each diagonal mask is the pair of straight neighbours around its diagonal bit.
  for (int i = 0; i < 4; ++i) {
    int bit = g.diagonalBits[i];
    int around = ((bit >> 1) | (bit << 1)) & 0xFF;
    EXPECT_EQ(g.diagonalMasks[i], around | (bit == 128 ? 1 : 0));
  }
  EXPECT_EQ(g.pairedAngles[0], 0x2000);
  EXPECT_EQ(g.pairedAngles[6], 0x8000);
  EXPECT_EQ(g.ascendingAngles[6], 0xE000);
  EXPECT_EQ(g.tickPeriod, 17);
  EXPECT_EQ(g.monsterStepFactor, 4);
  EXPECT_EQ(g.townsfolkStepFactor, 8);
  EXPECT_EQ(g.secondTickPeriod, 12);

  // The catalogue: frames without a centre leave it empty, race 0 has no head, one picture serves
  // both slots of the transparent button and three serve the eight of the pattern border.
  EXPECT_EQ(g.frame3090.pieces[4], nullptr);
  ASSERT_NE(g.frame3090.pieces[0], nullptr);
  EXPECT_NE(g.frame3090.pieces[0]->rawBitmap, nullptr);
  EXPECT_NE(g.frame3140.pieces[4], nullptr);
  EXPECT_EQ(g.raceHeads[0], nullptr);
  for (int i = 1; i < 6; ++i) EXPECT_NE(g.raceHeads[i], nullptr);
  EXPECT_EQ(g.transparentButton[0], g.transparentButton[1]);
  std::set<const Daxo::Image*> pattern(g.patternBorder.pieces, g.patternBorder.pieces + 8);
  EXPECT_EQ(pattern.size(), 3u);
  EXPECT_EQ(g.borderSet8.pieces[12], Resources().Load("controls/general/border8x"));
  EXPECT_EQ(g.selectBorder.pieces[8], nullptr);
  EXPECT_NE(g.mapIcons[38], nullptr);
  EXPECT_NE(g.mapIcons[38]->rawBitmap, nullptr) << "record 4198 has no override file";
  EXPECT_EQ(g.messageButtonTextColour, 0xFF95C8E5u);
  EXPECT_EQ(g.messageButtonPressedTextColour, 0xFF4294C6u);
  EXPECT_EQ(g.travelPictureIds[0], "controls/travel/travel01");
  EXPECT_EQ(g.travelPictureIds[15], "controls/travel/travel16");
  ASSERT_TRUE(g.clickSound && g.resultClickSound);
  ASSERT_NE(g.clickSound->record, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(g.clickSound->record->data.get()), 4), "RIFF");
}

TEST_F(StartUpTest, ViewRadiusFollowsTheDrawDistance) {
  Mount();
  const int32_t cases[][3] = {{7, 7, 35}, {14, 14, 49}, {21, 21, 63}};
  for (const auto& c : cases) {
    game = std::make_unique<SGame>();
    game->preferences.drawDistance = c[0];
    const int32_t size[2] = {1728, 1080};
    game->StartUp(20, size, nullptr, Headless());
    EXPECT_EQ(game->viewRadius, c[1]);
    EXPECT_EQ(game->viewWindowSize, c[2]);
    game.reset();
  }
}

TEST_F(StartUpTest, FrameStatisticsExistOnlyWhenAskedFor) {
  Mount();
  game = std::make_unique<SGame>();
  game->preferences.fpsDisplayIsEnabled = true;
  const int32_t size[2] = {1920, 1080};
  game->StartUp(19, size, nullptr, Headless());
  EXPECT_NE(game->frameCounter, nullptr);
  EXPECT_EQ(game->frameTimes.size(), size_t(SGame::kFrameTimeSlots));
}

TEST_F(StartUpTest, ShutdownReleasesInOrderAndWritesNoSave) {
  Mount();
  Start();
  game->Update();
  game->Render();

  // At each step: which owned objects still exist.
  static std::vector<std::string> steps;
  steps.clear();
  game->startUpOptions.shutdownObserver = [](SGame& g, const char* step) {
    std::string line = step;
    line += g.background ? " pictures" : "";
    line += g.clickSound ? " sounds" : "";
    line += g.stateMain ? " states" : "";
    line += g.font ? " font" : "";
    line += g.gameData ? " database" : "";
    line += g.soundManager ? " sound" : "";
    line += g.display ? " display" : "";
    line += g.engineRun ? " scripts" : "";
    line += CreatureSprites::GetTable().empty() ? "" : " sprites";
    steps.push_back(line);
  };
  ASSERT_EQ(SGame::mapObjectTable, &game->mapObjects);
  ASSERT_EQ(SGame::mediaStoreTable, &game->mediaStore);
  game.reset();
  EXPECT_EQ(SGame::mapObjectTable, nullptr);
  EXPECT_EQ(SGame::mediaStoreTable, nullptr);
  EXPECT_EQ(steps, (std::vector<std::string>{
                       "world data pictures sounds states font database sound display scripts sprites",
                       "control pictures sounds states font database sound display scripts sprites",
                       "interface sounds states font database sound display scripts sprites",
                       "states font database sound display scripts sprites",
                       "script manager font database sound display scripts sprites",
                       "script interpreter font database sound display sprites",
                       "random font database sound display sprites",
                       "file store font database sound display sprites",
                       "font database sound display sprites",
                       "game database sound display sprites",
                       "sound manager display sprites",
                       "display sprites",
                       "creature sprites",
                   }));
  // Quitting from the menu writes the options and nothing else.
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(temp / "saved/Orvane"))
    files.push_back(entry.path().filename());
  EXPECT_EQ(files, std::vector<std::string>{"config.ini"});
}

TEST_F(StartUpTest, ConversationShopCardAndOptionsStatesAreBuiltAttachedAndReleasedInOrder) {
  Mount();
  Start();
  SGame& g = *game;
  const SState* built[] = {g.stateDialog.get(), g.stateShop.get(), g.stateCard.get(), g.stateSettings.get()};
  for (const SState* state : built) {
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->game, &g);
    EXPECT_EQ(state->display, g.display.get());
    EXPECT_EQ(state->font, g.font.get());
    EXPECT_EQ(state->gameData, g.gameData.get());
    EXPECT_EQ(state->stateValue, 0);
    for (int32_t p : state->entryParams) EXPECT_EQ(p, 0);
    EXPECT_EQ(state->suspended, 0);
  }

  // Probes in the states' message boxes see what still exists as each state goes; the options
  // screen, which has no box, holds the pressed control, cleared when it goes.
  static std::vector<std::string> steps;
  steps.clear();
  auto look = [] {
    const SGame& now = *SGame::instance;
    std::string line;
    line += now.display ? " display" : "";
    line += now.font ? " font" : "";
    line += now.gameData ? " database" : "";
    line += now.engineRun && now.engineManager ? " scripts" : "";
    line += now.pressedControl != nullptr ? " options" : "";
    return line;
  };
  OrvaneTest::DestroyProbe::Plant(g.stateDialog->messageBox, "conversation", &steps, look);
  OrvaneTest::DestroyProbe::Plant(g.stateDialogInterior->enchantItem.messageBox, "interior", &steps, look);
  OrvaneTest::DestroyProbe::Plant(g.stateShop->messageBox, "shop", &steps, look);
  OrvaneTest::DestroyProbe::Plant(g.stateCard->messageBox, "card game", &steps, look);
  g.stateSettings->panel.Attach(g.stateSettings.get());
  g.stateSettings->panel.Press();
  game->startUpOptions.shutdownObserver = [](SGame& now, const char* step) {
    if (std::string(step) == "states")
      steps.push_back(now.pressedControl != nullptr ? "states options" : "states");
  };
  game.reset();
  EXPECT_EQ(steps, (std::vector<std::string>{
                       "conversation display font database scripts options",
                       "interior display font database scripts options",
                       "shop display font database scripts options",
                       "card game display font database scripts options",
                       "states",
                   }));
}

// The report also says where the game looked: most often its data is just not there.
TEST_F(StartUpTest, AMissingGameDatabaseIsFatalNamingItAndTheLocations) {
  Mount(SampleWithout("pdbs/OrvaneData.pdb"));
  EXPECT_FATAL_DETAIL(Start(), FatalHead("Daxo/ResourceSystem/ResourceSystem.h", 41),
                      "Failed to load \"pdbs/OrvaneData\" (searched: " + temp / "docs/Orvane" + ", " +
                          temp / "nowhere/data" + ", " + temp / "program/data" + ", " +
                          temp / "nowhere/data.pak" + ", " + temp / "program/data.pak" + ")");
}

TEST_F(StartUpTest, AGameDatabaseThatDoesNotOpenAsOursIsFatalNamingIt) {
  Mount();
  AddUserFile("pdbs/OrvaneData.pdb", GameDatabase(-1, {}, "Othr"));
  EXPECT_FATAL_DETAIL(Start(), FatalHead("Game/SGame", 612),
                      "The game database \"OrvaneData\" cannot be opened");
}

TEST_F(StartUpTest, AMissingRecordIsFatalNamingIt) {
  struct Case {
    int record;
    int line;
    const char* source;
    std::string detail;
  };
  // Reports name the file that was opened, not only the resource's id.
  const std::string file = "\"" + temp / "docs/Orvane/pdbs/OrvaneData.pdb" + "\"";
  const Case cases[] = {
      {3090, 66, "Game/SMediaStore", "Picture record 3090 is missing from " + file},
      {4198, 66, "Game/SMediaStore", "Picture record 4198 is missing from " + file},
      {4032, 212, "Game/SControlPictures", "Record 4032 is missing from " + file},
  };
  Mount();
  for (const Case& c : cases) {
    // The user's folder is added after the sample data, so its database is the one opened.
    AddUserFile("pdbs/OrvaneData.pdb", GameDatabase(c.record));
    Resources().ClearCache();
    EXPECT_FATAL_DETAIL(Start(), FatalHead(c.source, c.line), c.detail);
    game.reset();
  }
}

TEST_F(StartUpTest, ADamagedPictureRecordIsFatal) {
  Mount();
  // Width and height promise more indexes than the record holds.
  std::vector<uint8_t> damaged = {0, 0, 64, 0, 64, 0, 0, 0, 1, 2, 3, 4};
  AddUserFile("pdbs/OrvaneData.pdb", GameDatabase(-1, {{3091, damaged}}));
  EXPECT_FATAL_DETAIL(
      Start(), FatalHead("Game/SMediaStore", 67),
      "Picture record 3091 of \"" + temp / "docs/Orvane/pdbs/OrvaneData.pdb" + "\" is damaged");
}

// A picture the code loads by id that no file holds ends the start naming it and where the game looked,
// where it used to end the game when first needed: the map's buttons at the map key, a potion category
// at once, a button of the pressed look the enchanting dialog made from its normal one's id, the spell
// page's backdrop, whose id was made from the layout's shape, a frame of the ship's voyage, a glyph
// of the text, a race's head, and the main menu's backdrop for a shape of screen the window never takes.
TEST_F(StartUpTest, APictureTheCodeLoadsThatNoFileHoldsEndsTheStartNamingIt) {
  const char* const files[] = {
      "controls/map/cancel.bmp",
      "controls/potioncats/others.bmp",
      "controls/inventory/equipp.bmp",
      "controls/inventory/arrowup10p.bmp",
      "controls/inventory/background-spells16x9.dds",
      "controls/travel/travel07.dds",
      "fonts/images/gold.bmp",
      "worlds/bres/head00_racederth.bmp",
      "controls/main/background3x4.dds",
  };
  const std::string data = SampleCopy();
  Mount(data);
  const std::string searched = temp / "docs/Orvane" + ", " + temp / "nowhere/data" + ", " +
                               temp / "program/data" + ", " + temp / "nowhere/data.pak" + ", " +
                               temp / "program/data.pak";
  for (const std::string file : files) {
    SCOPED_TRACE(file);
    ASSERT_TRUE(fs::exists(data + "/" + file));
    fs::rename(data + "/" + file, temp / "away");
    // The locations read a folder once: mounted again, they miss the file.
    Resources().RemovePaths();
    Resources().ClearCache();
    GameSetup::AddResourceLocations({temp / "program", temp / "nowhere", temp / "program", temp / "docs"});
    const std::string id = file.substr(0, file.rfind('.'));
    EXPECT_FATAL_DETAIL(Start(), FatalHead("Game/SControlPictures", 215),
                        "Missing picture \"" + id + "\": no file holds it (searched: " + searched + ")");
    fs::rename(temp / "away", data + "/" + file);
    Resources().RemovePaths();
    game.reset();
  }
}

// A damaged picture the game names itself ends the start with a report naming its file, where it used
// to end the game when first drawn (a cut-scene's picture at New game, a button in a dialog).
TEST_F(StartUpTest, ADamagedGamePictureEndsTheStartNamingTheFile) {
  const std::vector<uint8_t> dds =
      OrvaneTools::DdsWriter::Write(OrvaneTools::RgbaImage(8, 8), OrvaneTools::DdsWriter::Format::Dxt1);
  const std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(OrvaneTools::RgbaImage(5, 3), 24);
  ASSERT_EQ(dds.size(), 128u + 32);
  ASSERT_EQ(bmp.size(), 54u + 3 * 16);
  std::vector<uint8_t> noise(5000);
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t(i * 37 + 11);
  const struct {
    const char* file;
    std::vector<uint8_t> bytes;
    std::string fault;
  } cases[] = {
      {"controls/scenes/intro02a.dds", std::vector<uint8_t>(dds.begin(), dds.begin() + 150),
       "it is cut short: its header promises 160 bytes, the file holds 150"},
      {"controls/general/stonebutton.bmp", noise,
       "its header is no BMP header of 24 or 32 bits or black and white that the reader takes"},
      // Another kind of file under a picture's name, in a location searched first.
      {"controls/cards/frame.dds", bmp,
       "its header is no DDS header of DXT1 to DXT5 blocks that the reader takes"},
      // A creature's frame, which the game names itself among a package's pictures.
      {"worlds/bres/skeleton-step6.bmp", std::vector<uint8_t>(bmp.begin(), bmp.begin() + 80),
       "it is cut short: its header promises 102 bytes, the file holds 80"},
  };
  Mount();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    fs::remove_all(temp / "docs/Orvane/controls");
    fs::remove_all(temp / "docs/Orvane/worlds");
    AddUserFile(c.file, c.bytes);
    // The locations read a folder once: mounted again, they see the new file.
    Resources().RemovePaths();
    Resources().ClearCache();
    GameSetup::AddResourceLocations({temp / "program", temp / "nowhere", temp / "program", temp / "docs"});
    EXPECT_FATAL_DETAIL(
        Start(), FatalHead("Game/SControlPictures", 214),
        "Damaged picture \"" + temp / ("docs/Orvane/" + std::string(c.file)) + "\": " + c.fault);
    // The half-started game's release loads the creatures' frames again: not the damaged one.
    Resources().RemovePaths();
    game.reset();
  }
}

// A picture of a package of the game that no file holds (the cellar's lever) ends the start naming it,
// where it used to be drawn as nothing.
TEST_F(StartUpTest, APackagePictureThatNoFileHoldsEndsTheStartNamingIt) {
  Mount(SampleWithout("worlds/bres/lever01on.bmp"));
  EXPECT_FATAL_DETAIL(
      Start(), FatalHead("Game/SMediaStore", 106),
      "Picture \"bres_lever01on\" of the world is the file \"worlds/bres/lever01on\", which does "
      "not load: no file holds it, in \"" +
          temp / "program/data/pdbs/OrvaneRes.pdb" + " record 4000\"");
}

// A picture the introduction's second page shows as its own animation, which no file holds, is named
// as the worlds are opened (at start, with an extra world), where it used to end the game at New game.
TEST_F(StartUpTest, AnAnimatedScenePictureThatNoFileHoldsIsNamedAsTheWorldsOpen) {
  Mount(SampleWithout("controls/scenes/intro02a.dds"));
  EXPECT_FATAL_DETAIL(
      Start(), FatalHead("Game/SWorldNames", 192),
      "Cut-scene \"bres_intro\" shows on its page 2 the picture \"controls/scenes/intro02a\", "
      "which does not load: no file holds it, in \"" +
          temp / "program/data/pdbs/OrvaneRes.pdb" + " record 4029\"");
}

TEST_F(StartUpTest, AnOverrideFileReplacesItsDatabaseRecord) {
  Mount();
  Start();
  // The sample data has the file: the picture is that file and the record is not read.
  ASSERT_NE(game->background, nullptr);
  EXPECT_EQ(game->background->image, Resources().Load("controls/general/background"));
  EXPECT_EQ(game->background->rawBitmap, nullptr);
  EXPECT_EQ(game->background->record, nullptr);
  // One file replaces both records that name it.
  EXPECT_EQ(game->questStateIcons[0]->image, game->questSolvedMark->image);
  EXPECT_NE(game->questSolvedMark->image, nullptr);
}

// (A file the code also loads by id is no mere override: without it the start ends, naming it.)
TEST_F(StartUpTest, WithoutTheOverrideFileTheRecordIsRead) {
  Mount(SampleWithout("controls/cards/background.bmp"));
  Start();
  ASSERT_NE(game->cardBackground, nullptr);
  EXPECT_EQ(game->cardBackground->image, nullptr);
  ASSERT_NE(game->cardBackground->rawBitmap, nullptr);
  EXPECT_EQ(game->cardBackground->recordId, 3051);
  EXPECT_EQ(game->cardBackground->rawBitmap->width, 256);
}

TEST_F(StartUpTest, TheMainMenuShowsItsBackgroundAndLogo) {
  struct Case {
    int32_t code, width, height;
    const char* background;
    int32_t logoY;
  };
  const Case cases[] = {{19, 1920, 1080, "controls/main/background16x9", 40},
                        {20, 1728, 1080, "controls/main/background16x10", 80}};
  Mount();
  for (const Case& c : cases) {
    Start(c.code, c.width, c.height);
    auto* driver = static_cast<DisplayDriverRecording*>(game->display->driver.get());
    driver->ClearCalls();
    game->Update();
    game->Render();
    // Image textures, then their quads: the background over the whole screen, the logo centred.
    std::vector<const void*> images;
    std::vector<std::vector<double>> quads;
    for (const auto& call : driver->Calls()) {
      if (call.name == "GetImageTexture") images.push_back(call.pointers[0]);
      if (call.name == "DrawQuad") quads.push_back(call.numbers);
    }
    const auto* background = Resources().Load<Daxo::Image>(c.background);
    const auto* logo = Resources().Load<Daxo::Image>("controls/main/logo");
    ASSERT_EQ(images, (std::vector<const void*>{background, logo})) << c.code;
    ASSERT_EQ(quads.size(), 2u);
    // The client is 1920 x 1080: the narrower layout is centred with 96 pixels either side.
    const double offset = (1920 - c.width) / 2;
    EXPECT_EQ(quads[0],
              (std::vector<double>{offset, 0, double(c.width), 1080, 0, 0, double(background->width),
                                   double(background->height), double(0xFFFFFFFFu)}));
    EXPECT_EQ(quads[1][0], offset + double((c.width - logo->width) / 2));
    EXPECT_EQ(quads[1][1], double(c.logoY));
    EXPECT_EQ(quads[1][2], double(logo->width));
    game.reset();
  }
}

}  // namespace
