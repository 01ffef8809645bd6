#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "Controls/SState.h"
#include "Game/SGame.h"
#include "PlayScripts.h"
#include "States/SStateMain.h"
#include "common/PlayDriver.h"
#include "common/PlayScript.h"
#include "support/SampleGame.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using OrvaneTools::PlayDriver;
using OrvaneTools::PlayScript;

// A value as config.ini holds it; "" when missing.
std::string IniValue(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return "";
}

// From the main menu to the options: a key rebound onto another binding's key, a refused Esc, two
// volumes and an option cleared; config.ini keeps them once the screen is closed.
TEST(OptionsPlay, RebindsSetsVolumesAndClearsAnOption) {
  ASSERT_TRUE(fs::exists(OrvaneTest::SampleDataFolder() + "/pdbs/OrvaneData.pdb"))
      << "build the sample-data target first";
  PlayScript script;
  std::string error;
  const std::string name = OrvaneTest::PlayScriptsFolder() + "/options.play";
  ASSERT_TRUE(script.Parse(OrvaneTest::ReadWholeFile(name), name, &error)) << error;
  const auto started = OrvaneTest::StartSampleGame();
  OrvaneTools::PlayDriver& driver = *started;
  ASSERT_TRUE(driver.Run(script, &error)) << error;
  SGame& game = *driver.game();
  EXPECT_EQ(game.currentState, static_cast<SState*>(game.stateMain.get())) << "back on the menu";
  const std::string ini = OrvaneTest::ReadWholeFile(driver.SavedGamesFolder() + "/Orvane/config.ini");
  EXPECT_EQ(IniValue(ini, "keyForward"), "83");
  EXPECT_EQ(IniValue(ini, "keyBack"), "87");
  EXPECT_EQ(IniValue(ini, "keyHit"), "160");
  EXPECT_EQ(IniValue(ini, "soundVolume"), "3");
  EXPECT_EQ(IniValue(ini, "musicVolume"), "5");
  EXPECT_EQ(IniValue(ini, "autosaveIsEnabled"), "false");
}

}  // namespace
