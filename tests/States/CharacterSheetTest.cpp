/*
 * Checks the character sheet's frame, main page and skills page by sending command numbers to the
 * inventory state and reading back the player's values, the controls and the sounds. The fixture
 * gives every attribute, skill and raise count a known value, so the expected results are small
 * sums. Raises change the player at once but stay reversible through the sheet's own records until
 * Close, which is why several tests leave a sub-page or close and reopen the sheet. Layout tests
 * compare positions with formulas based on the font's text height, and fatal checks cover numbers
 * outside the accepted ranges.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "Core/NumberText.h"
#include "Dialogs/DialogFixture.h"
#include "Game/SPlayerEffect.h"
#include "Objects/SkillDescriptions.h"
#include "States/SStateInventory.h"
#include "Steam/StatsAndAchievements.h"
#include "support/FakeSteamClient.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

// Puts an expected text through the same glyph conversion as the sheet's numbers, since a plain
// "20" need not equal the label's stored string. Second does this for the alternative set, so a
// comparison also proves which set was used.
std::string First(std::string text) {
  NumberText::UseNumberGlyphs(text);
  return text;
}
std::string Second(std::string text) {
  NumberText::UseAltNumberGlyphs(text);
  return text;
}

// Holds one sheet attached to the fixture's game. Tests change the player first and then call
// OpenSheet, because the controls take their contents from the player when the page is refreshed.
class CharacterSheetTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    WriteInventoryBackdrops();
    game->attributes.Init(game.get());
    game->screenLayoutCode = 19;
    game->logicalWidth = 1920;
    game->logicalHeight = 1080;
    SPlayer& p = game->player;
    p.race = 2;
    // With every attribute at 20 a skill's cap is 40, twice its attribute, so skills at 10 can use
    // both of their raises without meeting it.
    for (int a = 1; a <= 5; ++a) {
      p.attributes[a] = 20;
      p.attributeRaisesLeft[a] = 2;
    }
    p.attributePoints = 5;
    for (int s = 1; s <= 20; ++s) {
      // The order array counts rows from 0 but holds skill numbers from 1, so here row r shows
      // skill r + 1. Tests rely on this when they turn a row or command into a skill.
      p.skillOrder[s - 1] = uint8_t(s);
      p.skills[s] = 10;
      p.skillRaisesLeft[s] = 2;
    }
    p.skillPoints = 10;
    state->Attach(game.get());
  }
  void TearDown() override {
    owned.reset();  // its controls before the game they point to
    DialogFixture::TearDown();
  }
  // The sub-page and mode are set after Open and before RefreshPage, which lays out whatever page
  // they select. Calling this again without Close is enough to lay the page out anew.
  void OpenSheet(int32_t subPage) {
    state->Open(true, nullptr, nullptr, nullptr);
    state->characterSubPage = subPage;
    state->mode = SStateInventory::kModeCharacter;
    state->RefreshPage();
  }
  // A control counts as shown only if it is visible and also among the sheet's children; its own
  // visible flag does not tell whether the current page includes it.
  bool Shown(const SCtrl& control) const {
    return control.IsVisible() &&
           std::find(state->children.begin(), state->children.end(), &control) != state->children.end();
  }

  std::unique_ptr<SStateInventory> owned = std::make_unique<SStateInventory>();
  // Borrowed from owned, which must be declared first because members are initialised in
  // declaration order. The pointer is dead once TearDown resets owned.
  SStateInventory* state = owned.get();
};

// ---- The frame

TEST_F(CharacterSheetTest, ChoicesSwitchTheSubPageAndHighlightIt) {
  OpenSheet(0);
  struct Case {
    int32_t command;
    int32_t subPage;
    int choice;
  };
  // Command, sub-page and choice numbers do not run in step: 362 opens sub-page 4 but lights
  // choice 3. The repeated 360 checks that choosing the page already open still clicks and keeps
  // its highlight.
  for (Case c : {Case{361, 1, 1}, Case{363, 2, 2}, Case{362, 4, 3}, Case{360, 0, 0}, Case{360, 0, 0}}) {
    ClearSounds();
    EXPECT_EQ(state->OnCharacterCommand(c.command), 0);
    EXPECT_EQ(state->characterSubPage, c.subPage) << c.command;
    EXPECT_EQ(Heard(), "first");
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ((state->subPageChoices[i].state & SCtrl::kHighlighted) != 0, i == c.choice)
          << c.command << " " << i;
  }
  game->preferences.clickSoundIsEnabled = false;
  ClearSounds();
  state->OnCharacterCommand(361);
  EXPECT_EQ(Heard(), "");
}

// The name dialog's OK shows the new name on the sheet at once (an empty one too); cancel keeps it.
TEST_F(CharacterSheetTest, TheNameDialogsAnswerShowsOnTheSheet) {
  game->player.name = "Ayla";
  OpenSheet(0);
  EXPECT_EQ(state->nameLabel.text, "Ayla");
  struct Case {
    const char* typed;
    int32_t answer;
    const char* shown;
  };
  // The cases build on each other: the cancelled "Other" must leave "Brenna" from the case before
  // it. Answer 25 is OK and 26 is cancel.
  for (Case c : {Case{"Brenna", 25, "Brenna"}, Case{"Other", 26, "Brenna"}, Case{"", 25, ""}}) {
    state->OnCommand(SStateInventory::kCommandNameLabel);
    ASSERT_EQ(state->mode, SStateInventory::kModeNameEntry);
    state->textEdit.SetText(c.typed);
    state->OnCommand(c.answer);
    EXPECT_EQ(state->mode, SStateInventory::kModeCharacter);
    EXPECT_EQ(game->player.name, c.shown);
    EXPECT_EQ(state->nameLabel.text, c.shown) << c.typed;
  }
}

// Codes 19 and 20: the picture at (1000, 16), the portrait 9 inside it, the name frame from 20 after
// the picture to 30 before the right edge, the choices in one row centred on the picture.
TEST_F(CharacterSheetTest, FrameOfTheWideScreens) {
  OpenSheet(0);
  const int32_t TH = game->font->GetTextHeight();
  const int32_t PW = 146;
  const int32_t PH = 146;
  EXPECT_EQ(state->playerFramePicture.x, 1000);
  EXPECT_EQ(state->playerFramePicture.y, 16);
  EXPECT_EQ(state->portraitControl.x, 1009);
  EXPECT_EQ(state->portraitControl.y, 25);
  EXPECT_EQ(state->portraitControl.id, 36);
  EXPECT_EQ(state->subPageFrame.width, 832);
  EXPECT_EQ(state->subPageFrame.height, PH - 4);
  EXPECT_EQ(state->nameFrame.x, 1020 + PW);
  // With a 146-wide picture the frame starts at 1166 and is 724 wide, so it ends at 1890, 30 short
  // of 1920.
  EXPECT_EQ(state->nameFrame.width, 1920 - 1050 - PW);
  EXPECT_EQ(state->nameLabel.x, 1028 + PW);
  EXPECT_EQ(state->nameLabel.id, 358);
  // The choices stand edge to edge: each begins where the previous one ends, so a wrong width also
  // shifts all those after it.
  int32_t x = 180;
  const char* measures[4] = {"  G$n$ral", "  Talents", "  Dons", "  Effets"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(state->subPageChoices[i].x, x) << i;
    EXPECT_EQ(state->subPageChoices[i].y, 12 + (PH - TH) / 2);
    EXPECT_EQ(state->subPageChoices[i].width, game->font->GetTextWidth(measures[i]) + 60);
    x += state->subPageChoices[i].width;
  }
  // A portrait that names no face shows the empty-portrait picture.
  EXPECT_EQ(state->portraitControl.picture, game->picture3286);
}

// Codes 19 to 30 must all lay out both pages, while their neighbours 18 and 31 must stop with a
// fatal error in each of the three layout methods instead of leaving controls unplaced.
TEST_F(CharacterSheetTest, EveryLayoutCodeLaysEveryPageOut) {
  for (int32_t subPage : {0, 1}) {
    for (int32_t code = 19; code <= 30; ++code) {
      game->screenLayoutCode = code;
      OpenSheet(subPage);
      EXPECT_TRUE(Shown(state->playerFramePicture)) << code;
      EXPECT_TRUE(Shown(state->nameLabel)) << code;
      if (subPage == 0) {
        for (int i = 0; i < 5; ++i)
          EXPECT_EQ(state->attributePlusButtons[i].id, SStateInventory::kAttributeCommands[i]) << code;
      } else {
        // The last of twenty rows: six primary rows come first, then fourteen secondary rows with
        // ids from 460, so row 19 has 460 + 13 = 473.
        EXPECT_EQ(state->skillPlusButtons[19].id, 473) << code;
      }
    }
  }
  for (int32_t code : {18, 31}) {
    game->screenLayoutCode = code;
    EXPECT_FATAL_AT(state->LayoutStatusFrame(), "States/SStateInventoryStatus", 56);
    EXPECT_FATAL_AT(state->LayoutStatusMain(), "States/SStateInventoryStatusMain", 54);
    EXPECT_FATAL_AT(state->LayoutSkillsPage(), "States/SStateInventoryStatusSkills", 49);
  }
}

// ---- The main page

// Strength raised to 40 unlocks its achievement when the visit closes, not while the point may be
// taken back; the outfit's rating counts at the main page's layout.
TEST_F(CharacterSheetTest, StrengthCountsOnCloseAndTheOutfitAtLayout) {
  FakeSteamClient steam;
  auto stats = std::make_unique<StatsAndAchievements>();
  // The global pointer refers to a local object, so the test sets it back to null before that
  // object is destroyed.
  StatsAndAchievements::instance = stats.get();
  steam.RunCallbacks();
  // Lists the achievements set so far in call order. The prefix with its space is 15 characters,
  // so substr(15) leaves the name; because the list keeps growing, a repeated unlock would show up
  // as a second entry.
  auto setAchievements = [&] {
    std::string set;
    for (const std::string& call : steam.calls)
      if (call.rfind("SetAchievement ", 0) == 0) set += call.substr(15) + " ";
    return set;
  };
  game->player.attributes[1] = 39;
  OpenSheet(0);
  state->OnCharacterCommand(373);
  EXPECT_EQ(game->player.attributes[1], 40);
  EXPECT_EQ(setAchievements(), "");
  state->Close();
  EXPECT_EQ(setAchievements(), "MuscleBound ");

  // The outfit's rating counts when the main page is laid out: 90 is not enough, 91 is.
  auto effect = std::make_unique<SPlayerEffect>();
  effect->category = SPlayer::kCategoryWorkmanship;
  effect->sourceKind = SPlayer::kSourceUsed;
  effect->value = 90;
  // The reference stays valid after the move below, since only the owning pointer changes hands
  // and the effect itself stays where it is. That lets the test alter the rating later.
  SPlayerEffect& outfit = *effect;
  game->player.effects[SPlayer::kCategoryWorkmanship].push_back(std::move(effect));
  OpenSheet(0);
  EXPECT_EQ(setAchievements(), "MuscleBound ");
  outfit.value = 91;
  OpenSheet(0);
  EXPECT_EQ(setAchievements(), "MuscleBound ALaMode ");
  StatsAndAchievements::instance = nullptr;
}

TEST_F(CharacterSheetTest, RaisesAreTakenBackExactly) {
  SPlayer& p = game->player;
  // Intelligence gets a single raise, so one click uses it up, while strength needs two. The undo
  // must restore these different counts, not one common value.
  p.attributeRaisesLeft[4] = 1;
  OpenSheet(0);
  EXPECT_FALSE(Shown(state->attributeUndoChoice));
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Shown(state->attributePlusButtons[i])) << i;
  // Two strength raises and one of intelligence spend three of the five points: strength goes from
  // 20 to 22, intelligence from 20 to 21, and 2 points remain.
  state->OnCharacterCommand(373);
  state->OnCharacterCommand(373);
  state->OnCharacterCommand(385);
  EXPECT_EQ(p.attributes[1], 22);
  EXPECT_EQ(p.attributes[4], 21);
  EXPECT_EQ(p.attributePoints, 2);
  EXPECT_TRUE(Shown(state->attributeUndoChoice));
  // Strength and intelligence have used their raises; the others still may rise.
  const bool plus[5] = {false, true, true, false, true};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Shown(state->attributePlusButtons[i]), plus[i]) << i;
  EXPECT_EQ(state->attributePointsValue.text, First("2"));

  // The undo outlives a visit to another sub-page.
  state->OnCharacterCommand(361);
  state->OnCharacterCommand(360);
  ASSERT_TRUE(Shown(state->attributeUndoChoice));
  state->OnCharacterCommand(411);
  EXPECT_EQ(p.attributes[1], 20);
  EXPECT_EQ(p.attributes[4], 20);
  EXPECT_EQ(p.attributePoints, 5);
  EXPECT_EQ(p.attributeRaisesLeft[1], 2);
  EXPECT_EQ(p.attributeRaisesLeft[4], 1);
  EXPECT_FALSE(Shown(state->attributeUndoChoice));
  EXPECT_EQ(state->attributePointsSpent, 0);

  // Closing makes the raise final: the next visit offers no undo.
  state->OnCharacterCommand(374);
  state->Close();
  OpenSheet(0);
  EXPECT_EQ(p.attributes[2], 21);
  EXPECT_FALSE(Shown(state->attributeUndoChoice));

  // Spending the last point hides every plus.
  p.attributePoints = 1;
  state->OnCharacterCommand(388);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Shown(state->attributePlusButtons[i])) << i;
  EXPECT_FATAL_AT(state->OnAttributePlus(375), "States/SStateInventoryStatusMain", 1212);
}

// An altered number uses the second glyph set and an unaltered one the first. For a pool the slash
// goes with the current value: 45 of 40 puts "45/" in the second set, while an altered maximum
// puts only "40" there.
TEST_F(CharacterSheetTest, ValueTextsKeepEachPartInItsGlyphSet) {
  EXPECT_EQ(SStateInventory::FormatAttributeText(23, 20, true), Second("23") + First(" (20)"));
  EXPECT_EQ(SStateInventory::FormatAttributeText(20, 20, false), First("20"));
  EXPECT_EQ(SStateInventory::FormatPoolText(45, 40, false), Second("45/") + First("40"));
  EXPECT_EQ(SStateInventory::FormatPoolText(30, 40, true), First("30/") + Second("40"));
  EXPECT_EQ(SStateInventory::FormatPoolText(40, 40, false), First("40/40"));

  // A fortified strength shows both numbers on the page.
  auto effect = std::make_unique<SPlayerEffect>();
  // Parameter 1 selects strength, so the base of 20 plus 3 reads "23 (20)", while the next
  // attribute keeps its single number.
  effect->category = SPlayer::kCategoryAttribute;
  effect->parameter = 1;
  effect->value = 3;
  game->player.effects[SPlayer::kCategoryAttribute].push_back(std::move(effect));
  game->player.level = 7;
  OpenSheet(0);
  EXPECT_EQ(state->attributeValues[0].text, Second("23") + First(" (20)"));
  EXPECT_EQ(state->attributeValues[1].text, First("20"));
  EXPECT_EQ(state->rowValues[SStateInventory::kRowLevel].text, First("7"));
}

// ---- The skills page

TEST_F(CharacterSheetTest, PlusRuleByPointsRaisesAndBase) {
  struct Case {
    int32_t points;
    bool major;
    int32_t raises;
    int32_t base;
    bool shown;
  };
  // A major skill needs 1 point and any other needs 2. Both also need a raise left and a base
  // below 500, so 499 still shows the button and 500 does not.
  for (Case c : {Case{0, true, 1, 10, false}, Case{1, true, 1, 10, true}, Case{1, false, 1, 10, false},
                 Case{2, false, 1, 10, true}, Case{2, true, 0, 10, false}, Case{2, true, 1, 499, true},
                 Case{2, true, 1, 500, false}, Case{2, false, 1, 500, false}})
    EXPECT_EQ(SStateInventory::SkillPlusShown(c.points, c.major, c.raises, c.base), c.shown)
        << c.points << " " << c.major << " " << c.raises << " " << c.base;

  // On the page: a skill at twice its attribute keeps its button with the capped pictures, the race's
  // excluded secondary skill shows a plain "0" in the second set and no button.
  SPlayer& p = game->player;
  // One point pays for a primary raise only, so rows 6 to 19 lose their buttons. Skill 2 is put at
  // its cap of 40, which changes the pictures on row 1 without hiding its button.
  p.skillPoints = 1;
  p.skills[2] = 2 * p.attributes[game->skills.rows[2].attribute];
  OpenSheet(1);
  EXPECT_TRUE(Shown(state->skillPlusButtons[0]));
  EXPECT_EQ(state->skillPlusButtons[0].pictureSet, game->plusButton);
  EXPECT_EQ(state->skillPlusButtons[1].pictureSet, game->plusBlockedButton);
  for (int row = 6; row < 20; ++row) EXPECT_FALSE(Shown(state->skillPlusButtons[row])) << row;
  p.skillPoints = 4;
  state->RefreshSkillsPage();
  // Subtracting 1 turns the skill number into its row, which holds because the fixture lists the
  // skills in numerical order.
  const int excludedRow = p.ExcludedSkill() - 1;
  EXPECT_FALSE(Shown(state->skillPlusButtons[excludedRow]));
  EXPECT_EQ(state->skillValueLabels[excludedRow].text, Second("0"));
  EXPECT_TRUE(Shown(state->skillPlusButtons[excludedRow + 1]));
  EXPECT_EQ(state->skillNameLabels[0].tooltipText, SkillDescriptions::Get(1));
}

TEST_F(CharacterSheetTest, SkillRaisesAreUndoneTogether) {
  SPlayer& p = game->player;
  OpenSheet(1);
  EXPECT_FALSE(Shown(state->skillUndoChoice));
  // Three primary raises cost 1 point each and two secondary raises cost 2 each, 7 in all, leaving
  // 3 of 10. The record's total therefore counts points spent, not the five raises made.
  for (int32_t command : {454, 454, 455, 460, 461}) state->OnCharacterCommand(command);
  EXPECT_EQ(p.skillPoints, 10 - 3 - 4);
  EXPECT_EQ(state->pendingSkillRaises.total, 7);
  EXPECT_EQ(p.skills[1], 12);
  EXPECT_TRUE(Shown(state->skillUndoChoice));

  // The record survives a visit to another sub-page.
  state->OnCharacterCommand(360);
  state->OnCharacterCommand(361);
  ASSERT_TRUE(Shown(state->skillUndoChoice));
  state->OnCharacterCommand(474);
  EXPECT_EQ(p.skillPoints, 10);
  for (int s : {1, 2, 7, 8}) {
    EXPECT_EQ(p.skills[s], 10) << s;
    EXPECT_EQ(p.skillRaisesLeft[s], 2) << s;
  }
  EXPECT_FALSE(Shown(state->skillUndoChoice));

  // Closing and entering again forgets the record.
  state->OnCharacterCommand(456);
  state->Close();
  OpenSheet(1);
  EXPECT_EQ(state->pendingSkillRaises.total, 0);
  EXPECT_FALSE(Shown(state->skillUndoChoice));
  EXPECT_EQ(p.skills[3], 11);
}

TEST_F(CharacterSheetTest, ARefusalAtTheCapSpendsNothing) {
  SPlayer& p = game->player;
  const int attribute = game->skills.rows[1].attribute;
  // Exactly twice the attribute already counts as capped, so the click opens a message box and
  // takes no point, and with nothing recorded no undo is offered.
  p.skills[1] = uint16_t(2 * p.attributes[attribute]);
  OpenSheet(1);
  state->OnCharacterCommand(454);
  EXPECT_EQ(p.skillPoints, 10);
  EXPECT_EQ(state->pendingSkillRaises.total, 0);
  ASSERT_EQ(state->modalChild, &state->sheetMessageBox);
  EXPECT_FALSE(Shown(state->skillUndoChoice));
  // The box's OK closes it.
  state->OnCommand(1);
  EXPECT_EQ(state->modalChild, nullptr);
  // Each raise method accepts only its own commands: 460 is the first secondary button, so the
  // primary method rejects it, and 474 is the undo command just past the last secondary button,
  // 473.
  EXPECT_FATAL_AT(state->RaisePrimarySkill(460), "States/SStateInventoryStatusSkills", 1461);
  EXPECT_FATAL_AT(state->RaiseSecondarySkill(474), "States/SStateInventoryStatusSkills", 1529);
  // A skill list from a bad save stops at the row.
  p.skillOrder[0] = 21;
  EXPECT_FATAL_AT(state->RefreshSkillsPage(), "Objects/SSkills", 151);
}

// Codes 19 and 20 place the rows from the text height.
TEST_F(CharacterSheetTest, SkillsGridOfTheWideScreens) {
  OpenSheet(1);
  const int32_t H = game->font->GetTextHeight();
  EXPECT_EQ(state->primarySkillsHeader.y, 290 - 3 * H / 2);
  // Six primary skills fill two columns of three: n / 3 decides the column and n % 3 the row, one
  // text height apart.
  for (int n = 0; n < 6; ++n) {
    EXPECT_EQ(state->skillNameLabels[n].x, n < 3 ? 300 : 1050);
    EXPECT_EQ(state->skillNameLabels[n].y, 290 + (n % 3) * H);
    EXPECT_EQ(state->skillValueLabels[n].x, n < 3 ? 750 : 1500);
    EXPECT_EQ(state->skillPlusButtons[n].x, n < 3 ? 850 : 1600);
    EXPECT_EQ(state->skillPlusButtons[n].y, 268 + H / 2 + (n % 3) * H);
  }
  EXPECT_EQ(state->secondarySkillsHeader.y, 290 + 4 * H);
  // Secondary rows start five and a half text heights below 290, in two columns of seven. With H =
  // 30, m = 0 lies at 455, m = 1 at 485, and m = 7 is back at 455 in the second column.
  for (int m = 0; m < 14; ++m) {
    EXPECT_EQ(state->skillNameLabels[6 + m].y, 290 + (11 + 2 * (m % 7)) * H / 2) << m;
    EXPECT_EQ(state->skillPlusButtons[6 + m].id, 460 + m);
  }
  EXPECT_EQ(state->skillPointsCaption.y, 290 + 13 * H);
  EXPECT_EQ(state->skillUndoChoice.x, 850);
  EXPECT_EQ(state->skillUndoChoice.y, 268 + H / 2 + 13 * H);
  // Name labels end where their text ends.
  EXPECT_LT(state->skillNameLabels[0].width, 450);
  EXPECT_GT(state->skillNameLabels[0].width, 0);
}

}  // namespace
}  // namespace OrvaneTest
