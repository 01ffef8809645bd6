#include "Script/SEngineRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Script/ScriptFixture.h"
#include "common/ScriptBlockWriter.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

using Code = SScriptCode;

class SEngineRunTest : public ScriptFixture {};

// A program run in an interpreter of its own, so that no case sees another's variables.
struct FreshRun {
  explicit FreshRun(const char* source) : block(OrvaneTools::ScriptAssembler::Assemble(source, 0)) {
    run.Init(nullptr);
    run.Load(block.data(), uint32_t(block.size()), 0, "\"case\"");
    ended = run.Run();
  }
  std::vector<uint8_t> block;
  SEngineRun run;
  bool ended = false;
};

TEST_F(SEngineRunTest, OperatorsBindAsTheStepsMakeThem) {
  struct Case {
    const char* source;
    int32_t x;
  } cases[] = {
      {"x = 2 + 3 * 4;", 14},
      {"x = 2 * 3 + 4;", 10},
      {"x = 10 - 2 - 3;", 5},
      {"x = 8 / 4 / 2;", 4},
      // Inside parentheses even + and - bind from the right.
      {"x = (2 * 3 - 1);", 4},
      {"x = (10 - 2 - 3);", 11},
      // a - b - c > 0 is a - (b - (c > 0)).
      {"a = 5; b = 5; c = 1; if (a - b - c > 0) x = 1; else x = 2;", 1},
      // a == 1 && b == 2 is a == (1 && (b == 2)).
      {"a = 0; b = 3; if (a == 1 && b == 2) x = 1; else x = 2;", 1},
      {"x = 5 \"7\";", 12},
      {"x = -5 * -2;", 10},
      {"x = 7; x += 3 * 2;", 13},
      {"x = 7; x++;", 8},
      {"x = 7; ++x;", 8},
      {"x = 7; x--; --x;", 5},
      {"x = !0;", 1},
      {"x = \"abc\"; if (x) y = 1; else y = 2; x = y;", 2},
      {"x = \"3\"; if (x) y = 1; else y = 2; x = y;", 1},
  };
  for (const Case& c : cases) {
    FreshRun fresh(c.source);
    EXPECT_TRUE(fresh.ended) << c.source << ": outcome " << fresh.run.lastOutcome;
    EXPECT_EQ(fresh.run.FindVariable("x")->value.GetInt(), c.x) << c.source;
    EXPECT_TRUE(fresh.run.stack.empty()) << c.source;
  }
}

TEST_F(SEngineRunTest, AdjacentTextLiteralsJoinAndReferencesReadAsNames) {
  EXPECT_TRUE(Run("t = \"ab\" \"c\\gd\"; n = @door1; m = @door1 + 1;"));
  EXPECT_EQ(Var("t").GetText(), "abc\td");
  EXPECT_EQ(Var("n").GetText(), "door1");
  EXPECT_EQ(Var("m").GetText(), "door11");
}

TEST_F(SEngineRunTest, CallsPassArgumentsAsOneExpression) {
  recorder.results["gettime"] = SScriptValue(1234);
  EXPECT_TRUE(
      Run("message(1 + 2, 3);\n"
          "setmapfog(1, 2, 3, 4);\n"
          "gettime();\n"
          "door1.open();\n"
          "PLAYER.addquest(\"q\");\n"
          "setglobal(\"g\", gettime());\n"));
  EXPECT_EQ(Calls(), (std::vector<std::string>{
                         "(this).message(1, 5, \"\")",
                         "(this).setmapfog(1, 2, 3)",
                         "(this).gettime(\"\", \"\", \"\")",
                         "door1.open(\"\", \"\", \"\")",
                         "PLAYER.addquest(\"q\", \"\", \"\")",
                         "(this).gettime(\"\", \"\", \"\")",
                         "(this).setglobal(\"g\", 1234, \"\")",
                     }));
  EXPECT_EQ(recorder.calls[0].id, 187);
}

