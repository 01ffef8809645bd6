#include "Dialogs/SDialogTextEdit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controls/GameKey.h"
#include "Dialogs/DialogFixture.h"

namespace OrvaneTest {
namespace {

using Strings = std::vector<std::string>;

class SDialogTextEditTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    Own(dialog);
    dialog.Open(SDialogTextEdit::kNamePrompt);
  }

  void TearDown() override {
    owned.reset();  // its controls before the game they point to
    DialogFixture::TearDown();
  }

  // Types every byte of the text; each keystroke answers 0.
  void Type(const std::string& text) {
    for (char c : text) ASSERT_EQ(dialog.OnChar(uint8_t(c)), 0) << c;
  }

  std::unique_ptr<SDialogTextEdit> owned = std::make_unique<SDialogTextEdit>();
  SDialogTextEdit& dialog = *owned;
};

TEST_F(SDialogTextEditTest, NamesTakeLettersDigitsBlanksHyphensAndApostrophesOnly) {
  Type("Jean-Luc d'Arc 2");
  EXPECT_EQ(dialog.GetText(), "Jean-Luc d'Arc 2");
  // An accented capital (Latin-1 and as a code point), tab, ';', Backspace's and Esc's characters,
  // DEL and code points above it change nothing, sound nothing and answer 0.
  for (uint32_t c : {0xC9u, 9u, uint32_t(';'), 8u, 27u, 127u, 0xE9u, 0x20ACu, 0x1F600u}) {
    EXPECT_EQ(dialog.OnChar(c), 0) << c;
    EXPECT_EQ(dialog.GetText(), "Jean-Luc d'Arc 2") << c;
  }
  EXPECT_EQ(Heard(), "");
  EXPECT_TRUE(owner.received.empty());
}

TEST_F(SDialogTextEditTest, TheFieldStopsAtItsWidthShowingTheCaretAndAtOneHundredCharacters) {
  SEditCtrl& field = dialog.entryField;
  ASSERT_EQ(field.width, 520);
  // Wide glyphs: the text stops at the last one that fits, and each refused keystroke shows the caret
  // again from now.
  std::string typed;
  while (game->font->GetAdvanceWidth((typed + "W").c_str()) <= 520) typed += "W";
  Type(typed);
  ASSERT_EQ(field.text, typed);
  game->gameTime = 4321;
  for (int i = 0; i < 2; ++i) {
    field.caretOn = 0;
    field.lastBlink = 1;
    Type("W");
    EXPECT_EQ(field.text, typed);
    EXPECT_EQ(field.caretOn, 1);
    EXPECT_EQ(field.lastBlink, 4321u);
  }

  // A name from a save is cut to the field's 100 characters; the 101st typed is dropped and nothing
  // else happens.
  dialog.SetText(std::string(300, 'i').c_str());
  EXPECT_EQ(field.text, std::string(100, 'i'));
  EXPECT_EQ(field.lastBlink, 0u) << "the caret toggles at the next update";
  field.caretOn = 0;
  Type("i");
  EXPECT_EQ(field.text.size(), 100u);
  EXPECT_EQ(field.caretOn, 0);
  EXPECT_EQ(field.lastBlink, 0u);
  dialog.SetText(nullptr);
  EXPECT_EQ(field.text.size(), 100u);
}

TEST_F(SDialogTextEditTest, BackspaceDeletesTheLastCharacterAndNothingOnAnEmptyField) {
  SEditCtrl& field = dialog.entryField;
  game->gameTime = 900;
  EXPECT_EQ(dialog.OnKeyDown(kKeyBackspace), 0);
  EXPECT_EQ(field.text, "");
  EXPECT_EQ(Heard(), "");
  Type("ab");
  field.caretOn = 0;
  field.lastBlink = 0;
  EXPECT_EQ(dialog.OnKeyDown(kKeyBackspace), 0);
  EXPECT_EQ(field.text, "a");
  EXPECT_EQ(field.caretOn, 1);
  EXPECT_EQ(field.lastBlink, 900u);
  EXPECT_TRUE(owner.received.empty());
}

TEST_F(SDialogTextEditTest, EnterConfirmsEvenEmptyTheUseKeyDoesNotAndEscCancels) {
  // The use key presses no button; the blank it types arrives as a character.
  EXPECT_EQ(dialog.OnKeyDown(kKeyUse), 0);
  EXPECT_TRUE(owner.received.empty());
  Type(" ");
  EXPECT_EQ(dialog.GetText(), " ");
  dialog.Open("again");
  EXPECT_EQ(dialog.GetText(), "") << "opening empties the field";
  EXPECT_EQ(dialog.OnChar(13), 77) << "the owner's answer";
  EXPECT_EQ(dialog.OnKeyDown(kKeyCancel), 77);
  EXPECT_EQ(owner.received, (Strings{"25 second", "26 second"}));
  // Without click sounds both are silent.
  game->preferences.clickSoundIsEnabled = false;
  ClearSounds();
  owner.received.clear();
  dialog.OnChar(13);
  dialog.OnKeyDown(kKeyCancel);
  EXPECT_EQ(owner.received, (Strings{"25", "26"}));
  EXPECT_EQ(dialog.OnCommand(24), 0);
  EXPECT_EQ(owner.received.size(), 2u);
}

TEST_F(SDialogTextEditTest, ARelayoutKeepsTitleAndTextAndTheCaretBlinksEvery600Ms) {
  dialog.Open(nullptr);
  EXPECT_EQ(dialog.titleLabel.text, "");
  dialog.Open("Name?");
  Type("Sud-Est");
  game->logicalWidth = 1728;
  dialog.Relayout();
  EXPECT_EQ(dialog.titleLabel.text, "Name?");
  EXPECT_EQ(dialog.GetText(), "Sud-Est");
  EXPECT_EQ(dialog.x, (1728 - 600) / 2);
  EXPECT_EQ(dialog.entryField.x, dialog.x + 40);

  SEditCtrl& field = dialog.entryField;
  const uint8_t shown = field.caretOn;
  game->gameTime = 599;
  dialog.Update();
  EXPECT_EQ(field.caretOn, shown);
  game->gameTime = 600;
  dialog.Update();
  EXPECT_NE(field.caretOn, shown);
  game->gameTime = 1199;
  dialog.Update();
  EXPECT_NE(field.caretOn, shown);
  game->gameTime = 1200;
  dialog.Update();
  EXPECT_EQ(field.caretOn, shown);
}

}  // namespace
}  // namespace OrvaneTest
