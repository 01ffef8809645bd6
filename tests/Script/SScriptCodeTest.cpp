#include "Script/SScriptCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Script/ScriptFixture.h"
#include "common/ScriptBlockWriter.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

using Code = SScriptCode;

// "x = 300; y = 70000;" on line 1, laid out for a program that starts 2 bytes into its record.
const std::vector<uint8_t> kAtRecordOffset2 = {
    0x00, 0x00,              // 0: not read
    0x20, 0x00,              // 2: names table at 32
    13,                      // 4 (record 6): line marker
    0x00,                    // 5 (record 7): padding to an even record offset
    0x00, 0x00,              // 6: not read
    0x01, 0x00,              // 8: line 1
    8,                       // 10 (record 12): variable
    0x00,                    // 11 (record 13): padding
    0x00, 0x00,              // 12: name 0
    81,                      // 14: =
    31,                      // 15 (record 17): 16-bit literal; its operand is already even
    0x2C, 0x01,              // 16: 300
    3,                       // 18: ;
    8,                       // 19 (record 21): variable; its operand is already even
    0x01, 0x00,              // 20: name 1
    81,                      // 22: =
    32,                      // 23 (record 25): 32-bit literal
    0x00, 0x00,              // 24 (record 26): padding to a record offset divisible by 4
    0x70, 0x11, 0x01, 0x00,  // 26 (record 28): 70000
    3,                       // 30: ;
    0,                       // 31: end
    0x02, 0x00,              // 32: two names
    'x',  0,    'y',  0,     // 34
};

class SScriptCodeTest : public ScriptFixture {};

TEST_F(SScriptCodeTest, HandLaidProgramReadsAndTheAssemblerWritesIt) {
  EXPECT_EQ(OrvaneTools::ScriptAssembler::Assemble("x = 300; y = 70000;", 2), kAtRecordOffset2);
  EXPECT_TRUE(RunBlock(kAtRecordOffset2, 2));
  EXPECT_EQ(Var("x").GetInt(), 300);
  EXPECT_EQ(Var("y").GetInt(), 70000);

  // Padding may hold anything.
  std::vector<uint8_t> noisy = kAtRecordOffset2;
  for (size_t at : {5, 6, 7, 11, 24, 25}) noisy[at] = 0xEE;
  EXPECT_TRUE(RunBlock(noisy, 2));
  EXPECT_EQ(Var("y").GetInt(), 70000);
}

TEST_F(SScriptCodeTest, OperandsAlignByTheirRecordOffset) {
  // A 16-bit literal whose code byte lies at an even record offset has one padding byte; at an odd
  // one it has none.
  OrvaneTools::ScriptBlockWriter even(0);
  even.Int16(-2);
  std::vector<uint8_t> evenBlock = even.Finish();
  EXPECT_EQ(std::vector<uint8_t>(evenBlock.begin() + 4, evenBlock.begin() + 8),
            (std::vector<uint8_t>{31, 0, 0xFE, 0xFF}));
  OrvaneTools::ScriptBlockWriter odd(1);
  odd.Int16(-2);
  std::vector<uint8_t> oddBlock = odd.Finish();
  EXPECT_EQ(std::vector<uint8_t>(oddBlock.begin() + 4, oddBlock.begin() + 7),
            (std::vector<uint8_t>{31, 0xFE, 0xFF}));

  for (uint32_t offset = 0; offset < 8; ++offset) {
    EXPECT_TRUE(Run("a = 300; b = -70000; c = -5; d = \"t\";", offset)) << offset;
    EXPECT_EQ(Var("a").GetInt(), 300) << offset;
    EXPECT_EQ(Var("b").GetInt(), -70000) << offset;
    EXPECT_EQ(Var("c").GetInt(), -5) << offset;
    EXPECT_EQ(Var("d").GetText(), "t") << offset;
  }
}

