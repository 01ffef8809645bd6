#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Controls/SChoiceCtrl.h"
#include "Controls/SCtrl.h"
#include "Core/SFont.h"
#include "Game/SGame.h"
#include "Game/SPlayer.h"
#include "Objects/SItemType.h"
#include "Objects/SItemTypes.h"
#include "PlayStates.h"
#include "States/SStateGame.h"
#include "States/SStateInventory.h"
#include "common/PlayScript.h"
#include "common/ScreenContents.h"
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
  // The quest list's titles in their rows, each followed by '|'.
  std::string QuestTitles() {
    std::string titles;
    for (const auto& row : Inventory().questList.rows) titles += row.text + "|";
    return titles;
  }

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

    // The old stone in the south meadow: a level's worth of experience, five points to spend, and two
    // old errands.
    SPlayer& player = game().player;
    GoTo("base_s0805", 5, 17, 0);
    Play("wait 3\nkey Space\nwait 5\n");
    Settle(s);
    EXPECT_EQ(player.level, 2);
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

    // The abilities sub-page; then a drink from the village well, and its blessing among the active
    // effects.
    Play(Click(Inventory().subPageChoices[2]));
    EXPECT_EQ(Inventory().characterSubPage, 2);
    EXPECT_FALSE(Inventory().abilityList.rows.empty());
    Play("key R\nwait 3\n");
    GoTo("base_s0804", 9, 10, 0);
    Play("wait 3\nkey Space\nwait 5\n");
    Settle(s);
    Play("key R\nwait 5\n" + Click(Inventory().subPageChoices[3]));
    EXPECT_EQ(Inventory().characterSubPage, 4);
    ASSERT_EQ(Inventory().effectList.rows.size(), 1u);
    EXPECT_EQ(Inventory().effectList.rows[0].text, "Fortify Attribute");
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), std::string("sheet_effects_") + size.suffix));

    // L: the three quests in the order received, then sorted by title; the solved and the failed alone.
    game().preferences.questsAreSorted = false;
    lines = Play("key L\nwait 5\nstate @STATES@\n");
    EXPECT_EQ(Inventory().mode, SStateInventory::kModeQuests);
    EXPECT_EQ(QuestTitles(), "A Word with the Elder|The Lost Ledger|Noises under the Inn|");
    // Each filter caption stands whole on the one line its button has, right of its bullet.
    for (const SChoiceCtrl& filter : Inventory().questFilterChoices) {
      int32_t widest = 0, captionLines = 0;
      game().font->MeasureTextBlock(filter.text.c_str(), filter.width - filter.prefixWidth, widest,
                                    captionLines);
      EXPECT_EQ(captionLines, 1) << filter.text;
    }
    Play(Click(Inventory().questSortBox));
    EXPECT_TRUE(game().preferences.questsAreSorted);
    EXPECT_EQ(QuestTitles(), "A Word with the Elder|Noises under the Inn|The Lost Ledger|");
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), std::string("quests_page_") + size.suffix));
    lines = Play(Click(Inventory().questFilterChoices[2]) + "state @STATES@\n");
    EXPECT_EQ(StateField(lines.back(), "questFilter"), 2);
    EXPECT_EQ(QuestTitles(), "Noises under the Inn|");
    Play(Click(Inventory().questFilterChoices[3]));
    EXPECT_EQ(QuestTitles(), "The Lost Ledger|");
    Play(Click(Inventory().questFilterChoices[0]) + Click(Inventory().questSortBox));

    // P: the spells on school 1; Q turns back to the last page, the scrolls, where two scrolls of a
    // kind make one row.
    const SItemType* scroll = game().itemTypes.FindType("base_scrollburninghand");
    ASSERT_NE(scroll, nullptr);
    player.AddItems(scroll, 2);
    lines = Play("key P\nwait 5\nstate @STATES@\n");
    EXPECT_EQ(Inventory().mode, SStateInventory::kModeSpells);
    EXPECT_EQ(Inventory().spellPage, 1);
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), std::string("spells_page_") + size.suffix));
    Play("key Q\nwait 3\n");
    EXPECT_EQ(Inventory().spellPage, 8);
    ASSERT_EQ(Inventory().spellList.rows.size(), 1u);
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), std::string("spells_scrolls_") + size.suffix));
    lines = Play("key P\nwait 3\nstate @STATES@\n");
    EXPECT_EQ(StateField(lines.back(), "code"), 1);
  }
}

// The sheet draws its numbers in the font's number glyphs, bytes that are neither printable nor UTF-8:
// the state line writes each as an escape of its byte and stays plain ASCII.
TEST_F(CharacterSheetPlayTest, TheStateLineEscapesTheNumberGlyphs) {
  game().currentState = &StartExploring();
  game().player.health = 37;
  game().player.mana = 12;
  states = "glyphs.jsonl";
  const std::vector<std::string> lines = Play("wait 3\nkey R\nwait 5\nstate @STATES@\n");
  ASSERT_EQ(lines.size(), 1u);
  const std::string& line = lines[0];
  EXPECT_EQ(StateField(line, "code"), 4);
  for (const char c : line) ASSERT_TRUE(c >= 0x20 && c < 0x7f) << "byte " << int(c) << " in " << line;
  // 37 and 12 in the first set's digits (from 14), then a slash.
  EXPECT_NE(line.find("\"\\u0011\\u0015/"), std::string::npos) << line;
  EXPECT_NE(line.find("\"\\u000f\\u0010/"), std::string::npos) << line;
  // The pale and the light blue digits: both sets stand in the line.
  EXPECT_NE(line.find("\\u00a"), std::string::npos) << line;
}

TEST(ScreenContentsQuoted, WritesEachSignOfTheCodePageAsItsByte) {
  const struct {
    std::string text;
    const char* quoted;
  } cases[] = {
      {"Sant$ ", R"("Sant$ ")"},
      {"say \"hi\" \\ ok", R"("say \"hi\" \\ ok")"},
      {"\x14\x0e/\x14\x0e", R"("\u0014\u000e/\u0014\u000e")"},  // first glyph set
      {"\xa8\xa5 \x82\x88", R"("\u00a8\u00a5 \u0082\u0088")"},  // second glyph set
      {"\xc3\xa9", R"("\u00c3\u00a9")"},  // two signs on the screen, though it reads as UTF-8
      {"one\rtwo\n", R"("one\u000dtwo\u000a")"},
      {std::string("\x7f\xff\0", 3), R"("\u007f\u00ff\u0000")"},
      {"", R"("")"},
  };
  for (const auto& c : cases) EXPECT_EQ(OrvaneTools::ScreenContents::Quoted(c.text), c.quoted);
}

}  // namespace
}  // namespace OrvaneTest
