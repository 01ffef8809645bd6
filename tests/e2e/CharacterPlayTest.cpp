// Renaming the character as a player does it: the sheet's name, the text entry, Enter and Escape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/SGame.h"
#include "PlayStates.h"
#include "States/SStateInventory.h"
#include "common/PlayDriver.h"
#include "common/PngReader.h"
#include "support/Golden.h"
#include "support/SampleGame.h"

namespace {

using OrvaneTest::StateField;

// The whole script runs before any check, so the live objects below show the end of the play,
// while the state lines and pictures keep the moments on the way.
TEST(CharacterPlay, TheSheetsNameIsTypedAgainAndEscapeKeepsIt) {
  ASSERT_TRUE(OrvaneTest::SampleDataIsBuilt()) << "build the sample-data target first";
  const auto started = OrvaneTest::StartSampleGame();
  OrvaneTools::PlayDriver& driver = *started;
  OrvaneTest::PlayRun run;
  ASSERT_TRUE(run.Run(driver, "character.play")) << run.error;
  const std::vector<std::string> lines = run.Lines("states.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& line : lines) EXPECT_EQ(StateField(line, "code"), 4) << "on the sheet: " << line;

  SGame& game = *driver.game();
  // The trailing space counts: the comparison is exact, so a name trimmed on its way from the
  // entry fails here. Being read after the script's end, it also catches an Escape that changed
  // the name.
  EXPECT_EQ(game.player.name, "Sud-Est l'Ouest ");
  const SStateInventory& sheet = *game.stateInventory;
  EXPECT_EQ(sheet.nameLabel.text, "Sud-Est l'Ouest ") << "shown at once";
  EXPECT_EQ(sheet.modalChild, nullptr);

  // Each shot is read from the run's folder, so "rename_entry.png" is held against the golden
  // frame "rename_entry_1920x1080".
  for (const char* shot : {"rename_entry", "rename_sheet"}) {
    const OrvaneTools::RgbaImage frame =
        OrvaneTools::PngReader::Read(run.folder / (std::string(shot) + ".png"));
    EXPECT_TRUE(OrvaneTest::MatchesGoldenFrame(frame, std::string(shot) + "_1920x1080"));
  }
}

}  // namespace
