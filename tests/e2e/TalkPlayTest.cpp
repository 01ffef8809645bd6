// Talking in the running game: a new game, the player put south of the elder by the well, then the
// talk played as a person would (use, a topic, an answer, farewell).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Controls/SState.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMonster.h"
#include "Game/SPlayerJournalEntry.h"
#include "Objects/SMonsterAppearance.h"
#include "Objects/SMonsterType.h"
#include "Objects/SNpcType.h"
#include "PlayScripts.h"
#include "PlayStates.h"
#include "States/SStateDialog.h"
#include "States/SStateGame.h"
#include "common/PlayDriver.h"
#include "common/PlayScript.h"
#include "support/SampleGame.h"
#include "support/TempDir.h"

namespace {

using OrvaneTools::PlayDriver;
using OrvaneTools::PlayScript;

bool Parse(PlayScript& script, const std::string& text, const std::string& name) {
  std::string error;
  const bool parsed = script.Parse(text, name, &error);
  EXPECT_TRUE(parsed) << error;
  return parsed;
}

TEST(TalkPlay, TheElderGreetsTheNewcomer) {
  ASSERT_TRUE(OrvaneTest::SampleDataIsBuilt()) << "build the sample-data target first";
  const auto started = OrvaneTest::StartSampleGame();
  OrvaneTools::PlayDriver& driver = *started;
  // The player reads the start's boxes away, then stands south of the elder (8, 8), facing her.
  ASSERT_TRUE(OrvaneTest::StartAndPlace(driver, "base_s0804", 8, 9, 0));
  SGame& game = *driver.game();
  SStateGame& s = *game.stateGame;
  ASSERT_EQ(game.currentState, static_cast<SState*>(&s));
  SDungeonMap* village = game.currentWorld->FindMap("base_s0804");

  std::string error;
  PlayScript talk;
  const std::string name = OrvaneTest::PlayScriptsFolder() + "/talk.play";
  ASSERT_TRUE(Parse(talk, OrvaneTest::ReadWholeFile(name), name));
  ASSERT_TRUE(driver.Run(talk, &error)) << error;

  EXPECT_EQ(game.currentState, static_cast<SState*>(&s)) << "back in the village";
  bool solved = false;
  for (const auto& quest : game.player.quests)
    if (quest->key.name != nullptr && std::strcmp(quest->key.name, "base_quest_welcome") == 0)
      solved = (quest->state & SPlayerJournalEntry::kSolved) != 0;
  EXPECT_TRUE(solved);
  // She stands facing the player (south).
  EXPECT_EQ(village->FindMonsterById(40)->GetFacing(), 2);
}

// Every race's welcome sends the newcomer to the elder by the well, whatever the hour the game begins: a
// Rasvim's at two in the night, a Seiry's at half past eleven at night, an Etherim's in the afternoon.
// Walked there by keys from the start, she stands ahead.
TEST(TalkPlay, TheElderWaitsByTheWellWhateverTheHourTheGameBegins) {
  ASSERT_TRUE(OrvaneTest::SampleDataIsBuilt()) << "build the sample-data target first";
  const struct {
    const char* race;
    int minutes;  // the start's clock
  } cases[] = {{"1", 2 * 60}, {"3", 23 * 60 + 30}, {"2", 15 * 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.race);
    const auto started = OrvaneTest::StartSampleGame();
    OrvaneTools::PlayDriver& driver = *started;
    OrvaneTest::TempDir folder{"orvane-elder-"};
    const std::vector<std::string> start = OrvaneTest::PlayLines(
        driver, folder,
        std::string("newgame Voyageur ") + c.race + " 2,5,1,8,15,14\nwait 20\nstate @STATES@\n", "start");
    SStateGame& s = *driver.game()->stateGame;
    for (int i = 0; i < 10 && s.activeDialog == &s.messageBox; ++i)
      OrvaneTest::PlayLines(driver, folder, "key Return\nwait 10\n", "read");
    ASSERT_EQ(s.activeDialog, nullptr);
    OrvaneTest::PlayRun run;
    ASSERT_TRUE(run.Run(driver, "to_the_elder.play")) << run.error;
    const std::vector<std::string> lines = run.Lines("states.jsonl");
    ASSERT_EQ(start.size(), 1u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(OrvaneTest::StateField(start[0], "minutes"), c.minutes);
    EXPECT_NE(lines[0].find("\"name\": \"Elder Maren\""), std::string::npos) << lines[0];
  }
}

// The old rat in the crypt's hall has no NPC of its own: it talks through the conversation of its
// kind, and farewell brings the hall back.
TEST(TalkPlay, TheOldRatTalksAsItsOwnKind) {
  ASSERT_TRUE(OrvaneTest::SampleDataIsBuilt()) << "build the sample-data target first";
  const auto started = OrvaneTest::StartSampleGame();
  OrvaneTools::PlayDriver& driver = *started;
  // East of the rat's corner, facing west.
  ASSERT_TRUE(OrvaneTest::StartAndPlace(driver, "base_yewcrypt", 2, 4, 1));
  SGame& game = *driver.game();
  SStateGame& s = *game.stateGame;

  OrvaneTest::PlayRun run;
  ASSERT_TRUE(run.Run(driver, "oldrat.play")) << run.error;
  const std::vector<std::string> lines = run.Lines("states.jsonl");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(OrvaneTest::StateField(lines[0], "code"), 2) << "talking: " << lines[0];
  EXPECT_EQ(OrvaneTest::StateField(lines[1], "code"), 1) << "back in the hall: " << lines[1];
  EXPECT_EQ(game.stateDialog->npcType, s.scratchNpc.get());
  ASSERT_NE(s.scratchNpc, nullptr);
  EXPECT_STREQ(s.scratchNpc->displayName, "Old Grey");
}

// The hermit at the west end of the cyclops' cave is a man of his own look, not the cyclops loose,
// and talks as himself: his name, his portrait, and what waits behind the doors.
TEST(TalkPlay, TheHermitInTheCyclopsCaveTalksAsHimself) {
  ASSERT_TRUE(OrvaneTest::SampleDataIsBuilt()) << "build the sample-data target first";
  const auto started = OrvaneTest::StartSampleGame();
  OrvaneTools::PlayDriver& driver = *started;
  ASSERT_TRUE(OrvaneTest::StartAndPlace(driver, "base_woodcave", 2, 4, 1));
  const SMonster* hermit = driver.game()->currentWorld->FindMap("base_woodcave")->FindMonsterById(6);
  ASSERT_NE(hermit, nullptr);
  ASSERT_NE(hermit->type->appearance, nullptr);
  EXPECT_STREQ(hermit->type->appearance->GetName(), "bres_hermit");
  EXPECT_EQ(hermit->type->appearance->category, SMonsterAppearance::kCategoryPerson);

  OrvaneTest::PlayRun run;
  ASSERT_TRUE(run.Run(driver, "hermit.play")) << run.error;
  const std::vector<std::string> lines = run.Lines("states.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(OrvaneTest::StateField(lines[0], "code"), 2) << "talking: " << lines[0];
  EXPECT_NE(lines[0].find("\"Wend the Hermit\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("\"pictures\": [\"bres_hermit9\"]"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("\"Softly, stranger, softly! The cyclops"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("\"Three doors, three chambers."), std::string::npos) << lines[1];
}

}  // namespace