TEST_F(SScriptCodeTest, ClassesAndKeywords) {
  const std::pair<int, int> classes[] = {{0, 0},   {1, 1},  {3, 3},   {4, 4},   {9, 9},   {14, 14},
                                         {29, 29}, {30, 4}, {33, 4},  {39, 4},  {40, 40}, {49, 49},
                                         {50, 7},  {59, 7}, {60, 14}, {69, 14}, {70, 2},  {94, 2},
                                         {95, 1},  {99, 1}, {100, 9}, {255, 9}};
  for (const auto& [code, expected] : classes) EXPECT_EQ(run.classTable[code], expected) << code;
  ASSERT_EQ(run.keywordTable.size(), 27u);
  EXPECT_STREQ(run.keywordTable[0].text, "if");
  EXPECT_EQ(run.keywordTable[3].code, 70);
  EXPECT_STREQ(run.keywordTable[26].text, ">");
  EXPECT_EQ(run.keywordTable[26].code, 78);
  ASSERT_EQ(run.errorTable.size(), 26u);
  EXPECT_STREQ(run.errorTable[24].message, "Invalid number of arguments.");

  // Codes 4 and 34 to 39 are literals of value 0.
  EXPECT_TRUE(
      Run(".raw\nvar 0 code 81 code 36 code 3 var 1 code 81 code 4 code 3 end\nname \"a\" name \"b\""));
  EXPECT_EQ(Var("a").GetInt(), 0);
  EXPECT_FALSE(Var("a").IsText());
  EXPECT_EQ(Var("b").GetInt(), 0);
}

TEST_F(SScriptCodeTest, LineMarkersFillersAndManyNames) {
  // A line marker followed by fillers gives the token after them its line.
  EXPECT_FALSE(Run(".raw\nline 7 code 12 code 12 code 12 int8 5 code 3 end"));
  EXPECT_EQ(run.errorCode, 4);
  EXPECT_EQ(run.errorLine, 7);

  // The name count is unsigned: name 299 of 300 is there.
  OrvaneTools::ScriptBlockWriter writer(0);
  for (int i = 0; i < 300; ++i) writer.AddName("n" + std::to_string(i));
  writer.NameToken(Code::kVariable, 299);
  writer.Code(Code::kAssign);
  writer.Int8(1);
  writer.Code(Code::kStatementEnd);
  writer.Code(Code::kEnd);
  EXPECT_TRUE(RunBlock(writer.Finish()));
  EXPECT_EQ(Var("n299").GetInt(), 1);
  EXPECT_STREQ(run.GetName(299), "n299");
  EXPECT_FATAL_DETAIL(run.GetName(300), FatalHead("Script/SEngineRun", 836),
                      "Damaged script \"test\": name 300 is not in its 300 names");

  EXPECT_TRUE(Run(""));
  EXPECT_FALSE(run.HasMoreTokens());
  blocks.push_back(OrvaneTools::ScriptAssembler::Assemble(".raw\nline 2 end", 0));
  run.Load(blocks.back().data(), uint32_t(blocks.back().size()), 0, "\"test\"");
  EXPECT_TRUE(run.HasMoreTokens()) << "a line marker counts as a token here";
  EXPECT_EQ(run.NextToken(), nullptr) << "but no token follows it";
}

TEST_F(SScriptCodeTest, MalformedProgramsAreFatalAndNameTheProgram) {
  struct Case {
    std::vector<uint8_t> block;
    int line;
    std::string detail;
  };
  auto raw = [](const char* items) {
    return OrvaneTools::ScriptAssembler::Assemble(std::string(".raw\n") + items, 0);
  };
  const Case cases[] = {
      {{0, 0, 4}, 804, "shorter than its header"},
      {{0, 0, 9, 0, 0, 0, 0, 0}, 812, "its names table lies outside it"},
      {{0, 0, 2, 0, 0, 0}, 812, "its names table lies outside it"},
      {{0, 0, 5, 0, 0, 1, 0, 'a'}, 818, "a name runs past its end"},
      {raw("code 3 code 3"), 830, "it has no end code"},
      {{0, 0, 6, 0, 31, 0, 0, 0}, 826, "a token runs into its names table"},
      {raw("code 9 code 60 code 61 code 3 end"), 842, "a function token without a function"},
      {raw("var 5 code 3 end name \"a\""), 836, "name 5 is not in its 1 names"},
      {raw("text -1 code 3 end name \"a\""), 836, "name -1 is not in its 1 names"},
      // Past the end code nothing is read.
      {raw("end code 9 var 7"), 0, ""},
  };
  for (const Case& c : cases) {
    if (c.line == 0) {
      EXPECT_TRUE(RunBlock(c.block));
      continue;
    }
    EXPECT_FATAL_DETAIL(RunBlock(c.block), FatalHead("Script/SEngineRun", c.line),
                        "Damaged script \"test\": " + c.detail);
  }
}

}  // namespace
}  // namespace OrvaneTest
