// The sample's extra world as a player meets it: listed at start, opened with a new game, reached on
// foot through the meadow's teleport, kept by a save and its load; and a save that names it loads
// only while it is installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Core/SFileStore.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SPlayer.h"
#include "Game/SSaveManager.h"
#include "PlayStates.h"
#include "Script/SScriptGlobals.h"
#include "States/SStateGame.h"
#include "States/SStateMain.h"
#include "common/PlayDriver.h"
#include "support/SampleGame.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using OrvaneTest::StateField;

std::string WorldOf(const std::string& line) {
  const std::string tag = "\"world\": \"";
  const size_t at = line.find(tag);
  return at == std::string::npos ? "" : line.substr(at + tag.size(), 4);
}

bool OnMap(const std::string& line, const std::string& map) {
  return line.find("\"map\": \"" + map + "\"") != std::string::npos;
}

// The sample data without the isle: the same resources, every database but the isle's.
void LinkWithoutTheIsle(const fs::path& from, const fs::path& to) {
  fs::create_directories(to / "pdbs");
  for (const auto& entry : fs::directory_iterator(from)) {
    if (entry.path().filename() == "pdbs") continue;
    fs::create_symlink(entry.path(), to / entry.path().filename());
  }
  for (const auto& entry : fs::directory_iterator(from / "pdbs"))
    if (entry.path().filename() != "OrvaneIsle.pdb")
      fs::create_symlink(entry.path(), to / "pdbs" / entry.path().filename());
}

TEST(IslePlay, TheExtraWorldOpensIsReachedAndKeptThroughASave) {
  ASSERT_TRUE(OrvaneTest::SampleDataIsBuilt()) << "build the sample-data target first";
  OrvaneTest::TempDir user("orvane-isle-user-");
  OrvaneTools::PlayDriver::Options options;
  options.data = OrvaneTest::SampleDataFolder();
  options.user = user.path();
  {
    OrvaneTools::PlayDriver driver(options);
    driver.Start();
    SGame& game = *driver.game();
    ASSERT_EQ(game.worldList.fileEntries.size(), 1u) << "listed at start";
    EXPECT_EQ(game.worldList.fileEntries[0].worldId, "isle");
    EXPECT_EQ(game.worldList.fileEntries[0].title, "The Isle of Gulls");

    OrvaneTest::PlayRun run;
    ASSERT_TRUE(run.Run(driver, "isle.play")) << run.error;
    const std::vector<std::string> lines = run.Lines("isle.jsonl");
    ASSERT_EQ(lines.size(), 4u);
    // On foot through the meadow's teleport into the isle's cove.
    EXPECT_TRUE(OnMap(lines[0], "isle_cove")) << lines[0];
    EXPECT_EQ(WorldOf(lines[0]), "isle");
    // The nest gave the isle's own item and set the isle's own global.
    EXPECT_TRUE(OnMap(lines[1], "isle_cove")) << lines[1];
    // The quick load brings the cove back, the place and the facing as saved.
    EXPECT_TRUE(OnMap(lines[2], "isle_cove")) << lines[2];
    EXPECT_EQ(WorldOf(lines[2]), "isle");
    for (const char* key : {"x", "y", "facing", "mode"})
      EXPECT_EQ(StateField(lines[2], key), StateField(lines[1], key)) << key << ": " << lines[2];
    EXPECT_EQ(game.player.CountItems("isle_pearl"), 1) << "the pearl came back with the save";
    SScriptGlobal* taken = game.scriptGlobals.Find("isle_pearltaken");
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->value.GetInt(), 1);
    // And back to the vale beside the meadow's teleport.
    EXPECT_TRUE(OnMap(lines[3], "base_s0805")) << lines[3];
    EXPECT_EQ(WorldOf(lines[3]), "base");
    EXPECT_TRUE(fs::exists(driver.game()->fileStore->GetPath(SSaveManager::kQuickSaveName)));
  }

  // The same user's saves, now without the isle: none of them loads, and the menu names the world.
  OrvaneTest::TempDir data("orvane-isle-data-");
  LinkWithoutTheIsle(OrvaneTest::SampleDataFolder(), data.path());
  options.data = data.path();
  OrvaneTools::PlayDriver driver(options);
  driver.Start();
  SGame& game = *driver.game();
  EXPECT_TRUE(game.worldList.fileEntries.empty());
  OrvaneTest::PlayRun run;
  ASSERT_TRUE(run.Run(driver, "isle_missing.play")) << run.error;
  const std::vector<std::string> lines = run.Lines("missing.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(StateField(lines[0], "code"), SGame::kStateMain) << lines[0];
  EXPECT_EQ(game.missingWorldName, "The Isle of Gulls");
  EXPECT_EQ(game.stateMain->pendingPrompt, SStateMain::kPromptLoadFailed);
  EXPECT_EQ(game.stateMain->modalChild, &game.stateMain->messageBox);
  EXPECT_EQ(SStateMain::LoadFailureText(game.missingWorldName),
            "The save you are trying to load requires \"The Isle of Gulls\" which is not installed.");
  EXPECT_EQ(game.stateGame->gameRunning, 0);
}

}  // namespace
