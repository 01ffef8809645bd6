#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controls/SMessageBox.h"
#include "Game/SGame.h"
#include "Objects/SNpcType.h"
#include "States/SStateCard.h"
#include "States/SStateGame.h"
#include "States/SStateMain.h"
#include "Steam/StatsAndAchievements.h"
#include "support/Golden.h"
#include "support/SampleGameTest.h"

namespace OrvaneTest {
namespace {

using Strings = std::vector<std::string>;

// The real game on the sample data, seated at the card table from the main menu as a conversation
// seats the player: the menu suspends itself and hands over the stake and the partner's type.
class CardTableSampleDataTest : public SampleGameTest {
 protected:
  void Sit(uint32_t stake, uint32_t gold, int32_t deckChoice) {
    StartGame();
    ASSERT_TRUE(driver->RunFrames(2));
    SGame& g = game();
    // The sample world has no townsfolk yet: a type without a portrait of its own stands in.
    g.npcTypes.records.Add(std::make_unique<SNpcType>());
    g.player.gold = gold;
    g.cardDeckChoice = deckChoice;
    g.stateMain->suspended = 1;
    g.stateMain->entryParams[0] = int32_t(stake);
    g.stateMain->entryParams[1] = g.npcTypes.records.Size() - 1;
    g.SwitchState(SGame::kStateCard);
    ASSERT_EQ(g.currentState, static_cast<SState*>(g.stateCard.get()));
  }

  SStateCard& table() { return *game().stateCard; }

  // Runs frames until no card flies and no pause runs.
  void Settle() {
    for (int i = 0; i < 400 && (!table().flyingCards.Empty() || table().waiting); ++i)
      ASSERT_TRUE(driver->RunFrames(1));
  }

  // Clicks a control and runs the frame that takes the click.
  void ClickAndRun(const SCtrl& control) {
    Click(control);
    ASSERT_TRUE(driver->RunFrames(1));
  }

  void Answer(int32_t flag) {
    SMessageBox& box = table().messageBox;
    for (int i = 0; i < SMessageBox::kButtonCount; ++i)
      if (box.buttonFlags[i] == flag && box.buttons[i].IsVisible()) return ClickAndRun(box.buttons[i]);
    FAIL() << "no button " << flag;
  }

  // Plays the player's first card: a click selects it, a second plays it; then the opponent answers,
  // unless the card was a combo card.
  void PlayATurn() {
    Settle();
    ASSERT_EQ(table().turn, 1);
    SCardCtrl* card = nullptr;
    for (SCardCtrl& slot : table().playerSide.hand)
      if (card == nullptr && slot.card != nullptr) card = &slot;
    ASSERT_NE(card, nullptr);
    ClickAndRun(*card);
    EXPECT_TRUE(card->raised);
    ClickAndRun(*card);
    EXPECT_FALSE(table().flyingCards.Empty()) << "the card flies to the played pile";
    Settle();
  }
};

// Ten gold with the warrior deck, three turns, then abandoned: the stake is lost, an hour passes and
// nothing counts as a win.
TEST_F(CardTableSampleDataTest, ThreeTurnsThenAbandoned) {
  Sit(10, 100, 0);
  const uint32_t minutes = game().stateGame->gameMinutes;
  EXPECT_EQ(table().playerSide.cards.deckKind, 0);
  for (int turn = 0; turn < 3; ++turn) PlayATurn();
  EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "card_match_sample_1920x1080"));

  ClickAndRun(table().abandonButton);
  ASSERT_EQ(table().modalChild, static_cast<SWindow*>(&table().messageBox));
  Answer(SMessageBox::kYes);
  EXPECT_TRUE(table().gameOver);
  EXPECT_EQ(game().player.gold, 90u);
  EXPECT_EQ(game().stateGame->gameMinutes, minutes + 60);
  EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "card_match_sample_lost_1920x1080"));
  Answer(SMessageBox::kOk);
  EXPECT_EQ(game().currentState, static_cast<SState*>(game().stateMain.get()));
  EXPECT_EQ(stats->stats[StatsAndAchievements::kCardGameWinCount], 0);
  EXPECT_EQ(steam.CallsStartingWith("SetAchievement"), Strings{});
}

// A win goes through the client: the hundredth win and the gold it brings unlock their achievements.
TEST_F(CardTableSampleDataTest, AWinCountsThroughTheClient) {
  steam.stats = {{"CardGameWinCount", 99}};
  Sit(10, 99990, -1);
  Settle();
  table().CardSide(false).health = 2;
  table().Attack(true, 5);
  EXPECT_EQ(game().player.gold, 100000u);
  EXPECT_EQ(stats->stats[StatsAndAchievements::kCardGameWinCount], 100);
  EXPECT_EQ(steam.CallsStartingWith("SetAchievement"),
            (Strings{"SetAchievement Rich", "SetAchievement CardChampion"}));
  ASSERT_TRUE(driver->RunFrames(1));
  Answer(SMessageBox::kOk);
  EXPECT_EQ(game().currentState, static_cast<SState*>(game().stateMain.get()));
}

}  // namespace
}  // namespace OrvaneTest
