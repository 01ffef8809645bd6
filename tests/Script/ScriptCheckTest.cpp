#include "common/ScriptCheck.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Script/ScriptFixture.h"

namespace OrvaneTest {
namespace {

class ScriptCheckTest : public ScriptFixture {
 protected:
  std::optional<OrvaneTools::ScriptCheck::Fault> Check(const std::string& source) {
    return OrvaneTools::ScriptCheck::Check(OrvaneTools::ScriptAssembler::Assemble(source, 0), 0);
  }
  // The game's interpreter on the way that evtuse() and getglobal() answering these values take.
  int RunWith(const std::string& source, int evtuse, int global) {
    recorder.results["evtuse"] = SScriptValue(evtuse);
    recorder.results["getglobal"] = SScriptValue(global);
    Run(source);
    return run.lastOutcome;
  }
};

// Each program ends in the interpreter on one way of its conditions; the check finds it whichever way
// that is, with the interpreter's outcome and the line, and the interpreter on that way agrees.
TEST_F(ScriptCheckTest, AProgramTheInterpreterEndsOnAnyWayIsFoundAtItsLine) {
  struct Case {
    const char* source;
    int outcome;
    int line;
    int evtuse, global;  // a way on which the interpreter meets it
  } cases[] = {
      // A sack whose condition was left open: the call's arguments run into the block.
      {"// the sack\nif (evtuse( {\n  message(\"bread\");\n}\n", 19, 2, 1, 0},
      {"if (evtuse()) {\n  message(\"a\");\n} else {\n  message(\"b\";\n}\n", 6, 4, 0, 0},
      {"if (evtuse()) {\n  x = 1;\n  y = ;\n}\n", 4, 3, 1, 0},
      {"if (evtuse()) {\n  if (getglobal(\"a\") == 1) {\n    message(\"a\");\n  } else\n    return 5;\n}\n",
       5, 5, 1, 0},
      {"if (evtuse())\n  message(\"a\");\nelse\n  message(\"b\");\nelse\n  message(\"c\");\n", 5, 6, 1, 0},
      // A block left open ends quietly where it runs, but the way that passes over it meets the end.
      {"if (evtuse()) {\n  message(\"a\");\n", 11, 2, 0, 0},
      {"if (evtuse()) {\n  message(\"a\");\n}\n}\n", 9, 4, 1, 0},
      {"x = 1 )\n", 7, 1, 0, 0},
      {"if (evtuse()) door1.open;\n", 5, 1, 1, 0},
      {"if (evtuse()) door1.x;\n", 13, 1, 1, 0},
  };
  for (const Case& c : cases) {
    const auto fault = Check(c.source);
    ASSERT_TRUE(fault.has_value()) << c.source;
    EXPECT_EQ(fault->outcome, c.outcome) << c.source;
    EXPECT_EQ(fault->line, c.line) << c.source;
    EXPECT_EQ(RunWith(c.source, c.evtuse, c.global), c.outcome) << c.source;
  }
  EXPECT_EQ(Check("if (evtuse( {\n}")->Text(),
            "the game's interpreter ends the program here: outcome 19 \"rvalue required\"");
}

// Programs the interpreter runs to their end on every way pass, however their values fall.
TEST_F(ScriptCheckTest, AProgramThatEndsOnEveryWayPasses) {
  const char* const programs[] = {
      "",
      "a = 1; return; b = 2;",
      "a = 1; return (a + 1); b = 2;",
      "if (evtuse()) { a = 1; } else { b = 2; } c = 3;",
      "if (evtuse()) if (getglobal(\"a\")) { a = 1; } else { b = 2; } c = 3;",
      "if (evtuse()) { a = 1; } else if (getglobal(\"a\") == 2) { b = 2; } else { d = 4; } c = 3;",
      "if (evtuse()) a = 1; else b = 2; c = 3;",
      "if (evtuse()) return; message(\"after\");",
      "x = 1; if; y = 2;",
      "if; else b = 2; c = 3;",
      "x = 2 + 3 * 4; y = (10 - 2 - 3); z = 5 \"7\"; w = -5 * -2; x += 3 * 2; x++; --x;",
      "player.receiveitem(\"base_bread\", 1); setglobal(\"a\", getglobal(\"a\") + 1);",
      "if (getglobal(\"a\") == 0 && evtuse()) { message(\"a\" \"b\"); }",
  };
  for (const char* program : programs) {
    EXPECT_FALSE(Check(program).has_value()) << program << ": " << Check(program)->Text();
    for (int evtuse : {0, 1})
      for (int global : {0, 2}) {
        EXPECT_TRUE(RunWith(program, evtuse, global) == 0 || run.lastOutcome == 20)
            << program << " with " << evtuse << ", " << global << ": outcome " << run.lastOutcome;
      }
  }
}

// Each call with the object it names and the literals that stand alone as its arguments, texts and whole
// numbers as stored in one, two or four bytes, each at its line; a value made as the program runs is
// none, nor an argument from one that holds an operator on, which takes those after it into its right
// operand (the interpreter passes 1 and 5 for f(1 + 2, 3)).
TEST_F(ScriptCheckTest, ACallIsFoundWithItsObjectAndTheLiteralsItIsGiven) {
  struct Argument {
    std::optional<int32_t> number;
    const char* text = nullptr;
    int line = 1;
  };
  struct Case {
    const char* source;
    int function;
    const char* object;  // null: the call names none
    std::vector<Argument> arguments;
    int line;
  } cases[] = {
      {"message(\"a\");\nplayer.movepos(14, 12);\n", 165, "player", {{14, nullptr, 2}, {12, nullptr, 2}}, 2},
      {"PLAYER.movepos(-3, 300);\n", 165, "PLAYER", {{-3}, {300}}, 1},
      {"movepos(70000, x);\n", 165, nullptr, {{70000}, {}}, 1},
      {"player.movepos(getposx(), 2 + 1);\n", 165, "player", {{}, {}}, 1},
      {"player.movepos(1 + 2, 3);\n", 165, "player", {{}, {}}, 1},
      {"setglobal(\"a_seen\", 1);\n", 101, nullptr, {{std::nullopt, "a_seen"}, {1}}, 1},
      {"x = 1;\nif (getglobal(\"a_x\") == 1)\n  player.receiveitem(\"a_key\",\n 2);\n",
       139,
       "player",
       {{std::nullopt, "a_key", 3}, {2, nullptr, 4}},
       3},
      // The inner call's literal belongs to it; the outer call's argument is a value made in play.
      {"setglobal(getglobal(\"a_from\"), \"a_to\");\n", 101, nullptr, {{}, {std::nullopt, "a_to"}}, 1},
      {"setglobal(getglobal(\"a_from\"), \"a_to\");\n", 100, nullptr, {{std::nullopt, "a_from"}}, 1},
      {"setglobal(\"a_\" + x, 1);\n", 101, nullptr, {{}, {}}, 1},
      {"message(\"a\" \"b\");\n", 187, nullptr, {{}}, 1},
      {"setglobal();\n", 101, nullptr, {}, 1},
  };
  for (const Case& c : cases) {
    const std::vector<OrvaneTools::ScriptCheck::Call> calls =
        OrvaneTools::ScriptCheck::Calls(OrvaneTools::ScriptAssembler::Assemble(c.source, 0), 0);
    const OrvaneTools::ScriptCheck::Call* found = nullptr;
    for (const auto& call : calls)
      if (found == nullptr && call.function == c.function) found = &call;
    ASSERT_NE(found, nullptr) << c.source;
    EXPECT_EQ(found->object.has_value(), c.object != nullptr) << c.source;
    if (c.object != nullptr && found->object) EXPECT_EQ(*found->object, c.object) << c.source;
    EXPECT_EQ(found->line, c.line) << c.source;
    ASSERT_EQ(found->arguments.size(), c.arguments.size()) << c.source;
    for (size_t i = 0; i < c.arguments.size(); ++i) {
      const OrvaneTools::ScriptCheck::Call::Argument& argument = found->arguments[i];
      const Argument& expected = c.arguments[i];
      EXPECT_EQ(argument.isNumber, expected.number.has_value()) << c.source << " argument " << i;
      if (expected.number) EXPECT_EQ(argument.number, *expected.number) << c.source << " argument " << i;
      EXPECT_EQ(argument.isText, expected.text != nullptr) << c.source << " argument " << i;
      if (expected.text != nullptr) EXPECT_EQ(argument.text, expected.text) << c.source << " argument " << i;
      if (expected.number || expected.text != nullptr)
        EXPECT_EQ(argument.line, expected.line) << c.source << " argument " << i;
    }
  }
}

}  // namespace
}  // namespace OrvaneTest
