/*
 * Plays a script that quick-saves, moves on and quick-loads in the sample game, then compares the
 * four state lines it wrote: before the save, after it, after the move and after the load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Core/SFileStore.h"
#include "Game/SGame.h"
#include "Game/SSaveManager.h"
#include "PlayStates.h"
#include "common/PlayDriver.h"
#include "support/SampleGame.h"

namespace {

namespace fs = std::filesystem;
using OrvaneTest::StateField;

// F5 saves, a turn and a step move on, F9 brings back the saved place, facing and time.
TEST(QuicksavePlay, QuickLoadBringsBackWhatQuickSaveKept) {
  ASSERT_TRUE(OrvaneTest::SampleDataIsBuilt()) << "build the sample-data target first";
  const auto started = OrvaneTest::StartSampleGame();
  OrvaneTools::PlayDriver& driver = *started;
  OrvaneTest::PlayRun run;
  ASSERT_TRUE(run.Run(driver, "quicksave.play")) << run.error;
  const std::vector<std::string> lines = run.Lines("states.jsonl");
  // Fatal on a mismatch, since the four lines are taken by index and a missing one would be read
  // out of range.
  ASSERT_EQ(lines.size(), 4u);
  const std::string& before = lines[0];
  const std::string& saved = lines[1];
  const std::string& moved = lines[2];
  const std::string& loaded = lines[3];
  EXPECT_TRUE(fs::exists(driver.game()->fileStore->GetPath(SSaveManager::kQuickSaveName)));
  for (const char* key : {"x", "y", "facing", "minutes"})
    EXPECT_EQ(StateField(saved, key), StateField(before, key)) << key << ": saving changes nothing";
  // Without this change, the comparison below would also pass if the load had done nothing.
  EXPECT_NE(StateField(moved, "facing"), StateField(saved, "facing")) << "the turn";
  for (const char* key : {"code", "x", "y", "facing", "minutes", "mode"})
    EXPECT_EQ(StateField(loaded, key), StateField(saved, key)) << key << ": " << loaded;
}

}  // namespace
