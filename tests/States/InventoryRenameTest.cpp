#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controls/GameKey.h"
#include "Dialogs/DialogFixture.h"
#include "States/SStateInventory.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

class InventoryRenameTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    // The state refreshes its spells page after the entry closes.
    WriteInventoryBackdrops();
    const std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(OrvaneTools::RgbaImage(4, 4), 32);
    for (const char* suffix : {"16x9", "3x4", "4x3", "I9x16", "I16x9"})
      fonts.dir.WriteFile(std::string("controls/inventory/background-spells") + suffix + ".bmp",
                          std::string(bmp.begin(), bmp.end()));
    game->spells.Init(game.get());
    game->screenLayoutCode = 19;
    game->logicalWidth = 1920;
    game->logicalHeight = 1080;
  }
  void Type(const std::string& text) {
    for (char c : text) state->OnChar(uint8_t(c));
  }
  void TearDown() override {
    owned.reset();  // its controls before the game they point to
    DialogFixture::TearDown();
  }

  // The state itself, not the fixture's stand-in.
  std::unique_ptr<SStateInventory> owned = std::make_unique<SStateInventory>();
  SStateInventory* state = owned.get();
};

// The character sheet's name command: the entry opens over the state with the player's name; Enter
// takes what was typed, Esc keeps the name.
TEST_F(InventoryRenameTest, TheNameCommandRenamesThePlayer) {
  // The sheet's frame, laid out again with each answer.
  WriteInventoryBackdrops();
  game->attributes.Init(game.get());
  state->Attach(game.get());
  game->player.name = "Ayla";
  state->mode = SStateInventory::kModeCharacter;
  EXPECT_EQ(state->OnCommand(SStateInventory::kCommandName), 0);
  ASSERT_EQ(state->modalChild, &state->textEdit);
  EXPECT_EQ(state->mode, SStateInventory::kModeNameEntry);
  EXPECT_EQ(state->textEdit.GetText(), "Ayla");
  EXPECT_EQ(state->textEdit.entryField.lastBlink, 0u);
  for (int i = 0; i < 4; ++i) state->OnKeyDown(kKeyBackspace);
  Type("Sud-Est");
  // The use key confirms nothing: its blank arrives as a character.
  state->OnKeyDown(kKeyUse);
  Type(" l'Ouest 2");
  state->OnChar(0xC9);
  state->OnKeyDown(kKeyBackspace);
  EXPECT_EQ(game->player.name, "Ayla");
  state->OnChar(13);
  EXPECT_EQ(game->player.name, "Sud-Est l'Ouest ");
  EXPECT_EQ(state->modalChild, nullptr);
  EXPECT_EQ(state->mode, SStateInventory::kModeCharacter);

  // Esc changes nothing; an empty name is taken like any other.
  state->OnCommand(SStateInventory::kCommandNameLabel);
  Type("Other");
  state->OnKeyDown(kKeyCancel);
  EXPECT_EQ(game->player.name, "Sud-Est l'Ouest ");
  EXPECT_EQ(state->modalChild, nullptr);
  state->OnCommand(SStateInventory::kCommandName);
  for (int i = 0; i < 20; ++i) state->OnKeyDown(kKeyBackspace);
  state->OnChar(13);
  EXPECT_EQ(game->player.name, "");

  // A name from a save longer than the field comes back cut to it.
  game->player.name = std::string(300, 'n');
  state->OnCommand(SStateInventory::kCommandName);
  state->OnChar(13);
  EXPECT_EQ(game->player.name, std::string(100, 'n'));
  // Nothing but the entry's answers reaches the state while it is open.
  state->OnCommand(SStateInventory::kCommandName);
  EXPECT_FATAL_AT(state->OnCommand(1), "States/SStateInventoryStatus", 507);
}

}  // namespace
}  // namespace OrvaneTest
