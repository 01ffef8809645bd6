// More than one game in one run, from the menu as a player starts them: a new game over a running
// one, a new game after death, and a load over a running game. Each begins where a new game begins,
// with nothing of the game before it.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Controls/SState.h"
#include "Game/SDungeonMap.h"
#include "Game/SGame.h"
#include "Game/SSaveManager.h"
#include "PlayStates.h"
#include "States/SStateGame.h"
#include "States/SStateLoadSave.h"
#include "common/PlayDriver.h"
#include "support/SampleGame.h"
#include "support/TempDir.h"

namespace {

using OrvaneTools::PlayDriver;

// The text after `"key": ` of a state line, up to the next comma or closing bracket.
std::string SecondGameField(const std::string& line, const std::string& key) {
  const std::string tag = "\"" + key + "\": ";
  const size_t at = line.find(tag);
  if (at == std::string::npos) return "";
  const size_t from = at + tag.size();
  const size_t end = line.find_first_of(",}", from);
  return line.substr(from, end - from);
}

class SecondGamePlay : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayDriver::Options options;
    options.user = user.path();
    driver = OrvaneTest::StartSampleGame(options);
  }
  void Play(const char* script) { ASSERT_TRUE(run.Run(*driver, script)) << run.error; }
  SGame& game() { return *driver->game(); }
  SStateGame& exploration() { return *game().stateGame; }

  // Where a new game stands after its welcome is read and one step north is taken, and what it holds:
  // only the village around it.
  void ExpectFreshGameOneStepNorth(const std::string& line) {
    EXPECT_EQ(SecondGameField(line, "code"), "1") << line;
    EXPECT_EQ(SecondGameField(line, "map"), "\"base_s0804\"") << line;
    EXPECT_EQ(SecondGameField(line, "x"), "30") << line;
    EXPECT_EQ(SecondGameField(line, "y"), "26") << "the step north was taken: " << line;
    EXPECT_EQ(SecondGameField(line, "mode"), "1") << line;
    EXPECT_EQ(SecondGameField(line, "threat"), "0") << line;
    EXPECT_EQ(SecondGameField(line, "health"), "60") << line;
    EXPECT_EQ(SecondGameField(line, "minutes"), "901") << line;
    EXPECT_NE(SecondGameField(line, "music"), "\"bmus_fight\"") << line;
    SStateGame& s = exploration();
    EXPECT_TRUE(s.events.empty());
    EXPECT_TRUE(s.activeMonsterList.empty());
    EXPECT_FALSE(s.townsfolk.empty()) << "the village's townsfolk";
    for (const auto& person : s.townsfolk) EXPECT_NE(person->monster, nullptr);
    EXPECT_EQ(s.transitionTicks, 0);
  }

  OrvaneTest::TempDir user{"orvane-user-"};
  OrvaneTest::PlayRun run;
  std::unique_ptr<PlayDriver> driver;
};

TEST_F(SecondGamePlay, ANewGameOverAFightStartsAfresh) {
  Play("second_game_first.play");
  Play("second_game_fight.play");
  std::vector<std::string> lines = run.Lines("states.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(SecondGameField(lines[0], "map"), "\"base_d1\"") << lines[0];
  ASSERT_EQ(SecondGameField(lines[1], "threat"), "4") << "the wolf is roused: " << lines[1];
  ASSERT_EQ(SecondGameField(lines[1], "music"), "\"bmus_fight\"") << lines[1];

  Play("second_game_again.play");
  lines = run.Lines("states.jsonl");
  ASSERT_EQ(lines.size(), 4u);
  // The second game's welcome, as the first game's: the start entry's arrival ran again.
  EXPECT_EQ(SecondGameField(lines[2], "map"), "\"base_s0804\"") << lines[2];
  EXPECT_EQ(SecondGameField(lines[2], "x"), "30") << lines[2];
  EXPECT_EQ(SecondGameField(lines[2], "y"), "27") << lines[2];
  EXPECT_EQ(SecondGameField(lines[2], "mode"), "2") << "the welcome box: " << lines[2];
  ExpectFreshGameOneStepNorth(lines[3]);
}

