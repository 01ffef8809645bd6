// Character creation on the sample game: the tall screen's arrangement and what a start resets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Controls/GameKey.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Core/SFont.h"
#include "Game/SGame.h"
#include "Game/SMediaObject.h"
#include "States/SStateGame.h"
#include "States/SStateGenerate.h"
#include "States/SStateInventory.h"
#include "support/SampleGameTest.h"

namespace {

using CharacterCreation = OrvaneTest::SampleGameTest;

// Codes 27 and 29 on a 750 x 1334 screen: the 750 x 870 panel at the left, vertically centred; every
// caption left-aligned above its field, so the rows lie 2t + 16 apart; the name frame W - 266 wide.
TEST_F(CharacterCreation, TheTallScreenPutsEachCaptionAboveItsField) {
  StartGame();
  SGame& g = game();
  g.SwitchState(SGame::kStateGenerate);
  SStateGenerate& creation = *g.stateGenerate;
  ASSERT_EQ(g.currentState, static_cast<SState*>(&creation));
  g.logicalWidth = 750;
  g.logicalHeight = 1334;
  const SFont& font = *g.font;
  const int32_t L = font.GetTextHeight();
  const int32_t t = font.GetTextHeightPercent(140);
  for (int32_t code : {27, 29}) {
    SCOPED_TRACE(code);
    g.screenLayoutCode = code;
    creation.Relayout();
    EXPECT_EQ(creation.gridLines.x, 0);
    EXPECT_EQ(creation.gridLines.y, 232);
    EXPECT_EQ(creation.gridLines.width, 750);
    EXPECT_EQ(creation.gridLines.height, 870);
    EXPECT_EQ(creation.titleLabel.x, 0);
    EXPECT_EQ(creation.titleLabel.y, 0);
    EXPECT_EQ(creation.titleLabel.width, 750);
    EXPECT_EQ(creation.titleLabel.height, 232);

    // The row lines: the panel's top, then three lines 2t + 16 apart (the name row's line first).
    std::vector<int32_t> rows;
    for (const auto& segment : creation.gridLines.segments)
      if (segment.y0 == segment.y1 && segment.x0 == 0) rows.push_back(segment.y0);
    std::sort(rows.begin(), rows.end());
    ASSERT_EQ(rows.size(), 5u) << "top, three row lines, bottom";
    EXPECT_EQ(rows[0], 232);
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(rows[i] - rows[i - 1], 2 * t + 16) << i;
    EXPECT_EQ(rows[4], 232 + 870 - 8);

    struct Field {
      const char* what;
      const SLabelCtrl& caption;
      const char* text;
      int32_t fieldY;
    };
    const Field fields[] = {
        {"name", creation.nameCaption, SStateGenerate::kNameCaption, creation.nameLabel.y},
        {"sex", creation.sexCaption, SStateGenerate::kSexCaption, creation.femaleChoice.y},
        {"race", creation.raceCaption, SStateGenerate::kRaceCaption, creation.raceLabel.y},
        {"skills", creation.skillsCaption, SStateGenerate::kSkillsCaption, creation.classCaption.y},
    };
    for (const Field& f : fields) {
      SCOPED_TRACE(f.what);
      EXPECT_EQ(f.caption.x, 16);
      EXPECT_EQ(f.caption.align, SLabelCtrl::kAlignLeft);
      EXPECT_EQ(f.caption.width, font.GetTextWidth(f.text)) << "measured on its own text";
      EXPECT_EQ(f.fieldY, f.caption.y + L + 10);
    }
    EXPECT_EQ(creation.raceLabel.align, SLabelCtrl::kAlignLeft);
    EXPECT_EQ(creation.nameFrame.width, 750 - 266);
    EXPECT_EQ(creation.startButton.x, 271);
    EXPECT_EQ(creation.startButton.y, 1181);
    EXPECT_EQ(creation.backButton.x, 382);
    // Every control stays on the narrow screen, the buttons beside their fields included.
    for (const SCtrl* control : std::vector<const SCtrl*>{
             &creation.nameFrame, &creation.renameButton, &creation.changeRaceButton,
             &creation.chooseClassButton, &creation.nextPortraitButton, &creation.skillChoices[2],
             &creation.skillChoices[5], &creation.skillsHint})
      EXPECT_LE(control->x + control->width, 750) << control->id;
    EXPECT_LE(creation.skillChoices[2].y + creation.skillChoices[2].height, 232 + 862) << "inside the panel";
    EXPECT_EQ(creation.skillChoices[0].text, "Light Weap") << "the short name of light weapons";
  }
}

// On the desktop shapes the picture cell holds the caption, the portrait frame and its two arrows
// between the divider and the panel's right line, all on the sample typeface.
TEST_F(CharacterCreation, ThePictureCellHoldsThePortraitAndItsArrows) {
  for (int32_t width : {1920, 1728}) {
    StartGame(width, 1080);
    SGame& g = game();
    g.SwitchState(SGame::kStateGenerate);
    const SStateGenerate& creation = *g.stateGenerate;
    int32_t divider = 1 << 30, right = 0;
    for (const auto& segment : creation.gridLines.segments)
      if (segment.x0 == segment.x1) {
        right = std::max(right, segment.x0);
        if (segment.x0 > creation.gridLines.x) divider = std::min(divider, segment.x0);
      }
    ASSERT_LT(divider, right);
    EXPECT_GT(creation.pictureCaption.x, divider + 8) << width;
    EXPECT_LE(creation.pictureCaption.x + creation.pictureCaption.width, creation.portraitFrame.x) << width;
    for (const SButtonCtrl* arrow : {&creation.previousPortraitButton, &creation.nextPortraitButton}) {
      EXPECT_GT(arrow->x, creation.portraitFrame.x + creation.portraitFrame.width) << width;
      EXPECT_LT(arrow->x + arrow->width, right) << width << ": the arrow runs over the panel's line";
    }
  }
}

// The longest name that the entry takes shows whole on the creation screen's one name line, at both
// desktop shapes and after the screen is laid out again with the entry open: the entry stops where
// the name label ends, before its own wider field does.
TEST_F(CharacterCreation, TheLongestNameTheEntryTakesShowsWholeOnTheNameLine) {
  for (int32_t width : {1920, 1728}) {
    StartGame(width, 1080);
    SGame& g = game();
    g.SwitchState(SGame::kStateGenerate);
    SStateGenerate& creation = *g.stateGenerate;
    for (bool relayout : {false, true}) {
      SCOPED_TRACE(std::to_string(width) + (relayout ? " laid out again" : ""));
      creation.OnCommand(SStateGenerate::kRename);
      ASSERT_EQ(creation.modalChild, &creation.namePicker);
      if (relayout) creation.Relayout();
      for (size_t i = 0; i < creation.characterName.size(); ++i) creation.namePicker.OnKeyDown(kKeyBackspace);
      const std::string typed = "Wanderer of the Northern Wastes and the Hills of Home";
      for (char c : typed) creation.namePicker.OnChar(uint32_t(static_cast<unsigned char>(c)));
      const std::string name = creation.namePicker.GetText();
      EXPECT_LT(name.size(), typed.size()) << "the entry stopped";
      EXPECT_GE(name.size(), 24u) << name;
      creation.namePicker.OnChar(13);
      ASSERT_EQ(creation.modalChild, nullptr);
      ASSERT_EQ(creation.characterName, name);
      int32_t widest = 0, lines = 0;
      g.font->MeasureTextBlock(creation.nameLabel.text.c_str(), creation.nameLabel.width, widest, lines);
      EXPECT_EQ(lines, 1) << name;
      EXPECT_LE(widest, creation.nameLabel.width) << name;
    }
  }
}

// A name wider than the entry stops at the first letter that does not fit: the narrower letters after
// it are refused too, so the entry holds the name's beginning and never a name with a gap. Backspace
// lets typing in again.
TEST_F(CharacterCreation, ANameWiderThanTheEntryKeepsItsBeginningAndBackspaceLetsTypingIn) {
  for (int32_t width : {1920, 1728}) {
    SCOPED_TRACE(width);
    StartGame(width, 1080);
    SGame& g = game();
    g.SwitchState(SGame::kStateGenerate);
    SStateGenerate& creation = *g.stateGenerate;
    creation.OnCommand(SStateGenerate::kRename);
    ASSERT_EQ(creation.modalChild, &creation.namePicker);
    for (size_t i = 0; i < creation.characterName.size(); ++i) creation.namePicker.OnKeyDown(kKeyBackspace);
    const std::string typed = "Wanderer of the Southern Hills";
    for (char c : typed) creation.namePicker.OnChar(uint32_t(static_cast<unsigned char>(c)));
    const std::string name = creation.namePicker.GetText();
    ASSERT_LT(name.size(), typed.size()) << name;
    EXPECT_EQ(name, typed.substr(0, name.size())) << "the entry's text is the name's beginning";
    creation.namePicker.OnChar('i');
    EXPECT_EQ(creation.namePicker.GetText(), name) << "still refused until a deletion";
    creation.namePicker.OnKeyDown(kKeyBackspace);
    creation.namePicker.OnChar(uint32_t(static_cast<unsigned char>(name.back())));
    EXPECT_EQ(creation.namePicker.GetText(), name) << "taken again after Backspace";
    creation.namePicker.OnChar(13);
    EXPECT_EQ(creation.characterName, name);
    EXPECT_EQ(creation.nameLabel.text, name);
  }
}

// A start forgets the last game's remembered inventory page and its hidden equipment doll.
TEST_F(CharacterCreation, AStartOpensTheInventoryOnItsFirstPage) {
  StartGame();
  SGame& g = game();
  g.stateGame->inventoryPage = 3;
  g.stateInventory->equipmentHidden = true;
  g.SwitchState(SGame::kStateGenerate);
  SStateGenerate& creation = *g.stateGenerate;
  const int32_t next = creation.OnCommand(SStateGenerate::kStart);
  ASSERT_EQ(next, SGame::kStateGame);
  g.SwitchState(next);
  EXPECT_EQ(g.stateGame->inventoryPage, 0);
  EXPECT_FALSE(g.stateInventory->equipmentHidden);
}

// Every race takes every portrait the creation screen offers into the game: the side panel and the
// character sheet draw the chosen picture, not an empty square or a stale one.
TEST_F(CharacterCreation, EveryRaceShowsEveryPortraitInTheSidePanelAndOnTheSheet) {
  StartGame();
  SGame& g = game();
  g.preferences.canSelectNPCFaces = true;
  SStateGenerate& creation = *g.stateGenerate;
  const auto drawn = [](const SPortraitCtrl& portrait) {
    return portrait.picture != nullptr && portrait.picture->name != nullptr
               ? std::string(portrait.picture->name)
               : std::string("(none)");
  };
  g.SwitchState(SGame::kStateGenerate);
  std::vector<std::string> portraits;
  for (int32_t i = 0; i < creation.portraitNames.Size(); ++i)
    portraits.push_back(creation.portraitNames.At(i));
  ASSERT_EQ(portraits.size(), 23u) << "the twenty heads and the sample's three townsfolk faces";
  for (int32_t race = 1; race <= 5; ++race) {
    for (const std::string& chosen : portraits) {
      SCOPED_TRACE(std::to_string(race) + " " + chosen);
      g.SwitchState(SGame::kStateGenerate);
      creation.OnCommand(SStateGenerate::kChangeRace);
      creation.racePicker.selectedRace = race;
      creation.OnCommand(25);
      // The arrows, as the player steps them.
      for (int32_t step = 0; step < 2 * int32_t(portraits.size()) && creation.portraitName != chosen;
           ++step) {
        const int32_t at = creation.portraitNames.IndexOf(chosen.c_str());
        creation.OnCommand(at > creation.portraitIndex ? SStateGenerate::kNextPortrait
                                                       : SStateGenerate::kPreviousPortrait);
      }
      ASSERT_EQ(creation.portraitName, chosen);
      EXPECT_EQ(drawn(creation.portrait), chosen) << "the creation screen";
      g.SwitchState(creation.OnCommand(SStateGenerate::kStart));
      ASSERT_EQ(g.currentState, static_cast<SState*>(g.stateGame.get()));
      EXPECT_EQ(g.player.race, race);
      EXPECT_EQ(drawn(g.stateGame->portrait), chosen) << "the side panel";
      g.stateGame->inventoryPage = 1;
      g.SwitchState(g.stateGame->OpenInventory());
      ASSERT_EQ(g.currentState, static_cast<SState*>(g.stateInventory.get()));
      EXPECT_EQ(drawn(g.stateInventory->portraitControl), chosen) << "the character sheet";
      g.SwitchState(g.stateInventory->OnCommand(SStateInventory::kCommandClose));
    }
  }
  // A portrait that names no face leaves the side panel black, not with the last game's picture.
  g.player.portrait = "bres_head34";
  g.stateGame->Relayout();
  EXPECT_EQ(drawn(g.stateGame->portrait), "(none)");
}

}  // namespace
