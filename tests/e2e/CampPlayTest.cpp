// Camping as a player does it: supplies from the cellar's sack, back up to the square, the rest
// button, Yes, the night's count and OK back to play.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Game/SDungeonMap.h"
#include "Game/SGame.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "Objects/SMonsterTypes.h"
#include "PlayStates.h"
#include "Script/SScriptGlobal.h"
#include "Script/SScriptGlobals.h"
#include "States/SStateGame.h"
#include "common/PlayDriver.h"
#include "common/PlayScript.h"
#include "common/PngReader.h"
#include "support/Golden.h"
#include "support/SampleGame.h"
#include "support/SampleGameTest.h"
#include "support/TempDir.h"

namespace {

using OrvaneTest::StateField;

int Carried(const SPlayer& player, const char* typeName) {
  int count = 0;
  for (const SItemEntry* entry : player.inventory.entries)
    if (entry->type != nullptr && entry->type->name.name != nullptr &&
        std::string(entry->type->name.name) == typeName)
      ++count;
  return count;
}

TEST(CampPlay, SuppliesFromTheSackThenANightsCampInTheSquare) {
  ASSERT_TRUE(OrvaneTest::SampleDataIsBuilt()) << "build the sample-data target first";
  const auto started = OrvaneTest::StartSampleGame();
  OrvaneTools::PlayDriver& driver = *started;
  // Played in two halves, the first up to the state line after the sack, to count what it gave.
  OrvaneTest::PlayRun run;
  OrvaneTools::PlayScript script;
  const std::string name = std::string(ORVANE_SOURCE_DIR) + "/tests/e2e/play/camp.play";
  ASSERT_TRUE(script.Parse(OrvaneTest::ReadWholeFile(name), name, &run.error)) << run.error;
  using Kind = OrvaneTools::PlayScript::Step::Kind;
  for (auto& step : script.steps)
    if (step.kind == Kind::kState || step.kind == Kind::kShot) step.text = run.folder / step.text;
  const auto sack = std::find_if(script.steps.begin(), script.steps.end(),
                                 [](const auto& step) { return step.kind == Kind::kState; });
  ASSERT_NE(sack, script.steps.end());
  OrvaneTools::PlayScript first, second;
  first.steps.assign(script.steps.begin(), sack + 1);
  second.steps.assign(sack + 1, script.steps.end());
  ASSERT_TRUE(driver.Run(first, &run.error)) << run.error;
  SGame& game = *driver.game();
  SScriptGlobal* taken = game.scriptGlobals.Find("base_d1_suppliestaken");
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->value.GetInt(), 1) << "the sack was used";
  const int bread = Carried(game.player, "base_bread"), water = Carried(game.player, "base_water");
  ASSERT_TRUE(driver.Run(second, &run.error)) << run.error;

  const std::vector<std::string> lines = run.Lines("states.jsonl");
  ASSERT_EQ(lines.size(), 4u);
  // Play mode 12 is the camp's rest dialog.
  const long modes[] = {1, 12, 12, 1};
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(StateField(lines[i], "mode"), modes[i]) << lines[i];
  EXPECT_EQ(StateField(lines[0], "x"), 19);
  EXPECT_EQ(StateField(lines[0], "y"), 8);
  // The wolf six cells off behind its door is near enough to forbid a rest: the camp is in the square.
  EXPECT_NE(lines[1].find("\"map\": \"base_s0804\""), std::string::npos) << lines[1];
  EXPECT_EQ(StateField(lines[1], "minutes"), StateField(lines[0], "minutes") + 8 * 60) << "the night passed";
  EXPECT_EQ(StateField(lines[3], "minutes"), StateField(lines[1], "minutes"));

  SStateGame& s = *game.stateGame;
  EXPECT_EQ(s.activeDialog, nullptr);
  EXPECT_EQ(s.restDialog.hourCount, 8);
  EXPECT_EQ(game.player.health, game.player.GetMaxHealth());
  // One food and one water were the meal.
  EXPECT_EQ(Carried(game.player, "base_bread"), bread - 1);
  EXPECT_EQ(Carried(game.player, "base_water"), water - 1);

  for (const char* shot : {"camp_hour1", "camp_hour8"}) {
    const OrvaneTools::RgbaImage frame =
        OrvaneTools::PngReader::Read(run.folder / (std::string(shot) + ".png"));
    EXPECT_TRUE(OrvaneTest::MatchesGoldenFrame(frame, std::string(shot) + "_1920x1080"));
  }
}

class CampFacing : public OrvaneTest::SampleGameTest {
 protected:
  OrvaneTest::TempDir out{"orvane-camp-"};
};

// Late in the evening in the open north meadow, facing north with the cell ahead empty: a merchant's
// place, but merchants keep indoors at night. A night's camp through the rest button ends in the
// morning with him standing there, and his panel shows as soon as the night's box is closed.
TEST_F(CampFacing, TheMerchantOutAtDawnIsNamedAsSoonAsTheCampEnds) {
  SStateGame& s = StartExploring(1920, 1080);
  game().currentState = &s;
  s.PassTime(0, 0, int32_t((23 * 60 + 1440 - s.gameMinutes % 1440) % 1440));
  GoTo("base_s0803", 5, 12, 0);
  ASSERT_NE(s.map->SpawnMonster(game().monsterTypes.FindType("base_merchant"), 5, 11), nullptr);
  game().player.ReceiveItem("base_bread", 1, false);
  game().player.ReceiveItem("base_water", 1, false);
  const std::vector<std::string> lines = OrvaneTest::PlayLines(
      *driver, out,
      "wait 2\nstate @STATES@\nclick 1773 759\nwait 10\nkey Return\nwait 180\nkey Return\nwait 10\n"
      "state @STATES@\n",
      "camp");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("\"targets\": []"), std::string::npos) << "nobody ahead at night: " << lines[0];
  EXPECT_EQ(StateField(lines[1], "minutes"), StateField(lines[0], "minutes") + 8 * 60) << "the night passed";
  EXPECT_EQ(StateField(lines[1], "mode"), 1);
  EXPECT_NE(lines[1].find("\"targets\": [{\"name\": \"Merchant\""), std::string::npos) << lines[1];
}

}  // namespace