TEST_F(SecondGamePlay, ANewGameAfterDeathStartsAfresh) {
  Play("second_game_after_death.play");
  const std::vector<std::string> lines = run.Lines("states.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(SecondGameField(lines[0], "code"), "9") << "the menu after the death screen: " << lines[0];
  EXPECT_EQ(SecondGameField(lines[0], "health"), "0") << lines[0];
  EXPECT_EQ(SecondGameField(lines[1], "mode"), "2") << "the welcome box: " << lines[1];
  ExpectFreshGameOneStepNorth(lines[2]);
}

TEST_F(SecondGamePlay, ALoadOverAFightPutsBackTheSavedGame) {
  Play("second_game_save.play");
  std::vector<std::string> lines = run.Lines("states.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  const std::string saved = lines[0];
  EXPECT_EQ(SecondGameField(saved, "map"), "\"base_s0804\"") << saved;
  EXPECT_EQ(SecondGameField(lines[1], "map"), "\"base_d1\"") << lines[1];
  // A fight in the den, as in the first test's run, then the load.
  Play("second_game_fight.play");
  Play("second_game_load.play");
  lines = run.Lines("states.jsonl");
  ASSERT_EQ(lines.size(), 4u);
  ASSERT_EQ(SecondGameField(lines[2], "threat"), "4") << lines[2];
  const std::string& loaded = lines[3];
  EXPECT_EQ(SecondGameField(loaded, "code"), "1") << loaded;
  for (const char* key : {"map", "x", "y", "facing", "minutes", "health", "gold"})
    EXPECT_EQ(SecondGameField(loaded, key), SecondGameField(saved, key)) << key << ": " << loaded;
  EXPECT_EQ(SecondGameField(loaded, "mode"), "1") << loaded;
  EXPECT_EQ(SecondGameField(loaded, "threat"), "0") << loaded;
  EXPECT_NE(SecondGameField(loaded, "music"), "\"bmus_fight\"") << loaded;
  SStateGame& s = exploration();
  EXPECT_TRUE(s.events.empty());
  EXPECT_TRUE(s.activeMonsterList.empty());
  EXPECT_FALSE(s.townsfolk.empty());
}

// A save whose header's day differs from its clock (one changed byte), loaded from the load screen over a
// running game, is refused. The screen shows its failure, the running game goes on where it was, the
// error log names the save and what is wrong, and the file stays as it was.
TEST_F(SecondGamePlay, ADamagedSaveIsRefusedOverARunningGame) {
  Play("second_game_save.play");
  const std::string file = driver->SavedGamesFolder() + "/Orvane/Save1.save";
  std::string bytes = OrvaneTest::ReadWholeFile(file);
  const size_t at = bytes.find("Jour: 1,");
  ASSERT_NE(at, std::string::npos);
  bytes[at + 6] = '2';
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  Play("second_game_load.play");
  const std::vector<std::string> lines = run.Lines("states.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(SecondGameField(lines[2], "code"), "8") << "still on the load screen: " << lines[2];
  EXPECT_EQ(SecondGameField(lines[2], "map"), "\"base_d1\"") << lines[2];
  EXPECT_EQ(game().stateLoadSave->pendingPrompt, SStateLoadSave::kPromptLoadFailed);
  EXPECT_EQ(game().saveManager.lastRefusal, SSaveManager::LoadRefusal::kDamaged);
  EXPECT_EQ(OrvaneTest::ReadWholeFile(file), bytes);
  const std::string log = OrvaneTest::ReadWholeFile(driver->SavedGamesFolder() + "/Orvane/logs/errorlog.txt");
  EXPECT_NE(
      log.find("The save \"" + file +
               "\" was not loaded: its record 3004 is damaged: its clock is not the header's day and time."),
      std::string::npos)
      << log;
  // Back to the game: it runs on as it was.
  Play("second_game_back.play");
  const std::vector<std::string> after = run.Lines("states.jsonl");
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(SecondGameField(after[3], "code"), "1") << after[3];
  EXPECT_EQ(SecondGameField(after[3], "map"), "\"base_d1\"") << after[3];
}

// A save whose map the sample world lacks (one changed byte of its map name), loaded from the load screen
// over a running game: the party stands on the start map that the world's start-location code names, the
// village square, and the error log says so.
TEST_F(SecondGamePlay, ASaveWhoseMapIsMissingContinuesOnTheStartMap) {
  Play("second_game_save.play");
  const std::string file = driver->SavedGamesFolder() + "/Orvane/Save1.save";
  std::string bytes = OrvaneTest::ReadWholeFile(file);
  const size_t at = bytes.find("base_s0804");
  ASSERT_NE(at, std::string::npos);
  bytes[at + 9] = '9';
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  Play("second_game_load.play");
  const std::vector<std::string> lines = run.Lines("states.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(SecondGameField(lines[2], "code"), "1") << "exploring: " << lines[2];
  EXPECT_EQ(SecondGameField(lines[2], "map"), "\"base_s0804\"") << lines[2];
  EXPECT_EQ(exploration().GetMapX(), 11) << lines[2];
  EXPECT_EQ(exploration().GetMapY(), 17) << lines[2];
  EXPECT_EQ(game().saveManager.lastRefusal, SSaveManager::LoadRefusal::kNone);
  const std::string log = OrvaneTest::ReadWholeFile(driver->SavedGamesFolder() + "/Orvane/logs/errorlog.txt");
  EXPECT_NE(log.find("The save \"" + file +
                     "\" was loaded, but the map \"base_s0809\" of the world \"base\" is in no loaded world: "
                     "the party stands on the start map \"base_s0804\" at (11, 17)."),
            std::string::npos)
      << log;
}

}  // namespace
