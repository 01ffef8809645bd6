/*
 * Checks which portraits the face dialog offers and how it steps through them. The first test
 * calls the name filter with a table of its own; the others open the dialog through the inventory
 * state's commands, so the state is its parent and takes the answer. The dialog keeps an index
 * into its sorted names, where -1 means that the player's portrait is not among them. Keys move
 * the index, and OK writes the name found there to the player.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controls/GameKey.h"
#include "Dialogs/DialogFixture.h"
#include "Dialogs/SDialogFaceSelect.h"
#include "Objects/SFace.h"
#include "States/SStateInventory.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ",") + n;
  return out;
}

// Player portraits always, townsfolk faces only when allowed, "bres_npc79" only with the isle world;
// byte order, duplicates kept, a world's own faces never.
TEST(FaceSelectNames, OfferedNamesByOptionAndWorld) {
  // The order is mixed so that sorting shows. The bounds are tested too: bres_head15 is offered
  // but bres_head16 and the one-digit bres_head1 are not, and bres_npc81 and isle_npc85 stay out
  // even with townsfolk allowed.
  const std::vector<std::string> table = {"bres_npc79",
                                          "bres_head15",
                                          "isle_npc100",
                                          "bres_head00_raceundead",
                                          "base_npc101",
                                          "bres_npc01",
                                          "bres_head01",
                                          "bres_head16",
                                          "my_face",
                                          "bres_npc81",
                                          "bres_head01",
                                          "isle_npc85",
                                          "",
                                          "bres_head1"};
  struct Case {
    bool npc;
    bool isle;
    const char* names;
  };
  // The isle world alone changes nothing; bres_npc79 needs both options.
  for (Case c : {Case{false, false, "bres_head00_raceundead,bres_head01,bres_head01,bres_head15"},
                 Case{false, true, "bres_head00_raceundead,bres_head01,bres_head01,bres_head15"},
                 Case{true, false,
                      "base_npc101,bres_head00_raceundead,bres_head01,bres_head01,bres_head15,bres_npc01,"
                      "isle_npc100"},
                 Case{true, true,
                      "base_npc101,bres_head00_raceundead,bres_head01,bres_head01,bres_head15,bres_npc01,"
                      "bres_npc79,isle_npc100"}})
    EXPECT_EQ(Joined(SDialogFaceSelect::OfferedNames(table, c.npc, c.isle)), c.names) << c.npc << c.isle;
}

class FaceSelectTest : public DialogFixture {
 protected:
  void Bmp(const char* id, int32_t width, int32_t height) {
    const std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(OrvaneTools::RgbaImage(width, height), 32);
    fonts.dir.WriteFile(std::string(id) + ".bmp", std::string(bmp.begin(), bmp.end()));
  }
  void SetUp() override {
    DialogFixture::SetUp();
    WriteInventoryBackdrops();
    for (const char* id :
         {"controls/inventory/itemdescup", "controls/inventory/itemdescupp",
          "controls/inventory/itemdescdown", "controls/inventory/itemdescdownp", "controls/inventory/moreup",
          "controls/inventory/moreupp", "controls/inventory/moredown", "controls/inventory/moredownp"})
      Bmp(id, 4, 4);
    game->attributes.Init(game.get());
    game->screenLayoutCode = 19;
    game->logicalWidth = 1920;
    game->logicalHeight = 1080;
    // Added out of order and with one townsfolk face, so the dialog has both to sort and to
    // filter.
    for (const char* name : {"bres_head02", "bres_npc05", "bres_head01", "bres_head03"}) {
      auto face = std::make_unique<SFace>();
      face->SetName(name);
      game->faces.faces.Add(std::move(face));
    }
    state->Attach(game.get());
  }
  void TearDown() override {
    // The state is attached to the game, so it is destroyed before the base class takes the
    // fixture down.
    owned.reset();
    DialogFixture::TearDown();
  }
  // Must be declared before state, whose initializer reads it; members are initialized in the
  // order of their declaration.
  std::unique_ptr<SStateInventory> owned = std::make_unique<SStateInventory>();
  SStateInventory* state = owned.get();
  SDialogFaceSelect& dialog() { return state->faceSelectDialog; }
};

// The arrows stop at the ends; OK takes the face shown, Cancel keeps the portrait; both return to the tab.
TEST_F(FaceSelectTest, StepsWithoutWrappingAndAnswersTheSheet) {
  game->player.portrait = "bres_head02";
  state->mode = SStateInventory::kModeCharacter;
  state->OnCommand(36);
  ASSERT_EQ(state->modalChild, &dialog());
  EXPECT_EQ(state->mode, SStateInventory::kModePortrait);
  EXPECT_EQ(Joined(dialog().names), "bres_head01,bres_head02,bres_head03");
  // The dialog opens on the portrait the player has, second in the sorted list.
  EXPECT_EQ(dialog().currentIndex, 1);
  EXPECT_EQ(dialog().x, (1920 - 500) / 2);
  EXPECT_EQ(dialog().portrait.x, dialog().x + 160);
  EXPECT_EQ(dialog().nextButton.x, dialog().x + 308);
  // This key steps to the next face. The first press goes from 1 to 2, the last index, and the
  // other three leave it there.
  for (int i = 0; i < 4; ++i) dialog().OnKeyDown(kKeyBack);
  EXPECT_EQ(dialog().currentIndex, 2);
  EXPECT_FALSE(dialog().nextButton.IsVisible());
  EXPECT_TRUE(dialog().previousButton.IsVisible());
  dialog().OnKeyDown(kKeyUse);
  EXPECT_EQ(game->player.portrait, "bres_head03");
  EXPECT_EQ(state->mode, SStateInventory::kModeCharacter);
  EXPECT_EQ(state->modalChild, nullptr);

  // Command 356 opens the dialog as 36 does. The step that follows moves off bres_head03, so
  // Cancel has a change to discard.
  state->OnCommand(356);
  dialog().OnKeyDown(kKeyForward);
  dialog().OnKeyDown(kKeyCancel);
  EXPECT_EQ(game->player.portrait, "bres_head03");
  EXPECT_EQ(state->mode, SStateInventory::kModeCharacter);
}

// A townsfolk face with the option off is not offered: the placeholder shows, and OK keeps the portrait.
TEST_F(FaceSelectTest, APortraitOutsideTheListShowsThePlaceholder) {
  game->player.portrait = "bres_npc05";
  state->mode = SStateInventory::kModeCharacter;
  state->OnCommand(36);
  // With no current face, previous is hidden while next can still lead into the list.
  EXPECT_EQ(dialog().currentIndex, -1);
  EXPECT_EQ(dialog().portrait.picture, game->picture3286);
  EXPECT_FALSE(dialog().previousButton.IsVisible());
  EXPECT_TRUE(dialog().nextButton.IsVisible());
  dialog().OnKeyDown(kKeyUse);
  EXPECT_EQ(game->player.portrait, "bres_npc05");
  state->OnCommand(36);
  // The dialog was opened again just above; command 1 is a fatal error for the state at this
  // point.
  EXPECT_FATAL_AT(state->OnCommand(1), "States/SStateInventoryStatus", 486);
  // The tall screens use the larger arrows.
  game->screenLayoutCode = 27;
  // Open is called directly and picks up the new layout code.
  dialog().Open();
  EXPECT_EQ(dialog().previousButton.x, dialog().x + 303);
  EXPECT_EQ(dialog().nextButton.y, dialog().y + 196);
  game->screenLayoutCode = 31;
  EXPECT_FATAL_AT(dialog().Open(), "Dialogs/SDialogFaceSelect", 67);
}

}  // namespace
}  // namespace OrvaneTest
