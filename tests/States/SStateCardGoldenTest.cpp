#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SGame.h"
#include "Game/SMediaObject.h"
#include "States/CardTableFixture.h"
#include "support/Golden.h"

namespace OrvaneTest {
namespace {

class SStateCardGoldenTest : public CardTableFixture {
 protected:
  // A match a few cards in: markers on both sides, a wounded portrait, a hit and a ticked marker, the
  // player's card raised with its text, on the screen of the layout code.
  void MatchInProgress(int32_t code, int32_t width) {
    Screen(code, width, 1080);
    game->display->ComputeLetterbox(1920, 1080, width, 1080);
    EnterMatch(10, 0);
    Settle();
    SCardSide& player = table->CardSide(true);
    SCardSide& opponent = table->CardSide(false);
    player.markers[0] = {&Card(0, 9), 8};
    player.markers[1] = {&Card(0, 10), 5};
    opponent.markers[0] = {&Card(opponent.deckKind, 12), 4};
    opponent.markers[2] = {&Card(opponent.deckKind, 16), 2};
    table->Relayout();
    // The faces the world would give them.
    face = std::make_unique<SMediaObject>();
    face->image = Daxo::ResourceSystem::Instance().GetOrFail<Daxo::Image>("controls/cards/frame");
    table->playerSide.portrait.SetPicture(face.get());
    table->opponentSide.portrait.SetPicture(face.get());
    table->OnCommand(108);
    table->OnCommand(108);
    Step(210);
    table->Attack(false, 12);
    table->TickOpponentMarkers();
    // A new card in the played slot, so the player may choose again during the pause.
    player.hand[0] = &Card(0, 1);
    table->playerSide.hand[0].background = game->cardPictures[1];
    table->playerSide.hand[0].face = Card(0, 1).picture.get();
    table->playerSide.hand[0].state |= SCtrl::kVisible;
    table->OnCommand(112);
  }
  std::unique_ptr<SMediaObject> face;
  OrvaneTools::RgbaImage Draw() {
    table->Draw();
    return Frame();
  }
};

TEST_F(SStateCardGoldenTest, MatchInProgress) {
  MatchInProgress(19, 1920);
  EXPECT_TRUE(MatchesGoldenFrame(Draw(), "card_match_1920x1080"));
}

TEST_F(SStateCardGoldenTest, MatchInProgressSixteenByTen) {
  MatchInProgress(20, 1728);
  EXPECT_TRUE(MatchesGoldenFrame(Draw(), "card_match_1728x1080"));
}

TEST_F(SStateCardGoldenTest, ResultBox) {
  EnterMatch(500, 1);
  Settle();
  game->player.gold = 1000;
  table->CardSide(false).health = 2;
  table->Attack(true, 5);
  table->messageText.RevealAll();
  EXPECT_TRUE(MatchesGoldenFrame(Draw(), "card_match_won_1920x1080"));
}

}  // namespace
}  // namespace OrvaneTest