TEST_F(SEngineRunTest, ControlFlow) {
  struct Case {
    const char* source;
    bool ended;
    int outcome;
    std::vector<std::string> set;  // variables that exist afterwards
    std::vector<std::string> unset;
  } cases[] = {
      {"", true, 0, {}, {}},
      {"a = 1; return; b = 2;", true, 20, {"a"}, {"b"}},
      {"a = 1; return (a + 1); b = 2;", true, 20, {"a"}, {"b"}},
      {"else;", false, 10, {}, {}},
      {"else a = 1;", false, 5, {}, {"a"}},
      {"if (1) { a = 1; } else { b = 2; } c = 3;", true, 0, {"a", "c"}, {"b"}},
      {"if (0) { a = 1; } else { b = 2; } c = 3;", true, 0, {"b", "c"}, {"a"}},
      {"if (0) a = 1; else b = 2; c = 3;", true, 0, {"b", "c"}, {"a"}},
      // A skipped if whose parts are blocks passes both and resumes after the second.
      {"if (0) if (1) { a = 1; } else { b = 2; } c = 3;", true, 0, {"c"}, {"a", "b"}},
      {"if (1) { a = 1; } else if (1) { b = 2; } else { d = 4; } c = 3;", true, 0, {"a", "c"}, {"b", "d"}},
      // An unclosed block ends quietly with the program.
      {"if (1) { a = 1;", true, 0, {"a"}, {}},
      {"a = 1; }", false, 9, {"a"}, {}},
      {"a = 1", false, 11, {}, {}},
      // A keyword before its statement end reads no condition: an if tests 0 and skips the empty
      // statement, and the program goes on.
      {"x = 1; if; y = 2;", true, 0, {"x", "y"}, {}},
      {"if; else b = 2; c = 3;", true, 0, {"b", "c"}, {}},
      // Keyword codes that no statement has are passed over.
      {".raw\ncode 99\ncode 3\nend", true, 0, {}, {}},
      {".raw\ncode 98\ncode 3\nend", true, 0, {}, {}},
      {".raw\ncode 1\ncode 3\nend", true, 0, {}, {}},
      {".raw\ncode 99\nend", false, 11, {}, {}},
  };
  for (const Case& c : cases) {
    FreshRun fresh(c.source);
    EXPECT_EQ(fresh.ended, c.ended) << c.source;
    EXPECT_EQ(fresh.run.lastOutcome, c.outcome) << c.source;
    std::vector<std::string> names;
    for (const auto& variable : fresh.run.variables) names.push_back(variable->name);
    for (const std::string& name : c.set)
      EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << c.source << ": " << name;
    for (const std::string& name : c.unset)
      EXPECT_EQ(std::find(names.begin(), names.end(), name), names.end()) << c.source << ": " << name;
  }
}

TEST_F(SEngineRunTest, RecordedAndUnrecordedOutcomes) {
  // A stray else records 10 with its line.
  EXPECT_FALSE(Run("a = 1;\n\nelse;"));
  EXPECT_EQ(run.errorCode, 10);
  EXPECT_EQ(run.errorText, "else without if");
  EXPECT_EQ(run.errorLine, 3);

  // A call without a value inside an expression ends with 19, which is not recorded.
  EXPECT_FALSE(Run("x = gettime() + 1; y = 2;"));
  EXPECT_EQ(run.lastOutcome, 19);
  EXPECT_EQ(run.errorCode, 10) << "the error state still shows the last recorded outcome";
  EXPECT_FALSE(HasVar("y"));

  // A function's own outcome ends the program unrecorded.
  recorder.outcomes["open"] = 12;
  EXPECT_FALSE(Run("a = 1; door1.open(); z = 1;"));
  EXPECT_EQ(run.lastOutcome, 12);
  EXPECT_EQ(run.errorCode, 0) << "the statement before recorded success";
  EXPECT_FALSE(HasVar("z"));
  EXPECT_STREQ(run.GetErrorText(12), "not an object");
  EXPECT_STREQ(run.GetErrorText(26), "Unknown error");
}

