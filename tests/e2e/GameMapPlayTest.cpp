// The game map as a player uses it: the first-time hint, a note written by a right click and shown
// under the pointer, the world picture with a picked tile, and M to close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Dialogs/SDialogGameMap.h"
#include "Game/SGame.h"
#include "PlayStates.h"
#include "States/SStateGame.h"
#include "common/PlayDriver.h"
#include "common/PngReader.h"
#include "support/Golden.h"
#include "support/SampleGame.h"

namespace {

using OrvaneTest::StateField;

TEST(GameMapPlay, HintNoteWorldTileAndClose) {
  ASSERT_TRUE(OrvaneTest::SampleDataIsBuilt()) << "build the sample-data target first";
  const auto started = OrvaneTest::StartSampleGame();
  OrvaneTools::PlayDriver& driver = *started;
  OrvaneTest::PlayRun run;
  ASSERT_TRUE(run.Run(driver, "gamemap.play")) << run.error;
  SGame& game = *driver.game();

  EXPECT_TRUE(game.preferences.mapNotificationWasShown) << "the hint is seen once";
  const MapNoteTable& notes = game.GetMapNotes("base_s0804");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes.begin()->second.text, "The old well");
  SStateGame& s = *game.stateGame;
  EXPECT_EQ(s.gameMapDialog.worldPicture.targetColumn, 8) << "the east field";
  EXPECT_EQ(s.gameMapDialog.worldPicture.targetRow, 3);
  const std::vector<std::string> lines = run.Lines("states.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(StateField(lines[0], "mode"), 1) << "M closed the map";
  EXPECT_EQ(s.activeDialog, nullptr);

  for (const char* shot : {"gamemap_play_hint", "gamemap_play_note_typed", "gamemap_play_note_hover",
                           "gamemap_play_world_tile"}) {
    const OrvaneTools::RgbaImage frame =
        OrvaneTools::PngReader::Read(run.folder / (std::string(shot) + ".png"));
    EXPECT_TRUE(OrvaneTest::MatchesGoldenFrame(frame, std::string(shot) + "_1920x1080")) << shot;
  }
}

}  // namespace
