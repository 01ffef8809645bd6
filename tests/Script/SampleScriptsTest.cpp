/*
 * Runs the sample worlds' script sources in a stand-alone interpreter and compares the calls they
 * make, as text and in order, with the calls expected. A source is read from disk, assembled and
 * run; the recorder answers the program's questions from `results` and collects its calls in
 * `calls`. Results stay set until they are overwritten, while a test that runs several programs
 * clears the calls between them. One test looks at the assembled form alone, and the last one
 * holds the programs of the built package against the same sources.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Core/PdbFile.h"
#include "Core/SArchive.h"
#include "Script/SScripts.h"
#include "Script/ScriptFixture.h"
#include "common/ScriptDisassembler.h"
#include "common/TempDir.h"
#include "support/WorldFixtures.h"

namespace OrvaneTest {
namespace {

const std::string kScripts = std::string(ORVANE_SOURCE_DIR) + "/sampledata/worlds/base/scripts";
const char* const kRaces[] = {"rasvim", "etherim", "seiry", "derth", "nogur"};

// The name comes without its extension, which is added here. The intro page's test passes another
// world's folder.
std::string Source(const std::string& name, const std::string& folder = kScripts) {
  return OrvaneTools::ReadWholeFile(folder + "/" + name + ".ors");
}

class SampleScriptsTest : public ScriptFixture {};

TEST_F(SampleScriptsTest, TheBaseWorldHasItsPrograms) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kScripts))
    names.push_back(entry.path().stem().string());
  // directory_iterator yields entries in no fixed order, so the expected list has to stay in
  // alphabetical order. A program added here also changes the count of 23, and perhaps the index
  // of base_welcome, in the package test below.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(
      names,
      (std::vector<std::string>{
          "base_d1_lever",         "base_d1_plaque",       "base_d1_supplies",      "base_d1_trap",
          "base_s0804_shaft",      "base_s0804_stocks",    "base_s0804_well",       "base_s0805_stone",
          "base_s0805_talestone",  "base_s0904_hourglass", "base_startgamederth",   "base_startgameetherim",
          "base_startgamenogur",   "base_startgamerasvim", "base_startgameseiry",   "base_vault_books",
          "base_vault_picks",      "base_welcome",         "base_wharf_captain",    "base_wharf_craftkit",
          "base_wharf_enchantkit", "base_wharf_travelkit", "base_yewyard_scarecrow"}));
}

TEST_F(SampleScriptsTest, EveryProgramDisassemblesToTheSameTokensAtAnyOffset) {
  for (const auto& entry : std::filesystem::directory_iterator(kScripts)) {
    const std::string source = OrvaneTools::ReadWholeFile(entry.path().string());
    std::vector<std::vector<std::pair<uint8_t, int32_t>>> listings;
    std::vector<std::vector<std::string>> names;
    // Offsets 0 to 3 cover each remainder of a division by four, so padding that aligns values to
    // two or four bytes takes each of its forms.
    for (uint32_t offset = 0; offset < 4; ++offset) {
      const std::vector<uint8_t> block = OrvaneTools::ScriptAssembler::Assemble(source, offset);
      const auto listing = OrvaneTools::ScriptDisassembler::Read(block.data(), block.size(), offset);
      EXPECT_TRUE(listing.damage.empty()) << entry.path() << " at " << offset << ": " << listing.damage;
      std::vector<std::pair<uint8_t, int32_t>> tokens;
      // Just the code and the operand go into the comparison; a token's place in the block would
      // shift with the padding.
      for (const auto& token : listing.tokens) tokens.emplace_back(token.code, token.operand);
      // Leaves the test here if the listing is empty, since back() on an empty vector is
      // undefined.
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
  // The program stores what gettime() returns, so 4321 has to come back as the second argument of
  // setglobal() in the last call.
  recorder.results["gettime"] = SScriptValue(4321);
  for (const char* race : kRaces) {
    recorder.calls.clear();
    const std::string name = std::string("base_startgame") + race;
    EXPECT_TRUE(Run(Source(name))) << name;
    EXPECT_EQ(run.lastOutcome, 0) << name;
    const std::vector<std::string> calls = Calls();
    ASSERT_EQ(calls.size(), 4u) << name;
    // rfind() with position 0 can match at the very start alone, so a result of 0 means the text
    // begins this way. The rest of the welcome is left open.
    EXPECT_EQ(calls[0].rfind("(this).message(\"Welcome", 0), 0u) << calls[0];
    EXPECT_EQ(calls[1], "player.addquest(\"base_quest_welcome\", \"\", \"\")");
    // A recorded call is written with three arguments; those the program didn't give appear as
    // empty texts.
    EXPECT_EQ(calls[2], "(this).gettime(\"\", \"\", \"\")");
    EXPECT_EQ(calls[3], "(this).setglobal(\"base_started\", 4321, \"\")");
  }
}

TEST_F(SampleScriptsTest, TheWelcomeAsksThenActsOnTheAnswer) {
  const std::string source = Source("base_welcome");
  // With 0 the program reads answer() once, then greets and asks. With 1 or 2 it reads answer() a
  // second time and gets the same value, so the call is listed twice; 1 then moves the player to
  // 10, 10 and 2 does nothing more.
  struct Case {
    int answer;
    std::vector<std::string> calls;
  } cases[] = {
      {0,
       {"(this).answer(\"\", \"\", \"\")",
        "(this).message(\"Welcome to Orvane, %PCName% of the %PCRace%!\", \"\", \"\")",
        "(this).questionyesno(\"Shall the sign show you the way to the well?\", \"\", \"\")"}},
      {1,
       {"(this).answer(\"\", \"\", \"\")", "(this).answer(\"\", \"\", \"\")",
        "player.movepos(10, 10, \"\")"}},
      {2, {"(this).answer(\"\", \"\", \"\")", "(this).answer(\"\", \"\", \"\")"}},
  };
  for (const Case& c : cases) {
    recorder.calls.clear();
    recorder.results["answer"] = SScriptValue(c.answer);
    EXPECT_TRUE(Run(source)) << c.answer;
    EXPECT_EQ(run.lastOutcome, 0);
    EXPECT_EQ(Calls(), c.calls) << c.answer;
  }
}

// The stocks ask first; only a yes costs crime and sends the player to the village prison.
TEST_F(SampleScriptsTest, TheStocksAskThenSendToThePrison) {
  const std::string source = Source("base_s0804_stocks");
  const std::string use = "(this).evtuse(\"\", \"\", \"\")";
  const std::string answer = "(this).answer(\"\", \"\", \"\")";
  // The order is part of the check: after a yes the message comes first, then the crime, then the
  // jail.
  struct Case {
    int answer;
    std::vector<std::string> calls;
  } cases[] = {
      {0,
       {use, answer,
        "(this).questionyesno(\"The stocks of Orvane. Confess your misdeeds to the village guard?\", \"\", "
        "\"\")"}},
      {1,
       {use, answer, answer, "(this).message(\"The guard takes you at your word.\", \"\", \"\")",
        "player.addcrime(10, \"\", \"\")", "player.movetojail(\"base_s0804\", \"\", \"\")"}},
      {2, {use, answer, answer}},
  };
  // Set once for the three cases, as clearing the calls leaves the results alone.
  recorder.results["evtuse"] = SScriptValue(1);
  for (const Case& c : cases) {
    recorder.calls.clear();
    recorder.results["answer"] = SScriptValue(c.answer);
    EXPECT_TRUE(Run(source)) << c.answer;
    EXPECT_EQ(run.lastOutcome, 0);
    EXPECT_EQ(Calls(), c.calls) << c.answer;
  }
}

// The cellar's sack hands out bread and a waterskin while its global is clear, and marks it.
TEST_F(SampleScriptsTest, TheSuppliesSackGivesFoodAndWaterOnce) {
  const std::string source = Source("base_d1_supplies");
  const std::string use = "(this).evtuse(\"\", \"\", \"\")";
  const std::string taken = "(this).getglobal(\"base_d1_suppliestaken\", \"\", \"\")";
  struct Case {
    int taken;
    std::vector<std::string> calls;
  } cases[] = {
      {0,
       {use, taken, "player.receiveitem(\"base_bread\", 1, \"\")",
        "player.receiveitem(\"base_water\", 1, \"\")", "(this).setglobal(\"base_d1_suppliestaken\", 1, \"\")",
        "(this).message(\"You take a loaf of bread and a waterskin from the sack.\", \"\", \"\")"}},
      {1, {use, taken, "(this).message(\"The sack is empty.\", \"\", \"\")"}},
  };
  recorder.results["evtuse"] = SScriptValue(1);
  for (const Case& c : cases) {
    recorder.calls.clear();
    // Each case sets the value of getglobal() by hand, so the run with 1 stands for a second visit
    // and doesn't depend on the setglobal() of the run before.
    recorder.results["getglobal"] = SScriptValue(c.taken);
    EXPECT_TRUE(Run(source)) << c.taken;
    EXPECT_EQ(run.lastOutcome, 0);
    EXPECT_EQ(Calls(), c.calls) << c.taken;
  }
}

TEST_F(SampleScriptsTest, TheDungeonProgramsActOnTheirEvent) {
  // The first entry of each list has to be the call that asks for the event, because the loop
  // below cuts the list after it when the event hasn't fired.
  struct Case {
    const char* program;
    const char* event;
    std::vector<std::string> calls;
  } cases[] = {
      {"base_d1_lever",
       "evtuse",
       {"(this).evtuse(\"\", \"\", \"\")", "base_d1_lever.setoff(\"\", \"\", \"\")",
        "base_d1_door.open(\"\", \"\", \"\")"}},
      {"base_s0805_talestone",
       "evtuse",
       {"(this).evtuse(\"\", \"\", \"\")", "(this).playscene(\"bres_credits\", \"\", \"\")"}},
      {"base_d1_trap",
       "evtstepon",
       {"(this).evtstepon(\"\", \"\", \"\")",
        "(this).message(\"A spike springs from the plate!\", \"\", \"\")", "player.addhp(-5, \"\", \"\")"}},
      {"base_d1_plaque",
       "evtstepon",
       {"(this).evtstepon(\"\", \"\", \"\")",
        "(this).message(\"The plaque reads: Here the village kept its watch-wolf. Do not feed it.\", \"\", "
        "\"\")"}},
  };
  for (const Case& c : cases) {
    for (int fired : {0, 1}) {
      recorder.calls.clear();
      recorder.results[c.event] = SScriptValue(fired);
      EXPECT_TRUE(Run(Source(c.program))) << c.program;
      EXPECT_EQ(run.lastOutcome, 0);
      // For base_d1_lever, fired 1 expects all three calls and fired 0 just evtuse(). The cut at
      // begin() + 1 needs a list with at least one entry.
      const std::vector<std::string> expected =
          fired ? c.calls : std::vector<std::string>(c.calls.begin(), c.calls.begin() + 1);
      EXPECT_EQ(Calls(), expected) << c.program << " fired " << fired;
    }
  }
}

// The program lives in the bres world but sets a global with the base prefix, and it asks nothing
// first: the single call is the whole run.
TEST_F(SampleScriptsTest, TheIntroPageMarksTheIntroAsSeen) {
  const std::string folder = std::string(ORVANE_SOURCE_DIR) + "/sampledata/worlds/bres/scripts";
  EXPECT_TRUE(Run(Source("bres_introseen", folder)));
  EXPECT_EQ(run.lastOutcome, 0);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"(this).setglobal(\"base_introseen\", 1, \"\")"}));
}

TEST_F(SampleScriptsTest, TheBuiltBasePackageHoldsThem) {
  // The package comes from the build folder, not the source tree, so the sample data must be built
  // before this test can pass.
  const std::string image =
      OrvaneTools::ReadWholeFile(std::string(ORVANE_BINARY_DIR) + "/sampledata-out/pdbs/OrvaneBase.pdb");
  ASSERT_FALSE(image.empty()) << "the sample data is built with the tree";
  OpenedWorld world(Bytes(image.begin(), image.end()), "OrvaneBase");
  std::unique_ptr<PdbRecord> header = world.file().ReadRecord(3999);
  // Byte 7 goes to Load() below as the version. The size is asserted first because the byte would
  // lie past the end of a shorter record.
  ASSERT_TRUE(header != nullptr && header->size > 7);
  const int version = header->data[7];

  // The chunk's header record is the one followed by a program record.
  const auto& table = world.file().GetRecordTable();
  // Zero doubles as "not found": it keeps the loop going, and the assertion after the loop fails
  // on it.
  uint32_t cursor = 0;
  // The bound is written as i + 1 < size() because size() - 1 would wrap round on an empty table.
  for (size_t i = 0; i + 1 < table.size() && cursor == 0; ++i) {
    std::unique_ptr<PdbRecord> first = world.file().ReadRecord(table[i].id);
    std::unique_ptr<PdbRecord> second = world.file().ReadRecord(table[i + 1].id);
    // The sizes are tested before data[0] is read, so an empty record is passed over.
    if (first->size > 0 && first->data[0] == SScripts::kChunkTag && second->size > 0 &&
        second->data[0] == SScriptProgram::kRecordTag)
      cursor = table[i].id;
  }
  ASSERT_NE(cursor, 0u);
  SScripts scripts;
  // The packaged programs run on the fixture's interpreter and manager, so their calls land in the
  // same recorder as those of the sources.
  scripts.engineRun = &run;
  scripts.engineManager = &manager;
  SArchive archive(nullptr);
  scripts.Load(world.file(), cursor, archive, version);
  // An assertion, because the next line indexes the list. Index 17 counts from zero: base_welcome
  // is the eighteenth name in the sorted list of the first test.
  ASSERT_EQ(scripts.programs.Size(), 23);
  EXPECT_STREQ(scripts.programs[17]->GetName(), "base_welcome");

  // Both runs of a program need the same answers, or their calls could part ways. Use and step on
  // are answered with 1 so that programs waiting for them go past that question.
  recorder.results["gettime"] = SScriptValue(1);
  recorder.results["answer"] = SScriptValue(0);
  recorder.results["evtuse"] = SScriptValue(1);
  recorder.results["evtstepon"] = SScriptValue(1);
  for (const char* event : {"evthit", "evtspell", "evtdie"}) recorder.results[event] = SScriptValue(0);
  recorder.results["getglobal"] = SScriptValue(0);
  for (const SScriptProgram* program : scripts.programs) {
    recorder.calls.clear();
    EXPECT_EQ(scripts.Run(program->GetName()), 1) << program->GetName();
    EXPECT_EQ(Run(Source(program->GetName())), true);
    // The packaged run fills the first half of the list and the source run the second, so with six
    // calls 0 is compared with 3, 1 with 4 and 2 with 5. The list is therefore cleared before the
    // pair of runs and not between them.
    const size_t half = recorder.calls.size() / 2;
    for (size_t i = 0; i < half; ++i)
      EXPECT_EQ(OrvaneTools::ScriptRecorder::Format(recorder.calls[i]),
                OrvaneTools::ScriptRecorder::Format(recorder.calls[half + i]))
          << program->GetName() << ": the packaged program calls what its source calls";
  }
}

}  // namespace
}  // namespace OrvaneTest
