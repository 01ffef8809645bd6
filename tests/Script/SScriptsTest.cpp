#include "Script/SScripts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Core/PdbFile.h"
#include "Core/SArchive.h"
#include "Script/ScriptFixture.h"
#include "common/ScriptChunkWriter.h"
#include "support/FatalHook.h"
#include "support/WorldFixtures.h"

namespace OrvaneTest {
namespace {

// An empty program: the end code, then a names table of no names.
const Bytes kEmpty = {0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00};

class SScriptsTest : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    scripts.engineRun = &run;
    scripts.engineManager = &manager;
  }

  // A database named `name` whose records from 4000 on are the given ones.
  PdbFile& Database(const std::string& name, const std::vector<Bytes>& records) {
    worlds.push_back(std::make_unique<OpenedWorld>(DatabaseImage(records), name));
    return worlds.back()->file();
  }

  uint32_t Load(PdbFile& database, int version) {
    uint32_t cursor = 4000;
    SArchive archive(nullptr);
    scripts.Load(database, cursor, archive, version);
    return cursor;
  }

  SScripts scripts;
  std::vector<std::unique_ptr<OpenedWorld>> worlds;
};

TEST_F(SScriptsTest, HandLaidChunkReads) {
  // Version 52: a kind byte after the name, then the length at the next even offset.
  const Bytes header = {39, 0, 2, 0};           // tag, padding, two programs
  Bytes first = {40, 'a', 'b', 0, 7, 0, 7, 0};  // tag, "ab", kind 7, padding, length 7 at offset 6
  first.insert(first.end(), kEmpty.begin(), kEmpty.end());
  Bytes second = {40, 'c', 0, 9, 7, 0};  // tag, "c", kind 9, length 7 at offset 4: no padding
  second.insert(second.end(), kEmpty.begin(), kEmpty.end());
  EXPECT_EQ(Load(Database("w52", {header, first, second}), 52), 4003u);
  ASSERT_EQ(scripts.programs.Size(), 2);
  ASSERT_EQ(scripts.keptRecords.Size(), 2);
  const SScriptProgram& a = *scripts.programs[0];
  EXPECT_STREQ(a.GetName(), "ab");
  EXPECT_EQ(a.kind, 7);
  EXPECT_EQ(a.length, 7);
  EXPECT_EQ(a.recordOffset, 8u);
  EXPECT_EQ(a.code, scripts.keptRecords[0]->data.get() + 8);
  EXPECT_EQ(a.record, scripts.keptRecords[0]);
  const SScriptProgram& c = *scripts.programs[1];
  EXPECT_STREQ(c.GetName(), "c");
  EXPECT_EQ(c.kind, 9);
  EXPECT_EQ(c.recordOffset, 6u);
  EXPECT_EQ(scripts.Run("c"), 1);

  // Version 51: no kind byte; the length follows the name, after padding to an even offset.
  scripts.Clear();
  EXPECT_TRUE(scripts.programs.Empty());
  EXPECT_TRUE(scripts.keptRecords.Empty());
  Bytes odd = {40, 'a', 'b', 'c', 0, 0, 7, 0};  // the name ends at 5: padding, length at 6
  odd.insert(odd.end(), kEmpty.begin(), kEmpty.end());
  Bytes even = {40, 'a', 'b', 0, 7, 0};  // the name ends at 4: length at 4
  even.insert(even.end(), kEmpty.begin(), kEmpty.end());
  Load(Database("w51", {header, odd, even}), 51);
  ASSERT_EQ(scripts.programs.Size(), 2);
  EXPECT_EQ(scripts.programs[0]->kind, 5);
  EXPECT_EQ(scripts.programs[0]->recordOffset, 8u);
  EXPECT_STREQ(scripts.programs[1]->GetName(), "ab");
  EXPECT_EQ(scripts.programs[1]->recordOffset, 6u);
  EXPECT_EQ(scripts.Run("abc"), 1);
}

