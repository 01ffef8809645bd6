#pragma once

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Controls/SItemGridCtrl.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "States/SStateGame.h"
#include "common/PlayDriver.h"
#include "common/PlayScript.h"
#include "support/TempDir.h"

namespace OrvaneTest {

// A play run of tests/e2e/play whose state lines and frames go into the test's own folder.
struct PlayRun {
  TempDir folder{"orvane-play-"};
  std::string error;

  // Plays the script on the sample data; false with `error` set at the first step that fails.
  bool Run(OrvaneTools::PlayDriver& driver, const std::string& script) {
    OrvaneTools::PlayScript parsed;
    const std::string name = std::string(ORVANE_SOURCE_DIR) + "/tests/e2e/play/" + script;
    if (!parsed.Parse(ReadWholeFile(name), name, &error)) return false;
    using Kind = OrvaneTools::PlayScript::Step::Kind;
    for (auto& step : parsed.steps)
      if (step.kind == Kind::kState || step.kind == Kind::kShot || step.kind == Kind::kSave)
        step.text = folder / step.text;
    return driver.Run(parsed, &error);
  }
  // The lines a script's `state FILE` steps appended, in order.
  std::vector<std::string> Lines(const std::string& file) const {
    std::istringstream in(folder.ReadFile(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

// A new game with the start's boxes read away, then the player put on a map cell of the current world
// facing a way (0 north .. 3 east): where a run about one place of the sample world starts.
inline ::testing::AssertionResult StartAndPlace(OrvaneTools::PlayDriver& driver, const char* mapName,
                                                int32_t x, int32_t y, int32_t facingCode) {
  std::string error;
  OrvaneTools::PlayScript start;
  OrvaneTools::PlayScript read;
  if (!start.Parse("newgame\nwait 30\n", "start", &error) ||
      !read.Parse("key Space\nwait 10\n", "read", &error) || !driver.Run(start, &error))
    return ::testing::AssertionFailure() << error;
  SGame& game = *driver.game();
  SStateGame& s = *game.stateGame;
  for (int i = 0; i < 10 && s.activeDialog == &s.messageBox; ++i)
    if (!driver.Run(read, &error)) return ::testing::AssertionFailure() << error;
  if (s.activeDialog != nullptr) return ::testing::AssertionFailure() << "a box of the start stays open";
  SDungeonMap* map = game.currentWorld->FindMap(mapName);
  if (map == nullptr) return ::testing::AssertionFailure() << "no map " << mapName;
  if (s.map != map) s.MoveToMapPosition(game.currentWorld, map, x, y, facingCode, 0);
  s.MoveToPosition(x, y);
  s.facing = (facingCode & 3) * 90;
  s.viewRefreshRequest = true;
  return ::testing::AssertionSuccess();
}

// Plays script lines on a running game ("@STATES@" names the state file in `folder`); the state
// lines written so far.
inline std::vector<std::string> PlayLines(OrvaneTools::PlayDriver& driver, TempDir& folder, std::string text,
                                          const char* name) {
  for (size_t at; (at = text.find("@STATES@")) != std::string::npos;)
    text.replace(at, 8, folder / "states.jsonl");
  OrvaneTools::PlayScript script;
  std::string error;
  EXPECT_TRUE(script.Parse(text, name, &error)) << error;
  EXPECT_TRUE(driver.Run(script, &error)) << error;
  std::istringstream in(folder.ReadFile("states.jsonl"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The centre of an item grid's cell on the page shown (counted from the page's first cell), as a
// script line's coordinates.
inline std::string GridCellCentre(const SItemGridCtrl& grid, int32_t onPage) {
  const int32_t col = onPage % grid.columns;
  const int32_t row = onPage / grid.columns;
  return std::to_string(grid.originX + col * (grid.lineW + grid.innerW) + grid.innerW / 2) + " " +
         std::to_string(grid.originY + row * (grid.lineH + grid.innerH) + grid.innerH / 2);
}

// Two clicks on one spot two frames (60 ms) apart: a double click.
inline std::string DoubleClickAt(const std::string& at) {
  return "click " + at + "\nwait 2\nclick " + at + "\nwait 3\n";
}

// A whole-number field of a state line; -999999 when the line has none.
inline long StateField(const std::string& line, const std::string& key) {
  const std::string tag = "\"" + key + "\": ";
  const size_t at = line.find(tag);
  if (at == std::string::npos) return -999999;
  return std::strtol(line.c_str() + at + tag.size(), nullptr, 10);
}

}  // namespace OrvaneTest
