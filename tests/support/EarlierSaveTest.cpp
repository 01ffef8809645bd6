/*
 * Runs a game from script text and inventory commands, then loads and compares its saves. Continue
 * stores the file the save manager picked in `chosen`, and Loaded builds its expected line from
 * that name, so Continue has to run before Loaded. The log is deleted right before a load, so the
 * lines read afterwards belong to that load and what follows it.
 */
#include "support/EarlierSaveTest.h"

#include <filesystem>
#include <fstream>

#include "Core/SFileStore.h"
#include "Game/SGame.h"
#include "Game/SSaveManager.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "States/SStateGame.h"
#include "States/SStateInventory.h"
#include "common/PlayScript.h"
#include "support/SaveContents.h"

namespace OrvaneTest {

void EarlierSaveTest::SetUp() {
  SampleGameTest::SetUp();
  startOptions.user = user.path();
}

// A failed ASSERT leaves only this function, so a caller such as NewGame goes on after a script
// that did not parse or run.
void EarlierSaveTest::Play(const std::string& text) {
  OrvaneTools::PlayScript script;
  std::string error;
  ASSERT_TRUE(script.Parse(text, "inline", &error)) << error;
  ASSERT_TRUE(driver->Run(script, &error)) << error;
}

SStateGame& EarlierSaveTest::NewGame() {
  Play("newgame\nwait 30\n");
  SStateGame& s = *game().stateGame;
  // The limit of 20 rounds ends the loop even if the message box never closes; the check below
  // then reports the dialog still open.
  for (int i = 0; i < 20 && s.activeDialog == &s.messageBox; ++i) Play("key Return\nwait 10\n");
  EXPECT_EQ(s.activeDialog, nullptr);
  return s;
}

void EarlierSaveTest::DropOnTheFloor(const char* typeName) {
  SGame& g = game();
  // The exploration runs, as the menu hands a new game to it.
  g.currentState = g.stateGame.get();
  g.SwitchState(g.stateGame->OpenInventory());
  SStateInventory& inventory = *g.stateInventory;
  ASSERT_EQ(g.currentState, static_cast<SState*>(&inventory));
  inventory.OnCommand(SStateInventory::kCommandItemsTab);
  inventory.OnCommand(SStateInventory::kCommandOwnItems);
  int32_t index = -1;
  // The loop runs on after a match, so the last one wins: with the type at 2 and 5, entry 5 is
  // dropped. Without a match the index stays -1 and the test fails.
  for (int32_t i = 0; i < inventory.itemGrid.Count(); ++i)
    if (std::string(inventory.itemGrid.entries[size_t(i)]->type->name.name) == typeName) index = i;
  ASSERT_GE(index, 0) << typeName;
  inventory.itemGrid.SetSelection(index);
  inventory.OnCommand(SStateInventory::kCommandDrop);
  g.SwitchState(inventory.OnCommand(SStateInventory::kCommandClose));
  ASSERT_EQ(g.currentState, static_cast<SState*>(g.stateGame.get()));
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
  // A missing log cannot be opened and gives an empty list, which counts as no lines written.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool EarlierSaveTest::Continue() {
  std::filesystem::remove(LogFile());
  SGame& g = game();
  chosen = g.saveManager.ChooseContinueSave();
  // On a failed load the state is not switched, but `chosen` and the log remain for the test to
  // examine.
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
  // Taken before the load replaces the game's contents, as the value to compare with.
  const std::vector<std::string> held = SaveHoldings(g);
  std::filesystem::remove(LogFile());
  ASSERT_TRUE(g.saveManager.LoadSave("again.save"));
  EXPECT_EQ(LogLines(), std::vector<std::string>{}) << "the load of the game saved again";
  EXPECT_EQ(SaveHoldings(g), held);
  EXPECT_TRUE(ImpossibleSaveValues(g).empty());
  ASSERT_TRUE(g.saveManager.WriteSave("twice.save"));
  const SaveRecords again = SaveRecordsOf(ReadUserFile("again.save"));
  const SaveRecords twice = SaveRecordsOf(ReadUserFile("twice.save"));
  // This finds records missing or changed in the second save; the size check after it finds extra
  // ones.
  for (const auto& [id, record] : again)
    EXPECT_TRUE(twice.count(id) != 0 && twice.at(id) == record) << "record " << id << " saved again differs";
  EXPECT_EQ(again.size(), twice.size());
  g.SwitchState(SGame::kStateGame);
  driver->RunFramesUnseen(3);
}

}  // namespace OrvaneTest
