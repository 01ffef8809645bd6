#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "Objects/SMonsterType.h"
#include "Objects/SNpcDialogNode.h"
#include "States/SStateDialog.h"
#include "States/SStateGame.h"
#include "support/Golden.h"
#include "support/SampleGameTest.h"

namespace OrvaneTest {
namespace {

// The villager of the sample village, met as the player meets him: using the person starts the talk,
// and his node programs run through the real interpreter.
class ConversationSampleGameTest : public SampleGameTest {
 protected:
  static constexpr uint8_t kVillagerId = 41;

  void Meet(int32_t width, int32_t height) {
    SStateGame& s = StartExploring(width, height);
    game().currentState = &s;
    GoTo("base_s0804", 4, 11, 0);
    SDungeonMap* village = game().currentWorld->FindMap("base_s0804");
    SMonster* villager = village->FindMonsterById(kVillagerId);
    ASSERT_NE(villager, nullptr);
    // Face him, not his back (that would be a pickpocket's approach).
    s.facing = ((villager->GetFacing() + 2) % 4) * 90;
    villager->type->OnUse(*village, *villager, village->FindEntryById(kVillagerId));
    ASSERT_TRUE(driver->RunFrames(2));
    ASSERT_EQ(game().currentState, static_cast<SState*>(game().stateDialog.get())) << "the talk begins";
  }
  SStateDialog& talk() { return *game().stateDialog; }
  // Lets the box finish its text; each full page is read on with Continue. Every line shown is kept,
  // with its colour and "*" for a bullet.
  void ReadAll() {
    for (int page = 0; page < 10; ++page) {
      talk().speechBox.RevealAll();
      for (const auto& line : talk().speechBox.visibleLines)
        if (!line.text.empty() && line.text != " ")
          seen.push_back(std::to_string(line.colourIndex) + (line.bullet ? "*" : " ") + line.text);
      if (!talk().continueButton.IsVisible()) break;
      talk().OnCommand(SStateDialog::kContinue);
    }
    ASSERT_TRUE(driver->RunFrames(1));
  }
  // A line shown that begins so (long texts wrap).
  bool Shown(const std::string& start) {
    for (const std::string& line : seen)
      if (line.rfind(start, 0) == 0) return true;
    return false;
  }
  int32_t Topic(const char* caption) {
    for (size_t i = 0; i < talk().topics.size(); ++i)
      if (talk().topics[i]->caption != nullptr && std::string(talk().topics[i]->caption) == caption)
        return SStateDialog::kFirstTopic + int32_t(i);
    ADD_FAILURE() << "no topic " << caption;
    return 0;
  }
  std::vector<std::string> seen;
};

TEST_F(ConversationSampleGameTest, TheVillagerTalksThroughEveryTopic) {
  Meet(1920, 1080);
  SPlayer& player = game().player;
  ReadAll();
  ASSERT_EQ(talk().topics.size(), 4u);
  const uint32_t gold = player.gold;

  // Two of the four answers show, keyed 1 and 2, sending the second and the fourth.
  talk().OnCommand(Topic("The weather"));
  ReadAll();
  ASSERT_TRUE(talk().answerLines[1].IsVisible());
  EXPECT_EQ(talk().answerLines[0].key[0], '1');
  EXPECT_EQ(talk().answerLines[0].id, SStateDialog::kFirstAnswer + 1);
  EXPECT_EQ(talk().answerLines[1].id, SStateDialog::kFirstAnswer + 3);
  EXPECT_FALSE(talk().answerLines[2].IsVisible());
  // The story runs over a page: it waits for Continue.
  talk().OnCommand(talk().answerLines[1].id);
  talk().speechBox.RevealAll();
  EXPECT_TRUE(talk().continueButton.IsVisible());
  ReadAll();
  EXPECT_FALSE(talk().topics.empty()) << "the menu comes back";

  // A script message, then a gonext that continues the paragraph and a gofirst that starts the talk
  // over, with its answers.
  talk().OnCommand(Topic("News"));
  ReadAll();
  talk().OnCommand(SStateDialog::kFirstAnswer);
  ReadAll();
  EXPECT_TRUE(Shown("0*Come closer."));
  EXPECT_TRUE(Shown("2 The villager lowers his voice."));
  EXPECT_TRUE(Shown("0 The smith has taken on an apprentice")) << "gonext continues the paragraph";
  ASSERT_NE(talk().currentNode, nullptr);
  EXPECT_STREQ(talk().currentNode->text, "Want to hear the village news?") << "gofirst starts over";
  EXPECT_EQ(seen.back(), "0*Want to hear the village news?");
  ASSERT_TRUE(talk().answerLines[1].IsVisible());
  talk().OnCommand(SStateDialog::kFirstAnswer + 1);
  ReadAll();
  EXPECT_TRUE(Shown("0*Suit yourself."));

  // The choice list: the coins row pays 5 gold in the next node.
  talk().OnCommand(Topic("A small errand"));
  ReadAll();
  ASSERT_TRUE(talk().choiceList.IsVisible());
  ASSERT_EQ(talk().choiceList.rows.size(), 3u);
  EXPECT_EQ(talk().choiceList.rows[0].key, "gold");
  talk().choiceList.selection = 0;
  talk().OnCommand(SStateDialog::kListOk);
  ReadAll();
  EXPECT_TRUE(Shown("1*A few coins"));
  EXPECT_EQ(player.gold, gold + 5);

  // "goodbye" leaves only the farewell, which brings the village back.
  talk().OnCommand(Topic("Goodbye for now"));
  ReadAll();
  EXPECT_TRUE(talk().topics.empty());
  ASSERT_TRUE(talk().farewellLine.IsVisible());
  Click(talk().farewellLine);
  ASSERT_TRUE(driver->RunFrames(2));
  EXPECT_EQ(game().currentState, static_cast<SState*>(game().stateGame.get()));
  EXPECT_EQ(game().engineManager->callContextKind, SEngineManager::kContextGame);
}

TEST_F(ConversationSampleGameTest, GoldenFramesOfTheAnswersTheChoiceListAndTheMenu) {
  for (const auto& size : {std::pair{1920, 1080}, std::pair{1728, 1080}}) {
    SCOPED_TRACE(size.first);
    const std::string suffix = std::to_string(size.first) + "x1080";
    Meet(size.first, size.second);
    ReadAll();
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "talk_menu_" + suffix));
    talk().OnCommand(Topic("The weather"));
    ReadAll();
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "talk_answers_" + suffix));
    talk().OnCommand(talk().answerLines[0].id);
    ReadAll();
    talk().OnCommand(Topic("A small errand"));
    ReadAll();
    talk().choiceList.selection = 0;
    ASSERT_TRUE(driver->RunFrames(1));
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "talk_choice_list_" + suffix));
  }
}

}  // namespace
}  // namespace OrvaneTest
