#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Controls/SState.h"
#include "Core/SFileStore.h"
#include "Game/SGame.h"
#include "Game/SSaveManager.h"
#include "PlayStates.h"
#include "States/SStateGame.h"
#include "States/SStateMain.h"
#include "common/PlayDriver.h"
#include "common/PngReader.h"
#include "support/Golden.h"
#include "support/SampleGame.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using OrvaneTools::PlayDriver;
using OrvaneTools::RgbaImage;

std::unique_ptr<PlayDriver> StartOn(const std::string& user) {
  PlayDriver::Options options;
  options.user = user;
  return OrvaneTest::StartSampleGame(options);
}

RgbaImage Shot(const OrvaneTest::PlayRun& run, const std::string& name) {
  return OrvaneTools::PngReader::Read(run.folder / name);
}

// Pixels of a rectangle that differ by more than 2 in a channel.
int Differing(const RgbaImage& a, const RgbaImage& b, int x0, int y0, int x1, int y1) {
  if (a.width != b.width || a.height != b.height) return -1;
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      for (int c = 0; c < 3; ++c)
        if (std::abs(int(a.At(x, y)[c]) - int(b.At(x, y)[c])) > 2) {
          ++count;
          break;
        }
  return count;
}

// The same view: the floor and the wall below the horizon, and the side panel. The sky drifts and is
// not saved, the villagers walk about above the floor line, and the target panel at the foot of the
// view names whoever stands ahead after the load.
void ExpectSameView(const RgbaImage& a, const RgbaImage& b, const char* what) {
  EXPECT_EQ(Differing(a, b, 0, 520, 1550, 995), 0) << what << ": the floor and wall";
  EXPECT_EQ(Differing(a, b, 1560, 0, 1920, 1080), 0) << what << ": the side panel";
}

// The values of a `player.FIELD: ...` line of `orvane-data save`.
std::vector<int> SavedValues(const std::string& listing, const std::string& field) {
  std::istringstream in(listing);
  const std::string tag = "player." + field + ": ";
  std::vector<int> values;
  for (std::string line; std::getline(in, line);)
    if (line.rfind(tag, 0) == 0) {
      std::istringstream numbers(line.substr(tag.size()));
      for (int v; numbers >> v;) values.push_back(v);
    }
  return values;
}

std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// A new game through every screen of the front end on a fresh user folder, then a second run on that
// folder: Continue, Load game, and a walk onto the trapdoor over the shaft to the death screen.
TEST(NewGamePlay, ANewGameIsMadeSavedContinuedLoadedAndEndsInTheShaft) {
  ASSERT_TRUE(fs::exists(OrvaneTest::SampleDataFolder() + "/pdbs/OrvaneData.pdb"))
      << "build the sample-data target first";
  OrvaneTest::TempDir user("orvane-user-");

  OrvaneTest::PlayRun first;
  std::unique_ptr<PlayDriver> driver = StartOn(user.path());
  ASSERT_TRUE(first.Run(*driver, "new_game.play")) << first.error;
  SGame& game = *driver->game();
  EXPECT_EQ(game.currentState, static_cast<SState*>(game.stateMain.get())) << "back on the menu";
  bool offersLoad = false;
  for (const auto& row : game.stateMain->menuList.rows) offersLoad |= row.value == SStateMain::kLoadGame;
  EXPECT_TRUE(offersLoad) << "slot 1 is saved";
  EXPECT_EQ(game.player.name, "Joueur");
  EXPECT_EQ(game.player.male, 0);
  EXPECT_EQ(game.player.race, 2);
  EXPECT_EQ(game.player.portrait, "bres_head00_racenogur") << "the portrait after the Etherim head";
  // The fighter's six, the first swapped with the third.
  for (int skill = 1; skill <= 20; ++skill) {
    const bool major = skill == 2 || skill == 6 || skill == 3 || skill == 4 || skill == 1 || skill == 14;
    EXPECT_EQ(game.player.IsMajorSkill(skill), major) << skill;
  }
  const std::string slot1 = game.fileStore->GetPath(SSaveManager::SlotFileName(1));
  const std::string slot0 = game.fileStore->GetPath(SSaveManager::SlotFileName(0));
  EXPECT_TRUE(fs::exists(slot1));
  for (const char* screen : {"main_menu", "intro_page", "character_creation"})
    EXPECT_TRUE(OrvaneTest::MatchesGoldenFrame(Shot(first, std::string(screen) + ".png"),
                                               std::string(screen) + "_1920x1080"));
  driver->Close();
  driver.reset();
  EXPECT_TRUE(fs::exists(slot0)) << "closing saved the living game";

  // The save as the tool reads it: the six chosen skills start at 15 to 19, the others at 10 to 14
  // but undead magic, which is closed to an Etherim.
  const std::string listing =
      Output(std::string(ORVANE_BINARY_DIR) + "/bin/orvane-data save '" + slot1 + "'");
  EXPECT_NE(listing.find("player.name: Joueur\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find("player.male: 0\n"), std::string::npos);
  const std::vector<int> skills = SavedValues(listing, "skills");
  ASSERT_EQ(skills.size(), 20u) << listing;
  for (int skill = 1; skill <= 20; ++skill) {
    const bool major = skill == 2 || skill == 6 || skill == 3 || skill == 4 || skill == 1 || skill == 14;
    const int value = skills[size_t(skill - 1)];
    if (skill == 12)
      EXPECT_EQ(value, 0);
    else
      EXPECT_TRUE(major ? value >= 15 && value <= 19 : value >= 10 && value <= 14) << skill << ": " << value;
  }

  OrvaneTest::PlayRun second;
  driver = StartOn(user.path());
  ASSERT_TRUE(second.Run(*driver, "continue.play")) << second.error;
  SGame& again = *driver->game();
  EXPECT_EQ(again.currentState, static_cast<SState*>(again.stateMain.get())) << "OK on the death screen";
  EXPECT_EQ(again.player.health, 0);
  const RgbaImage before = Shot(first, "exploration.png");
  EXPECT_GT(Differing(Shot(first, "welcome.png"), before, 0, 520, 1550, 995), 0)
      << "the race's welcome showed in a box over the floor";
  ExpectSameView(before, Shot(second, "continued.png"), "Continue");
  ExpectSameView(before, Shot(second, "loaded.png"), "slot 1");
  EXPECT_TRUE(OrvaneTest::MatchesGoldenFrame(Shot(second, "death_screen.png"), "death_screen_1920x1080"));
}

}  // namespace
