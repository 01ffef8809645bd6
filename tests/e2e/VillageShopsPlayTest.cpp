#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "Game/SGame.h"
#include "States/SStateGame.h"
#include "common/PlayDriver.h"
#include "common/PlayScript.h"
#include "support/SampleGameTest.h"
#include "support/TempDir.h"

namespace OrvaneTest {
namespace {

const std::string kScripts = std::string(ORVANE_SOURCE_DIR) + "/tests/e2e/play";

struct StateLine {
  int32_t code = -1;
  uint32_t gold = 0;
  uint32_t minutes = 0;
};

// The lines that the script's "state" steps wrote, in order.
std::vector<StateLine> ReadStates(const std::string& file) {
  std::vector<StateLine> lines;
  const std::string text = ReadWholeFile(file);
  static const std::regex kLine(R"re("code": (-?\d+).*"minutes": (\d+).*"gold": (\d+))re");
  for (std::sregex_iterator it(text.begin(), text.end(), kLine), end; it != end; ++it)
    lines.push_back({std::stoi((*it)[1]), uint32_t(std::stoul((*it)[3])), uint32_t(std::stoul((*it)[2]))});
  return lines;
}

// A play file of the village's shops, played from the road before a door at noon; "@OUT@" in it
// names the test's folder.
class VillageShopsPlayTest : public SampleGameTest {
 protected:
  std::vector<StateLine> Play(const char* file, int32_t doorX) {
    SStateGame& s = StartExploring();
    // The door hands the keeper over from the state on screen.
    game().currentState = &s;
    s.gameMinutes = s.gameMinutes - s.gameMinutes % (24 * 60) + 12 * 60;
    GoTo("base_s0904", doorX, 10, 0);
    Frame(10);
    std::string text = ReadWholeFile(kScripts + "/" + file);
    for (size_t at; (at = text.find("@OUT@")) != std::string::npos;) text.replace(at, 5, out.path());
    OrvaneTools::PlayScript script;
    std::string error;
    EXPECT_TRUE(script.Parse(text, file, &error)) << error;
    EXPECT_TRUE(driver->Run(script, &error)) << error;
    return ReadStates(std::string(out.path()) + "/states.jsonl");
  }
  TempDir out;
};

// Into the smithy, trade, buy the first item of the stock by a double click and leave; in again,
// sell it back from the sell tab and leave: the buying price is taken, the smaller selling price paid.
TEST_F(VillageShopsPlayTest, BuyAtTheSmithyAndSellItBack) {
  const std::vector<StateLine> states = Play("shop.play", 15);
  ASSERT_EQ(states.size(), 5u);
  const int32_t exploring = 1, shop = 5;
  EXPECT_EQ(states[0].code, exploring);
  EXPECT_EQ(states[1].code, shop);
  EXPECT_LT(states[2].gold, states[1].gold) << "bought";
  EXPECT_EQ(states[3].code, exploring) << "out through the door";
  EXPECT_GT(states[4].gold, states[3].gold) << "sold";
  EXPECT_LT(states[4].gold - states[3].gold, states[1].gold - states[2].gold) << "sold for less than bought";
  EXPECT_EQ(states[4].code, exploring);
}

// At the inn: cards for 10 with the warrior deck, three turns, abandoned; the stake is lost and an
// hour has passed.
TEST_F(VillageShopsPlayTest, CardsAtTheInnForTenGold) {
  const std::vector<StateLine> states = Play("cards.play", 5);
  ASSERT_EQ(states.size(), 3u);
  const int32_t exploring = 1, cards = 12;
  EXPECT_EQ(states[0].code, exploring);
  EXPECT_EQ(states[1].code, cards);
  EXPECT_EQ(states[2].code, exploring);
  EXPECT_EQ(states[2].gold, states[0].gold - 10);
  EXPECT_EQ(states[2].minutes, states[0].minutes + 60);
  EXPECT_EQ(game().cardDeckChoice, 0);
}

}  // namespace
}  // namespace OrvaneTest
