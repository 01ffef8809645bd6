#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/SampleGameTest.h"
#include "support/TempDir.h"

namespace OrvaneTest {

// Games saved by the game's own writer on the sample worlds, continued after the worlds changed (a
// later version installed in the user's documents) or the game ended with a dialog open. The user
// folder is kept across starts.
class EarlierSaveTest : public SampleGameTest {
 protected:
  void SetUp() override;

  // Plays script lines into the running game.
  void Play(const std::string& text);
  // A new game from the main menu with the creation's defaults, its greetings read.
  SStateGame& NewGame();
  // The inventory opened on the floor, the carried item of the type dropped there, the inventory closed.
  void DropOnTheFloor(const char* typeName);

  std::string UserFile(const std::string& name);
  std::vector<uint8_t> ReadUserFile(const std::string& name);
  std::string LogFile();
  std::vector<std::string> LogLines();

  // Continues as the main menu does, the log emptied first; the game runs the loaded save. `chosen`
  // is the file the menu chose.
  bool Continue();
  // The line a load of `chosen` writes for what it dropped or changed.
  std::string Loaded(const std::string& rest);

  // The loaded game saved, that save loaded without a line and saved once more: the same records and
  // holdings, nothing impossible; the exploration state then takes the game, as after the menu's load.
  void ExpectSavedAgainUnchanged();

  TempDir user{"orvane-earlier-"};
  std::string chosen;
};

}  // namespace OrvaneTest
