// The map note editor on its own: what it types, where it stands for each screen layout code, and the
// three answers it gives the game map.
#include "Dialogs/MapNoteEdit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controls/GameKey.h"
#include "Dialogs/DialogFixture.h"
#include "common/BmpWriter.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

using Strings = std::vector<std::string>;

// Starts each test with the editor open for a new note at layout code 19 on a 1920x1080 screen,
// where it is 1650x320 at x 135, y 380. Tests that need another layout set the code and call Open
// or Relayout again.
class MapNoteEditTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    for (const char* id : {"controls/general/stonebutton", "controls/general/stonebuttonp"}) {
      const std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(OrvaneTools::RgbaImage(232, 52), 32);
      fonts.dir.WriteFile(std::string(id) + ".bmp", std::string(bmp.begin(), bmp.end()));
    }
    game->screenLayoutCode = 19;
    game->logicalWidth = 1920;
    game->logicalHeight = 1080;
    Own(editor);
    editor.Open(true);
  }

  void TearDown() override {
    owned.reset();  // its controls before the game they point to
    DialogFixture::TearDown();
  }

  // Compares addresses, so a button that exists as a member but was not attached by Open counts as
  // absent.
  bool HasChild(const SCtrl& control) const {
    for (const SCtrl* child : editor.children)
      if (child == &control) return true;
    return false;
  }

  // Held by pointer so TearDown can destroy it early. It must be declared before editor, which
  // binds to the object during construction and dangles once owned is reset.
  std::unique_ptr<MapNoteEdit> owned = std::make_unique<MapNoteEdit>();
  MapNoteEdit& editor = *owned;
};

TEST_F(MapNoteEditTest, PrintableAsciiIsTypedEnterConfirmsTheRestIsIgnored) {
  // The typed range is 32 to 126: 31 and 127 are the nearest refusals on either side, and 0xE9 and
  // 0x20AC show that codes above ASCII are refused too.
  const struct {
    uint32_t character;
    bool typed;
  } cases[] = {{' ', true}, {'a', true}, {'~', true}, {'#', true},   {31, false},    {127, false},
               {8, false},  {9, false},  {27, false}, {0xE9, false}, {0x20AC, false}};
  std::string expected;
  for (const auto& c : cases) {
    EXPECT_EQ(editor.OnChar(c.character), 0) << c.character;
    // Accumulates over the cases, so a refused character is also checked to leave the earlier text
    // alone.
    if (c.typed) expected += char(c.character);
    EXPECT_EQ(editor.textField.text, expected) << c.character;
  }
  EXPECT_TRUE(owner.received.empty());
  EXPECT_EQ(editor.OnChar(13), 77) << "the owner's answer to OK";
  EXPECT_EQ(editor.OnKeyDown(kKeyUse), 0) << "no key presses OK";
  EXPECT_EQ(editor.OnKeyDown(kKeyCancel), 77);
  // Enter reached the owner as command 25 and the cancel key as 26; the use key added nothing.
  EXPECT_EQ(owner.received, (Strings{"25 second", "26 second"}));
  // Backspace removes the last character and never reaches a button; on an empty field nothing.
  editor.textField.text = "ab";
  EXPECT_EQ(editor.OnKeyDown(kKeyBackspace), 0);
  EXPECT_EQ(editor.textField.text, "a");
  editor.textField.text.clear();
  EXPECT_EQ(editor.OnKeyDown(kKeyBackspace), 0);
  EXPECT_EQ(owner.received.size(), 2u);
}

TEST_F(MapNoteEditTest, DeleteIsOfferedOnlyForANoteThatExisted) {
  EXPECT_FALSE(HasChild(editor.deleteButton));
  editor.Open(false);
  ASSERT_TRUE(HasChild(editor.deleteButton));
  EXPECT_EQ(editor.deleteButton.x, editor.x + 1650 - 260);
  EXPECT_EQ(editor.deleteButton.y, editor.y + 320 - 70);
  EXPECT_TRUE(editor.deleteButton.hotkeys.empty());
  EXPECT_EQ(editor.OnCommand(MapNoteEdit::kCommandDelete), 77);
  // Command 24 is answered with 0 and does not reach the owner, so 867 is all that gets recorded.
  EXPECT_EQ(editor.OnCommand(24), 0);
  EXPECT_EQ(owner.received, (Strings{"867 second"}));
  editor.Open(true);
  EXPECT_FALSE(HasChild(editor.deleteButton)) << "opening again rebuilds the controls";
}

