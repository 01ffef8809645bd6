#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Script/ScriptFixture.h"
#include "common/ScriptDisassembler.h"
#include "common/TempDir.h"

namespace OrvaneTest {
namespace {

const std::string kScripts = std::string(ORVANE_SOURCE_DIR) + "/sampledata/worlds/base/scripts";
const char* const kRaces[] = {"rasvim", "etherim", "seiry", "derth", "nogur"};

std::string Source(const std::string& name) {
  return OrvaneTools::ReadWholeFile(kScripts + "/" + name + ".ors");
}

class SampleScriptsTest : public ScriptFixture {};

TEST_F(SampleScriptsTest, TheBaseWorldHasItsPrograms) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kScripts))
    names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"base_startgamederth", "base_startgameetherim", "base_startgamenogur",
                                      "base_startgamerasvim", "base_startgameseiry", "base_welcome"}));
}

TEST_F(SampleScriptsTest, EveryProgramDisassemblesToTheSameTokensAtAnyOffset) {
  for (const auto& entry : std::filesystem::directory_iterator(kScripts)) {
    const std::string source = OrvaneTools::ReadWholeFile(entry.path().string());
    std::vector<std::vector<std::pair<uint8_t, int32_t>>> listings;
    std::vector<std::vector<std::string>> names;
    for (uint32_t offset = 0; offset < 4; ++offset) {
      const std::vector<uint8_t> block = OrvaneTools::ScriptAssembler::Assemble(source, offset);
      const auto listing = OrvaneTools::ScriptDisassembler::Read(block.data(), block.size(), offset);
      EXPECT_TRUE(listing.damage.empty()) << entry.path() << " at " << offset << ": " << listing.damage;
      std::vector<std::pair<uint8_t, int32_t>> tokens;
      for (const auto& token : listing.tokens) tokens.emplace_back(token.code, token.operand);
      ASSERT_FALSE(tokens.empty());
      EXPECT_EQ(tokens.back().first, 0) << "the end code closes the listing";
      listings.push_back(tokens);
      names.push_back(listing.names);
    }
    for (size_t i = 1; i < listings.size(); ++i) {
      EXPECT_EQ(listings[i], listings[0]) << entry.path() << ": only the padding may differ";
      EXPECT_EQ(names[i], names[0]) << entry.path();
    }
  }
}

TEST_F(SampleScriptsTest, RaceStartProgramsWelcomeGiveTheQuestAndNoteTheTime) {
  recorder.results["gettime"] = SScriptValue(4321);
  for (const char* race : kRaces) {
    recorder.calls.clear();
    const std::string name = std::string("base_startgame") + race;
    EXPECT_TRUE(Run(Source(name))) << name;
    EXPECT_EQ(run.lastOutcome, 0) << name;
    const std::vector<std::string> calls = Calls();
    ASSERT_EQ(calls.size(), 4u) << name;
    EXPECT_EQ(calls[0].rfind("(this).message(\"Welcome", 0), 0u) << calls[0];
    EXPECT_EQ(calls[1], "player.addquest(\"base_quest_welcome\", \"\", \"\")");
    EXPECT_EQ(calls[2], "(this).gettime(\"\", \"\", \"\")");
    EXPECT_EQ(calls[3], "(this).setglobal(\"base_started\", 4321, \"\")");
  }
}

TEST_F(SampleScriptsTest, TheWelcomeAsksThenActsOnTheAnswer) {
  const std::string source = Source("base_welcome");
  struct Case {
    int answer;
    std::vector<std::string> calls;
  } cases[] = {
      {0,
       {"(this).answer(\"\", \"\", \"\")",
        "(this).questionyesno(\"Good day, traveller! Shall I tell you where the inn is?\", \"\", \"\")"}},
      {1,
       {"(this).answer(\"\", \"\", \"\")", "(this).answer(\"\", \"\", \"\")",
        "(this).message(\"The inn stands east of the well. Tell the keeper that old Maren sent you.\", \"\", "
        "\"\")"}},
      {2,
       {"(this).answer(\"\", \"\", \"\")", "(this).answer(\"\", \"\", \"\")",
        "(this).message(\"As you wish. Safe roads to you!\", \"\", \"\")"}},
  };
  for (const Case& c : cases) {
    recorder.calls.clear();
    recorder.results["answer"] = SScriptValue(c.answer);
    EXPECT_TRUE(Run(source)) << c.answer;
    EXPECT_EQ(run.lastOutcome, 0);
    EXPECT_EQ(Calls(), c.calls) << c.answer;
  }
}

}  // namespace
}  // namespace OrvaneTest
