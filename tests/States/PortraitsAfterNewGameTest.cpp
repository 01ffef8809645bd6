#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Controls/GameKey.h"
#include "Controls/SMessageBox.h"
#include "Game/SGame.h"
#include "Game/SMediaObject.h"
#include "Game/SPlayer.h"
#include "Objects/SFace.h"
#include "Objects/SMonsterAppearance.h"
#include "Objects/SNpcType.h"
#include "States/SStateCard.h"
#include "States/SStateDialog.h"
#include "States/SStateDialogInterior.h"
#include "States/SStateGame.h"
#include "States/SStateInventory.h"
#include "support/SampleGameTest.h"

namespace OrvaneTest {
namespace {

// A new game over a running one releases every picture of the old world. Each screen that shows a
// portrait looks it up again: it shows the new world's picture of that name, or none, never a picture
// kept from before (a freed one, once the old world is gone).
class PortraitsAfterNewGame : public SampleGameTest {
 protected:
  // What the portraits show, by the picture's name; "(none)" for a bare square.
  struct Shown {
    std::string sidePanel;
    std::string sheet;
    std::string room;
    std::string talk;
    std::string opponent;
    std::string player;
  };

  // The name of the picture a portrait shows, checked to be a picture of the media store as it is now.
  std::string Name(const SPortraitCtrl& portrait) {
    if (portrait.picture == nullptr) return "(none)";
    bool held = false;
    for (const SMediaObject* image : game().mediaStore.images) held = held || image == portrait.picture;
    if (!held) return "(a picture the media store no longer holds)";
    return portrait.picture->name != nullptr ? portrait.picture->name : "(unnamed)";
  }

  void ClickAndRun(const SCtrl& control) {
    Click(control);
    ASSERT_TRUE(driver->RunFrames(2));
  }

  SButtonCtrl& Button(int32_t command) {
    SStateDialogInterior& room = *game().stateDialogInterior;
    for (SButtonCtrl& button : room.buttons)
      if (button.command == command) return button;
    ADD_FAILURE() << "no button " << command;
    return room.buttons[7];
  }

  // The side panel and the character sheet, then the inn: its keeper in the room, in a talk and across
  // the card table, where the player sits too. Every screen is entered as a player enters it.
  Shown Visit(SStateGame& s) {
    Shown shown;
    SGame& g = game();
    g.currentState = &s;
    shown.sidePanel = Name(s.portrait);
    s.inventoryPage = 1;
    g.SwitchState(s.OpenInventory());
    EXPECT_EQ(g.currentState, static_cast<SState*>(g.stateInventory.get()));
    EXPECT_TRUE(driver->RunFrames(1));
    shown.sheet = Name(g.stateInventory->portraitControl);
    g.SwitchState(g.stateInventory->OnCommand(SStateInventory::kCommandClose));

    // Noon at the inn's door on the east field's road: the keeper lets the player in.
    s.gameMinutes = s.gameMinutes - s.gameMinutes % (24 * 60) + 12 * 60;
    GoTo("base_s0904", 5, 10, 0);
    Frame(10);
    s.OnKeyDown(kKeyUse);
    EXPECT_TRUE(driver->RunFrames(2));
    SStateDialogInterior& room = *g.stateDialogInterior;
    if (g.currentState != static_cast<SState*>(&room)) {
      ADD_FAILURE() << "not let in";
      return shown;
    }
    shown.room = Name(room.portrait);

    ClickAndRun(Button(SStateDialogInterior::kTalk));
    EXPECT_EQ(g.currentState, static_cast<SState*>(g.stateDialog.get()));
    shown.talk = Name(g.stateDialog->portrait);
    g.SwitchState(SGame::kStateBack);
    EXPECT_TRUE(driver->RunFrames(1));

    EXPECT_EQ(g.currentState, static_cast<SState*>(&room));
    g.player.gold = 100;
    ClickAndRun(Button(SStateDialogInterior::kPlayCards));
    ClickAndRun(room.cardBet.okButton);
    SStateCard& table = *g.stateCard;
    EXPECT_EQ(g.currentState, static_cast<SState*>(&table));
    shown.opponent = Name(table.opponentSide.portrait);
    shown.player = Name(table.playerSide.portrait);
    g.SwitchState(SGame::kStateBack);
    EXPECT_TRUE(driver->RunFrames(1));
    ClickAndRun(Button(SStateDialogInterior::kLeave));
    EXPECT_EQ(g.currentState, static_cast<SState*>(&s));
    return shown;
  }

  // The player's face on the side panel, the sheet and the player's side of the table; the keeper's in
  // the room, in the talk and across the table.
  static void ExpectFaces(const Shown& shown, const std::string& player, const std::string& keeper) {
    EXPECT_EQ(shown.sidePanel, player);
    EXPECT_EQ(shown.sheet, player);
    EXPECT_EQ(shown.player, player);
    EXPECT_EQ(shown.room, keeper);
    EXPECT_EQ(shown.talk, keeper);
    EXPECT_EQ(shown.opponent, keeper);
  }

  // A new game started over the running one, as character creation starts it, and entered.
  SStateGame& NewGameOverIt() {
    SGame& g = game();
    EXPECT_TRUE(g.saveManager.StartNewGame());
    SStateGame& s = *g.stateGame;
    g.currentState = &s;
    s.Enter(1, 0, 0, 0);
    Settle(s);
    return s;
  }
};

TEST_F(PortraitsAfterNewGame, EachScreenLooksItsPortraitUpAgain) {
  SStateGame& first = StartExploring();
  const SNpcType* keeper = game().npcTypes.Find("base_npcinnkeeper");
  ASSERT_NE(keeper, nullptr);
  const SMonsterAppearance* look = game().monsterTypes.FindAppearance(keeper->portraitName);
  ASSERT_NE(look, nullptr) << "the keeper's portrait is a look";
  const std::string keeperFace = look->GetPortraitName();
  const std::string playerFace = game().player.portrait;

  {
    SCOPED_TRACE("the first game");
    ExpectFaces(Visit(first), playerFace, keeperFace);
  }

  // In the new world the keeper's portrait names nothing, and the player's face is listed without a
  // picture of its own: every portrait is bare, none keeps the old world's picture.
  SStateGame& second = NewGameOverIt();
  SGame& g = game();
  SNpcType* newKeeper = g.npcTypes.Find("base_npcinnkeeper");
  ASSERT_NE(newKeeper, nullptr);
  const char* keeperPortrait = newKeeper->portraitName;
  newKeeper->portraitName = "base_nosuchportrait";
  auto faceless = std::make_unique<SFace>();
  faceless->SetName("bres_nosuchhead");
  g.faces.faces.Add(std::move(faceless));
  g.player.portrait = "bres_nosuchhead";
  second.Relayout();
  {
    SCOPED_TRACE("names that find no picture");
    ExpectFaces(Visit(second), "(none)", "(none)");
  }

  // With their names back the new world's pictures show.
  newKeeper->portraitName = keeperPortrait;
  g.player.portrait = playerFace;
  second.Relayout();
  SCOPED_TRACE("the second game");
  ExpectFaces(Visit(second), playerFace, keeperFace);
}

}  // namespace
}  // namespace OrvaneTest