TEST_F(SScriptsTest, WrittenProgramsRunWhereverTheyLie) {
  for (int version : {51, 52}) {
    scripts.Clear();
    run.Reset();
    // Names of odd and even lengths put the programs at every offset mod 4.
    const std::vector<OrvaneTools::ScriptChunkWriter::Program> programs = {
        {"p", "x = 300; t = \"a\";"},
        {"pq", "x = 70000;"},
        {"pqr", "x = -129;", 3},
        {"pqrs", "x = x + 1;"},
    };
    Load(Database("world" + std::to_string(version),
                  OrvaneTools::ScriptChunkWriter::Records(programs, version)),
         version);
    ASSERT_EQ(scripts.programs.Size(), 4);
    EXPECT_EQ(scripts.programs[2]->kind, version >= 52 ? 3 : 5);
    std::vector<uint32_t> offsets;
    for (const SScriptProgram* program : scripts.programs) offsets.push_back(program->recordOffset % 4);
    // The length sits at an even offset, so programs start at 0 or 2 mod 4.
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    EXPECT_EQ(offsets, (std::vector<uint32_t>{0, 2}));

    EXPECT_EQ(scripts.Run("p"), 1);
    EXPECT_EQ(Var("x").GetInt(), 300);
    EXPECT_EQ(Var("t").GetText(), "a");
    EXPECT_EQ(scripts.Run("pq"), 1);
    EXPECT_EQ(Var("x").GetInt(), 70000);
    EXPECT_EQ(scripts.Run("pqr"), 1);
    EXPECT_EQ(Var("x").GetInt(), -129);
    EXPECT_EQ(scripts.Run("pqrs"), 1);
    EXPECT_EQ(Var("x").GetInt(), -128);
  }
}

TEST_F(SScriptsTest, RunFindsTheFirstProgramOfAName) {
  const Bytes emptyRecord = OrvaneTools::ScriptChunkWriter::ProgramRecord("nothing", 52, {});
  std::vector<Bytes> first =
      OrvaneTools::ScriptChunkWriter::Records({{"dup", "x = 1;"}, {"fail", "else;"}}, 52);
  first[0] = OrvaneTools::ScriptChunkWriter::HeaderRecord(3);
  first.push_back(emptyRecord);
  Load(Database("first", first), 52);
  Load(Database("second", OrvaneTools::ScriptChunkWriter::Records({{"dup", "x = 2;"}}, 52)), 52);
  ASSERT_EQ(scripts.programs.Size(), 4);

  EXPECT_EQ(scripts.Run("dup"), 1);
  EXPECT_EQ(Var("x").GetInt(), 1) << "the program loaded first runs";
  EXPECT_EQ(scripts.Run("fail"), 0);
  EXPECT_EQ(run.errorCode, 10);

  // A program without code and an unknown name leave the interpreter alone.
  EXPECT_EQ(scripts.programs[2]->code, nullptr);
  const uint8_t* loaded = run.program;
  EXPECT_EQ(scripts.Run("nothing"), 0);
  EXPECT_EQ(scripts.Run("Dup"), -1) << "names are case-sensitive";
  EXPECT_EQ(scripts.Run(nullptr), -1);
  EXPECT_EQ(run.program, loaded);
  EXPECT_EQ(run.errorCode, 10);
}

TEST_F(SScriptsTest, BrokenChunksAreFatalAndNameTheWorld) {
  const Bytes program = OrvaneTools::ScriptChunkWriter::Records({{"a", "x = 1;"}}, 52)[1];
  EXPECT_FATAL_AT(Load(Database("tag", {{38, 0, 0, 0}}), 52), "Core/SArchive", 140);
  EXPECT_FATAL_AT(Load(Database("element", {{39, 0, 1, 0}, {41, 'a', 0}}), 52), "Core/SArchive", 140);

  // A length that runs past the record.
  Bytes cut = program;
  ASSERT_EQ(cut[4], program.size() - 6);  // tag, "a", kind, then the length at 4
  cut[4] = 0xFF;
  EXPECT_FATAL_DETAIL(Load(Database("cut", {{39, 0, 1, 0}, cut}), 52), FatalHead("Core/SArchive", 152),
                      "Damaged record \"cut record 4001\": 255 bytes at offset 6 run past its end at 31");
  EXPECT_FATAL_DETAIL(Load(Database("short", {{39, 0, 2, 0}, program}), 52), FatalHead("Core/PdbFile", 217),
                      "Missing record \"short record 4002\"");

  // A program that does not hold together is reported when it runs, with its name and its world.
  Bytes bad = OrvaneTools::ScriptChunkWriter::ProgramRecord(
      "bad", 52, OrvaneTools::ScriptAssembler::Assemble(".raw\nvar 3 end", 0));
  scripts.Clear();
  Load(Database("broken", {{39, 0, 1, 0}, bad}), 52);
  EXPECT_FATAL_DETAIL(scripts.Run("bad"), FatalHead("Script/SEngineRun", 836),
                      "Damaged script \"bad\" (broken record 4001): name 3 is not in its 0 names");
}

}  // namespace
}  // namespace OrvaneTest