TEST_F(MapNoteEditTest, EachLayoutCodeHasItsWidthTopAndMaximum) {
  // The first four are centred, (1080 - 320) / 2 = 380; the others have a fixed top. The screen
  // stays 1920x1080 for all rows, so x follows from the width alone: 1080 gives 420.
  const struct {
    int32_t code, width, top, maxLength;
  } cases[] = {{19, 1650, (1080 - 320) / 2, 200},
               {20, 1650, (1080 - 320) / 2, 200},
               {21, 1080, (1080 - 320) / 2, 150},
               {24, 1080, (1080 - 320) / 2, 150},
               {22, 1420, 100, 150},
               {27, 750, 250, 150},
               {28, 1334, 20, 150},
               {30, 1125, 20, 150}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    game->screenLayoutCode = c.code;
    editor.Open(true);
    EXPECT_EQ(editor.width, c.width);
    EXPECT_EQ(editor.height, 320);
    EXPECT_EQ(editor.x, (1920 - c.width) / 2);
    EXPECT_EQ(editor.y, c.top);
    EXPECT_EQ(editor.textField.maxLength, c.maxLength);
    EXPECT_EQ(editor.textField.width, c.width - 80);
    // The two buttons are centred as a group 207 wide: at 1650, OK stands 721 from the left edge
    // and Cancel 832.
    EXPECT_EQ(editor.okButton.x, editor.x + (c.width - 207) / 2);
    EXPECT_EQ(editor.cancelButton.x, editor.okButton.x + 111);
  }
  game->screenLayoutCode = 31;
  EXPECT_FATAL_AT(editor.Open(true), "Dialogs/MapNoteEdit", 66);
}

TEST_F(MapNoteEditTest, TheMaximumStopsTypingAndARelayoutKeepsALongerText) {
  game->screenLayoutCode = 21;
  editor.Open(true);
  // A narrow letter, so the count of 150 is the limit met here and not the field's width.
  const std::string full(150, 'i');
  editor.textField.text = full;
  editor.OnChar('i');
  EXPECT_EQ(editor.textField.text, full) << "150 at code 21";
  // A note written under the wide shape stays whole when the shape narrows.
  game->screenLayoutCode = 19;
  editor.Open(true);
  // 180 lies under the maximum of 200 at code 19 and over the 150 at code 21.
  editor.textField.text = std::string(180, 'i');
  game->screenLayoutCode = 21;
  editor.Relayout();
  EXPECT_EQ(editor.textField.text, std::string(180, 'i'));
  EXPECT_EQ(editor.textField.lastBlink, 0u);
  editor.OnChar('i');
  EXPECT_EQ(editor.textField.text.size(), 180u);
  editor.OnKeyDown(kKeyBackspace);
  EXPECT_EQ(editor.textField.text.size(), 179u);
}

TEST_F(MapNoteEditTest, ACharacterTooWideForTheFieldIsDroppedButShowsTheCaret) {
  // Wide letters fill the field long before the maximum.
  std::string before;
  // The bound equals the maximum at code 19. Leaving the loop with fewer than 200 letters proves
  // that the width stopped the typing, not the count.
  for (int i = 0; i < 200; ++i) {
    before = editor.textField.text;
    editor.OnChar('W');
    if (editor.textField.text == before) break;
  }
  ASSERT_LT(before.size(), 200u);
  EXPECT_EQ(editor.textField.text, before) << "the last W did not fit";
  // Cleared by hand, so a 1 afterwards can only come from the refused character.
  editor.textField.caretOn = 0;
  editor.OnChar('W');
  EXPECT_EQ(editor.textField.text, before);
  EXPECT_EQ(editor.textField.caretOn, 1) << "a width refusal shows the caret";
  EXPECT_LE(game->font->GetAdvanceWidth(editor.textField.text.c_str()), editor.textField.width);
}

}  // namespace
}  // namespace OrvaneTest
