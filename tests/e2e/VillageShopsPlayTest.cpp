#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "Core/Random.h"
#include "Game/SGame.h"
#include "PlayScripts.h"
#include "States/SStateDialogInterior.h"
#include "States/SStateGame.h"
#include "common/PlayDriver.h"
#include "common/PlayScript.h"
#include "common/PngReader.h"
#include "support/Golden.h"
#include "support/SampleGame.h"
#include "support/SampleGameTest.h"
#include "support/TempDir.h"

namespace OrvaneTest {
namespace {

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

// A field of what `orvane-data save` shows of a save file ("player.gold" ...); empty when missing.
std::string SaveField(const std::string& save, const std::string& field) {
  const std::string command = std::string(ORVANE_BINARY_DIR) + "/bin/orvane-data save '" + save + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  std::string text;
  char buffer[4096];
  for (size_t got; (got = fread(buffer, 1, sizeof(buffer), pipe)) > 0;) text.append(buffer, got);
  pclose(pipe);
  const std::string key = "\n" + field + ": ";
  text.insert(0, "\n");
  const size_t at = text.find(key);
  if (at == std::string::npos) return "";
  const size_t start = at + key.size();
  return text.substr(start, text.find('\n', start) - start);
}

// A play file of the village's shops, played from the road before a door at noon; "@OUT@" in it
// names the test's folder. A nonzero seed reseeds the game's draws at the door, so that what the run
// draws inside does not shift with the rest of the world.
class VillageShopsPlayTest : public SampleGameTest {
 protected:
  std::vector<StateLine> Play(const char* file, int32_t doorX, uint32_t seed = 0) {
    SStateGame& s = StartExploring();
    // The door hands the keeper over from the state on screen.
    game().currentState = &s;
    s.gameMinutes = s.gameMinutes - s.gameMinutes % (24 * 60) + 12 * 60;
    GoTo("base_s0904", doorX, 10, 0);
    Frame(10);
    if (seed != 0) game().random->SeedWith(seed);
    std::string text = ReadWholeFile(OrvaneTest::PlayScriptsFolder() + "/" + file);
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

// Talk with the smith and back out of his door; west along the road to the inn, a room for the night
// and out: the talk costs nothing, the night its price and eight hours.
TEST_F(VillageShopsPlayTest, TalkAtTheSmithyThenANightAtTheInn) {
  const std::vector<StateLine> states = Play("interior.play", 15);
  ASSERT_EQ(states.size(), 5u);
  const int32_t exploring = 1, talk = 2, interior = 3;
  EXPECT_EQ(states[0].code, exploring);
  EXPECT_EQ(states[1].code, talk);
  EXPECT_EQ(states[2].code, exploring);
  EXPECT_EQ(states[2].gold, states[0].gold);
  EXPECT_EQ(states[3].code, interior) << "at the inn";
  EXPECT_EQ(states[4].code, exploring);
  EXPECT_LT(states[4].gold, states[3].gold) << "the room is paid";
  EXPECT_GE(states[4].minutes, states[3].minutes + 8 * 60);
  EXPECT_LT(states[4].minutes, states[3].minutes + 9 * 60);
  EXPECT_EQ(game().stateDialogInterior->GetRoomPrice(), int32_t(states[3].gold - states[4].gold));
}

// At the inn: cards for 10 with the warrior deck, three turns, abandoned; the stake is lost and an
// hour has passed, in the game and in the saves before and after.
TEST_F(VillageShopsPlayTest, CardsAtTheInnForTenGold) {
  const std::vector<StateLine> states = Play("cards.play", 5, 7);
  ASSERT_EQ(states.size(), 3u);
  const int32_t exploring = 1, cards = 12;
  EXPECT_EQ(states[0].code, exploring);
  EXPECT_EQ(states[1].code, cards);
  EXPECT_EQ(states[2].code, exploring);
  EXPECT_EQ(states[2].gold, states[0].gold - 10);
  EXPECT_EQ(states[2].minutes, states[0].minutes + 60);
  EXPECT_EQ(game().cardDeckChoice, 0);

  const std::string before = std::string(out.path()) + "/slot1.save";
  const std::string after = std::string(out.path()) + "/slot2.save";
  EXPECT_EQ(SaveField(before, "player.gold"), std::to_string(states[0].gold));
  EXPECT_EQ(SaveField(after, "player.gold"), std::to_string(states[0].gold - 10));
  EXPECT_EQ(SaveField(after, "exploration.gameMinutes"), std::to_string(states[0].minutes + 60));

  const OrvaneTools::RgbaImage match = OrvaneTools::PngReader::Read(std::string(out.path()) + "/match.png");
  EXPECT_TRUE(MatchesGoldenFrame(match, "cards_play_inn_1920x1080"));
}

}  // namespace
}  // namespace OrvaneTest