TEST_F(SEngineRunTest, ProgramsThatCannotGoOnEndWithAnError) {
  struct Case {
    const char* source;
    int outcome;
  } cases[] = {
      // Operands missing from the stack.
      {"x = y = 3;", 4},
      {"= 3;", 4},
      {"+ 3;", 19},
      {"5 = x;", 4},
      {"x = 5; 7;", 4},
      // Statements that begin with a token no statement takes.
      {"message(1));", 1},
      {"{ x = 1; }", 1},
      {"x, y;", 1},
      {". x;", 1},
      {"x = 1 )", 7},
      {"x = (1;", 6},
      {"gettime;", 5},
      {"door1.x;", 13},
      // A keyword takes a parenthesis or its statement end, nothing else.
      {"if x;", 5},
  };
  for (const Case& c : cases) {
    FreshRun fresh(c.source);
    EXPECT_FALSE(fresh.ended) << c.source;
    EXPECT_EQ(fresh.run.lastOutcome, c.outcome) << c.source;
    // Each of these is recorded, so its caller can read why the program stopped.
    if (c.outcome != 4 && c.outcome != 19) EXPECT_EQ(fresh.run.errorCode, c.outcome) << c.source;
  }
  EXPECT_FALSE(Run("x = y = 3;"));
  EXPECT_EQ(Var("y").GetInt(), 3) << "what ran before the error stays done";
  EXPECT_TRUE(Run("x = 1; if; y = 2;"));
  EXPECT_EQ(run.errorCode, 0);
  EXPECT_EQ(Var("y").GetInt(), 2) << "the statement after an if without a condition runs";

  // Raw codes: an operator without an operation, and a parenthesis nothing handles.
  OrvaneTools::ScriptBlockWriter noOperation(0);
  noOperation.NameToken(Code::kVariable, int16_t(noOperation.Name("x")));
  noOperation.Code(Code::kAssign);
  noOperation.Int8(1);
  noOperation.Code(94);
  noOperation.Int8(2);
  noOperation.Code(Code::kStatementEnd);
  noOperation.Code(Code::kEnd);
  EXPECT_FALSE(RunBlock(noOperation.Finish()));
  EXPECT_EQ(run.lastOutcome, 1);

  OrvaneTools::ScriptBlockWriter strange(0);
  strange.NameToken(Code::kVariable, int16_t(strange.Name("x")));
  strange.Code(Code::kAssign);
  strange.Code(62);
  strange.Code(Code::kStatementEnd);
  strange.Code(Code::kEnd);
  EXPECT_FALSE(RunBlock(strange.Finish()));
  EXPECT_EQ(run.lastOutcome, 1);
}

TEST_F(SEngineRunTest, DeepNestingEndsWithAnErrorInsteadOfExhaustingTheStack) {
  const std::string deep = "x = " + std::string(2000, '(') + "1" + std::string(2000, ')') + ";";
  EXPECT_FALSE(Run(deep));
  // Every token is valid: the interpreter refuses the depth, not the program's tokens.
  EXPECT_EQ(run.lastOutcome, 17);
  EXPECT_EQ(run.errorText, "not implemented");
  std::string ifs;
  for (int i = 0; i < 2000; ++i) ifs += "if (1) ";
  EXPECT_FALSE(Run(ifs + "x = 2;"));
  EXPECT_EQ(run.lastOutcome, 17);
  std::string blocks;
  for (int i = 0; i < 2000; ++i) blocks += "if (1) { ";
  EXPECT_FALSE(Run(blocks + "x = 2;" + std::string(2000, '}')));
  EXPECT_EQ(run.lastOutcome, 17);
  const std::string nested = "x = " + std::string(100, '(') + "7" + std::string(100, ')') + ";";
  EXPECT_TRUE(Run(nested));
  EXPECT_EQ(Var("x").GetInt(), 7);
}

TEST_F(SEngineRunTest, VariablesLiveAcrossPrograms) {
  EXPECT_TRUE(Run("y = x;"));
  EXPECT_TRUE(Var("y").IsText());
  EXPECT_EQ(Var("y").GetText(), "") << "a variable starts as the empty text";
  EXPECT_TRUE(Run("x = 5;"));
  EXPECT_TRUE(Run("z = x;"));
  EXPECT_EQ(Var("z").GetInt(), 5);
  ASSERT_EQ(run.variables.size(), 3u);
  EXPECT_EQ(run.variables[0]->name, "y");
  EXPECT_EQ(run.variables[1]->name, "x");

  run.Reset();
  EXPECT_TRUE(run.variables.empty());
  EXPECT_TRUE(run.Run()) << "nothing loaded runs as an empty program";
}

TEST_F(SEngineRunTest, LeftoversCountInTheirProgramOnly) {
  // Without leftovers + and - of an assignment bind left to right.
  EXPECT_TRUE(Run("x = 10 - 2 - 3;"));
  EXPECT_EQ(Var("x").GetInt(), 5);

  // A bare comparison and a call used as a statement leave their values, which change how the
  // later statements of the same program bind.
  recorder.results["gettime"] = SScriptValue(99);
  EXPECT_TRUE(Run("a == 1; x = 10 - 2 - 3;"));
  EXPECT_EQ(Var("x").GetInt(), 10);
  EXPECT_TRUE(Run("gettime(); x = 10 - 2 - 3;"));
  EXPECT_EQ(Var("x").GetInt(), 10);
  EXPECT_TRUE(run.stack.empty()) << "nothing outlives its program";

  // So the next program binds as if nothing had run before it.
  EXPECT_TRUE(Run("x = 10 - 2 - 3;"));
  EXPECT_EQ(Var("x").GetInt(), 5);
  EXPECT_FALSE(Run("a == 1; a == 2; x = y = 3;"));
  EXPECT_TRUE(run.stack.empty());
}

}  // namespace
}  // namespace OrvaneTest
