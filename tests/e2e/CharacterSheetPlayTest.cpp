#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Controls/SCtrl.h"
#include "Game/SGame.h"
#include "Game/SPlayer.h"
#include "PlayStates.h"
#include "States/SStateGame.h"
#include "States/SStateInventory.h"
#include "common/PlayScript.h"
#include "support/Golden.h"
#include "support/SampleGameTest.h"
#include "support/TempDir.h"

namespace OrvaneTest {
namespace {

// The character sheet, the quests page and the spells page played through the window's input.
class CharacterSheetPlayTest : public SampleGameTest {
 protected:
  // Plays script lines ("@STATES@" names the state file of the size); the state lines written so far.
  std::vector<std::string> Play(std::string text) {
    for (size_t at; (at = text.find("@STATES@")) != std::string::npos;) text.replace(at, 8, out / states);
    OrvaneTools::PlayScript script;
    std::string error;
    EXPECT_TRUE(script.Parse(text, "character sheet", &error)) << error;
    EXPECT_TRUE(driver->Run(script, &error)) << error;
    std::vector<std::string> lines;
    std::istringstream in(out.ReadFile(states));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static std::string Click(const SCtrl& control) {
    return "click " + std::to_string(control.x + control.width / 2) + " " +
           std::to_string(control.y + control.height / 2) + "\nwait 3\n";
  }
  // The `attributes` array of a state line, as written.
  static std::string Attributes(const std::string& line) {
    const size_t at = line.find("\"attributes\": [");
    if (at == std::string::npos) return "";
    const size_t end = line.find(']', at);
    return line.substr(at + 15, end - at - 15);
  }
  SStateInventory& Inventory() { return *game().stateInventory; }

  TempDir out{"orvane-sheet-"};
  std::string states;
};

TEST_F(CharacterSheetPlayTest, RaisesAndUndoTheQuestsAndTheSpells) {
  const struct {
    int32_t width, height;
    const char* suffix;
  } sizes[] = {{1920, 1080, "1920x1080"}, {1728, 1080, "1728x1080"}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(size.suffix);
    states = std::string("states_") + size.suffix + ".jsonl";
    SStateGame& s = StartExploring(size.width, size.height);
    game().currentState = &s;

    // R: the sheet on its main page.
    std::vector<std::string> lines = Play("wait 3\nkey R\nwait 5\nstate @STATES@\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(StateField(lines[0], "code"), 4);
    EXPECT_EQ(Inventory().mode, SStateInventory::kModeCharacter);
    EXPECT_EQ(Inventory().characterSubPage, 0);
    EXPECT_EQ(StateField(lines[0], "attributePoints"), 0);
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), std::string("sheet_main_") + size.suffix));
    Play("key R\nwait 3\n");

    // A level's worth of experience, as the stone's program gives it: five points to spend.
    SPlayer& player = game().player;
    player.AddExperience(int32_t(player.nextLevelExperience - player.experience), true);
    Settle(s);
    const std::string before = Attributes(Play("key R\nwait 5\nstate @STATES@\n").back());
    lines = Play("");
    EXPECT_EQ(StateField(lines.back(), "attributePoints"), 5);
    EXPECT_TRUE(Inventory().attributePlusButtons[0].IsVisible());
    EXPECT_FALSE(Inventory().attributeUndoChoice.IsVisible());

    // Strength twice and intelligence once, then the undo: everything comes back.
    Play(Click(Inventory().attributePlusButtons[0]) + Click(Inventory().attributePlusButtons[0]) +
         Click(Inventory().attributePlusButtons[3]) + "state @STATES@\n");
    lines = Play("");
    EXPECT_EQ(StateField(lines.back(), "attributePoints"), 2) << lines.back();
    EXPECT_NE(Attributes(lines.back()), before);
    EXPECT_TRUE(Inventory().attributeUndoChoice.IsVisible());
    lines = Play(Click(Inventory().attributeUndoChoice) + "state @STATES@\n");
    EXPECT_EQ(StateField(lines.back(), "attributePoints"), 5) << lines.back();
    EXPECT_EQ(Attributes(lines.back()), before);
    EXPECT_FALSE(Inventory().attributeUndoChoice.IsVisible());

    // The abilities and the active effects sub-pages.
    Play(Click(Inventory().subPageChoices[2]));
    EXPECT_EQ(Inventory().characterSubPage, 2);
    Play(Click(Inventory().subPageChoices[3]));
    EXPECT_EQ(Inventory().characterSubPage, 4);

    // L: the quests; P: the spells on school 1.
    lines = Play("key L\nwait 5\nstate @STATES@\n");
    EXPECT_EQ(Inventory().mode, SStateInventory::kModeQuests);
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), std::string("quests_page_") + size.suffix));
    lines = Play("key P\nwait 5\nstate @STATES@\n");
    EXPECT_EQ(Inventory().mode, SStateInventory::kModeSpells);
    EXPECT_EQ(Inventory().spellPage, 1);
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), std::string("spells_page_") + size.suffix));
    lines = Play("key P\nwait 3\nstate @STATES@\n");
    EXPECT_EQ(StateField(lines.back(), "code"), 1);
  }
}

}  // namespace
}  // namespace OrvaneTest
