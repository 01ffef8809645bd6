#include "support/EarlierSaveTest.h"

#include <filesystem>
#include <fstream>

#include "Core/SFileStore.h"
#include "Game/SGame.h"
#include "Game/SSaveManager.h"
#include "States/SStateGame.h"
#include "common/PlayScript.h"
#include "support/SaveContents.h"

namespace OrvaneTest {

void EarlierSaveTest::SetUp() {
  SampleGameTest::SetUp();
  startOptions.user = user.path();
}

void EarlierSaveTest::Play(const std::string& text) {
  OrvaneTools::PlayScript script;
  std::string error;
  ASSERT_TRUE(script.Parse(text, "inline", &error)) << error;
  ASSERT_TRUE(driver->Run(script, &error)) << error;
}

SStateGame& EarlierSaveTest::NewGame() {
  Play("newgame\nwait 30\n");
  SStateGame& s = *game().stateGame;
  for (int i = 0; i < 20 && s.activeDialog == &s.messageBox; ++i) Play("key Return\nwait 10\n");
  EXPECT_EQ(s.activeDialog, nullptr);
  return s;
}

std::string EarlierSaveTest::UserFile(const std::string& name) {
  return game().fileStore->GetPath(name);
}

std::vector<uint8_t> EarlierSaveTest::ReadUserFile(const std::string& name) {
  const std::string bytes = ReadWholeFile(UserFile(name));
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::string EarlierSaveTest::LogFile() {
  return driver->SavedGamesFolder() + "/Orvane/logs/errorlog.txt";
}

std::vector<std::string> EarlierSaveTest::LogLines() {
  std::ifstream in(LogFile());
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool EarlierSaveTest::Continue() {
  std::filesystem::remove(LogFile());
  SGame& g = game();
  chosen = g.saveManager.ChooseContinueSave();
  if (!g.saveManager.LoadSave(chosen)) return false;
  g.SwitchState(SGame::kStateGame);
  driver->RunFramesUnseen(3);
  return true;
}

std::string EarlierSaveTest::Loaded(const std::string& rest) {
  return "The save \"" + UserFile(chosen) + "\" was loaded" + rest + ".";
}

void EarlierSaveTest::ExpectSavedAgainUnchanged() {
  SGame& g = game();
  ASSERT_TRUE(g.saveManager.WriteSave("again.save"));
  const std::vector<std::string> held = SaveHoldings(g);
  std::filesystem::remove(LogFile());
  ASSERT_TRUE(g.saveManager.LoadSave("again.save"));
  EXPECT_EQ(LogLines(), std::vector<std::string>{}) << "the load of the game saved again";
  EXPECT_EQ(SaveHoldings(g), held);
  EXPECT_TRUE(ImpossibleSaveValues(g).empty());
  ASSERT_TRUE(g.saveManager.WriteSave("twice.save"));
  EXPECT_TRUE(SaveRecordsOf(ReadUserFile("again.save")) == SaveRecordsOf(ReadUserFile("twice.save")));
  g.SwitchState(SGame::kStateGame);
  driver->RunFramesUnseen(3);
}

}  // namespace OrvaneTest
