/*
 * Checks how PlayScript turns text into steps, without starting a game. Parse reads a whole text
 * line by line and adds a step for each command, or stops at the first bad line with a message
 * naming the source and line. ParseLine takes a single command and is used here to try the key
 * names that the help text quotes.
 */
#include "common/PlayScript.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using OrvaneTools::PlayScript;
using Kind = PlayScript::Step::Kind;

TEST(PlayScriptTest, ReadsEveryCommandInOrder) {
  PlayScript script;
  std::string error;
  ASSERT_TRUE(
      script.Parse("# the menu\n"
                   "\n"
                   "wait 3\r\n"
                   "  key   Left Ctrl  \n"
                   "keydown Return\n"
                   "keyup return\n"
                   "char  Hello, wörld\n"
                   "move -5 7\n"
                   "click 10 20\n"
                   "rclick 1 2\n"
                   "doubleclick 3 4\n"
                   "press 5 6\n"
                   "release 7 8\n"
                   "wheel 9 10 -2\n"
                   "shot out dir/menu.png\n",
                   "menu.txt", &error))
      << error;
  // Fatal on a mismatch, because the checks below index steps up to 12.
  ASSERT_EQ(script.steps.size(), 13u);
  const Kind kinds[] = {Kind::kWait,    Kind::kKey,   Kind::kKeyDown,    Kind::kKeyUp,       Kind::kChar,
                        Kind::kMove,    Kind::kClick, Kind::kRightClick, Kind::kDoubleClick, Kind::kPress,
                        Kind::kRelease, Kind::kWheel, Kind::kShot};
  for (size_t i = 0; i < script.steps.size(); ++i) EXPECT_EQ(script.steps[i].kind, kinds[i]) << i;
  EXPECT_EQ(script.steps[0].count, 3);
  EXPECT_EQ(script.steps[0].where, "menu.txt line 3");
  EXPECT_EQ(script.steps[1].text, "Left Ctrl");
  EXPECT_EQ(script.steps[4].text, "Hello, wörld");
  EXPECT_EQ(script.steps[5].x, -5);
  EXPECT_EQ(script.steps[5].y, 7);
  // The count field serves two commands: frames for a wait and signed notches for a wheel.
  EXPECT_EQ(script.steps[11].count, -2);
  EXPECT_EQ(script.steps[12].text, "out dir/menu.png");
}

TEST(PlayScriptTest, ABadLineIsRefusedNamingIt) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"jump 3", "s line 2: unknown command \"jump\""},
      {"wait", "s line 2: wait takes a number of frames from 1 to 1000000"},
      {"wait 0", "s line 2: wait takes a number of frames from 1 to 1000000"},
      {"wait 3x", "s line 2: wait takes a number of frames from 1 to 1000000"},
      {"wait 1000001", "s line 2: wait takes a number of frames from 1 to 1000000"},
      {"wait 99999999999", "s line 2: wait takes a number of frames from 1 to 1000000"},
      {"key", "s line 2: key takes a key name"},
      {"keydown Hyper Space", "s line 2: unknown key \"Hyper Space\""},
      {"char", "s line 2: char takes the text to type"},
      {"click 10", "s line 2: click takes a position X Y in whole numbers"},
      {"move 1.5 2", "s line 2: move takes a position X Y in whole numbers"},
      {"press 1 2 3", "s line 2: press takes a position X Y in whole numbers"},
      {"wheel 1 2", "s line 2: wheel takes X Y and a number of notches in whole numbers"},
      {"shot", "s line 2: shot takes a file name"},
  };
  for (const auto& c : cases) {
    PlayScript script;
    std::string error;
    EXPECT_FALSE(script.Parse(std::string("wait 1\n") + c.line + "\nwait 1\n", "s", &error)) << c.line;
    EXPECT_EQ(error, c.message);
    EXPECT_EQ(script.steps.size(), 1u) << "nothing after the bad line is read";
  }
}

TEST(PlayScriptTest, EveryKeyNameTheHelpGivesIsTaken) {
  // The quoted names from the key commands' lines of the help, as a user copies them.
  const std::string help = PlayScript::Help();
  // Only the part of the help between these two entries is searched, so quoted words elsewhere are
  // not taken for key names.
  const size_t from = help.find("  key NAME"), to = help.find("  char TEXT");
  ASSERT_TRUE(from != std::string::npos && to != std::string::npos && from < to);
  const std::string keys = help.substr(from, to - from);
  int names = 0;
  for (size_t open = keys.find('"'); open != std::string::npos; open = keys.find('"', open + 1)) {
    const size_t close = keys.find('"', open + 1);
    ASSERT_NE(close, std::string::npos) << keys;
    const std::string name = keys.substr(open + 1, close - open - 1);
    PlayScript script;
    std::string error;
    EXPECT_TRUE(script.ParseLine("key " + name, "help", &error)) << error;
    // Moves on to the closing quote so that the loop's next search finds an opening one. In "A" or
    // "B", the quotes at 0 and 2 give A, and the search from 3 finds the quote at 7 that opens B.
    open = close;
    ++names;
  }
  // Keeps the test from passing when the loop finds few names or none.
  EXPECT_GE(names, 6) << keys;
}

}  // namespace
