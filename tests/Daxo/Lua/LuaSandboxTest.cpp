#include <gtest/gtest.h>

#include <string>

#include "Daxo/Lua/Lua.h"
#include "Daxo/OS/ThreadClock.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "support/FatalHook.h"
#include "support/MemoryResourceEntry.h"
#include "support/TempDir.h"

namespace {

using OrvaneTest::MemoryResourceEntry;

class LuaSandboxTest : public ::testing::Test {
 protected:
  // Runs the chunk as a Lua table resource and gives the table's field "value" as text.
  std::string Value(const std::string& chunk, const std::string& id = "dialogs/test") {
    MemoryResourceEntry entry(&system, id, ".dialog", chunk);
    Daxo::Lua& lua = system.GetLua();
    int top = lua.GetTop();
    system.RunLuaTable(entry);
    std::string value = lua.GetStringField("value");
    lua.Pop();
    EXPECT_EQ(lua.GetTop(), top);
    return value;
  }

  // The message of the fatal report that running the chunk ends in, or "" when it ran.
  std::string Failure(const std::string& chunk, const std::string& id = "dialogs/test") {
    int top = system.GetLua().GetTop();
    try {
      Value(chunk, id);
    } catch (const OrvaneTest::FatalErrorException& fatal) {
      system.GetLua().SetTop(top);
      return fatal.message();
    }
    return "";
  }

  static std::string Head(int line) {
    return OrvaneTest::FatalHead("Daxo/ResourceSystem/ResourceSystem", line);
  }

  Daxo::ResourceSystem system;
};

TEST_F(LuaSandboxTest, ChunksReturnOneTable) {
  EXPECT_EQ(Value("return { value = 'a' .. string.upper('b') .. #{1, 2} .. math.floor(2.5) }"), "aB22");
  EXPECT_EQ(Value("local t = {} table.insert(t, 'x') return { value = t[1] }"), "x");
  EXPECT_EQ(Value("return { value = 12 }"), "12");
  EXPECT_EQ(Failure("return 1, 2", "d/two"), Head(144) + " (d/two)");
  EXPECT_EQ(Failure("return", "d/none"), Head(144) + " (d/none)");
  EXPECT_EQ(Failure("return 'text'", "d/text"), Head(145) + " (d/text)");
}

TEST_F(LuaSandboxTest, ErrorsNameTheResource) {
  EXPECT_EQ(Failure("return {", "ui/broken"), Head(141) + " (ui/broken:1: unexpected symbol near <eof>)");
  EXPECT_EQ(Failure("error('boom')", "ui/boom"), Head(141) + " (ui/boom:1: boom)");
  EXPECT_EQ(Failure("error({})", "ui/object"), Head(141) + " (ui/object: (error object is not a string))");
}

TEST_F(LuaSandboxTest, OnlyTheSafeLibrariesAreThere) {
  const char* absent[] = {"io",          "os",           "debug",         "package",     "require",
                          "dofile",      "loadfile",     "load",          "loadstring",  "coroutine",
                          "string.find", "string.match", "string.gmatch", "string.gsub", "module"};
  for (const char* name : absent) {
    std::string chunk = std::string("return { value = type(") + name + ") }";
    EXPECT_EQ(Value(chunk), "nil") << name;
  }
  // Calling what is absent is an ordinary failure, not a side effect.
  EXPECT_NE(Failure("os.execute('touch /tmp/orvane-sandbox-escape') return {}"), "");
  EXPECT_NE(Failure("io.open('/etc/passwd') return {}"), "");
  EXPECT_EQ(
      Value("return { value = type(pcall) .. type(setmetatable) .. type(string.format) .. type(math.sin) }"),
      "functionfunctionfunctionfunction");
}

TEST_F(LuaSandboxTest, BinaryChunksAreRefused) {
  // "\27Lua": the header of a precompiled chunk.
  EXPECT_NE(Failure(std::string("\x1bLua\x52\x00", 6)).find("attempt to load a binary chunk"),
            std::string::npos);
}

TEST_F(LuaSandboxTest, EveryChunkGetsAFreshEnvironment) {
  EXPECT_EQ(Value("leaked = 'yes' string.upper = nil _G.math = nil return { value = 'set' }"), "set");
  EXPECT_EQ(Value("return { value = tostring(leaked) .. string.upper('x') .. math.floor(1.5) }"), "nilX1");
  // The shared string metatable is out of reach.
  EXPECT_EQ(Value("return { value = tostring(getmetatable('')) }"), "false");
  EXPECT_EQ(Value("return { value = ('abc'):upper() }"), "ABC");
}

// The thread's processor clock and the passing clock replaced for the life of the object: `step`
// nanoseconds pass at every reading of either, and the thread spends `percent` of them (all of them, as
// a thread alone on an idle machine would).
class FakeThreadClock {
 public:
  explicit FakeThreadClock(uint64_t step, uint64_t percent = 100) {
    step_ = step;
    percent_ = percent;
    processorReadings_ = 0;
    Daxo::ThreadClock::SetSource(&ReadProcessor);
    Daxo::ThreadClock::SetPassingSource(&ReadPassing);
  }
  ~FakeThreadClock() {
    Daxo::ThreadClock::SetSource(nullptr);
    Daxo::ThreadClock::SetPassingSource(nullptr);
  }
  static uint64_t ProcessorReadings() { return processorReadings_; }

 private:
  static void Pass() {
    passed_ += step_;
    spent_ += step_ * percent_ / 100;
  }
  static uint64_t ReadProcessor() {
    ++processorReadings_;
    Pass();
    return spent_;
  }
  static uint64_t ReadPassing() {
    Pass();
    return passed_;
  }
  static inline uint64_t passed_ = 0;
  static inline uint64_t spent_ = 0;
  static inline uint64_t step_ = 0;
  static inline uint64_t percent_ = 100;
  static inline uint64_t processorReadings_ = 0;
};

TEST_F(LuaSandboxTest, RunawayChunksEndInTheFatalReport) {
  // A clock that stands still: only the cap each case names can end it, however slow the machine.
  FakeThreadClock stopped(0);
  struct Case {
    const char* chunk;
    const char* message;
  };
  const Case cases[] = {
      {"while true do end", "instruction limit reached"},
      {"local function f() while true do end end while true do pcall(f) end", "instruction limit reached"},
      {"while true do xpcall(function() while true do end end, function() while true do end end) end",
       "instruction limit reached"},
      {"local t = {} local i = 0 while true do i = i + 1 t[i] = tostring(i) .. ('x'):rep(100) end",
       "not enough memory"},
      {"return { value = ('x'):rep(1e9) }", "not enough memory"},
      {"local function f() return f() + 1 end f()",
       ""},  // the stack or the memory cap, whichever comes first
      {"setmetatable({}, { __gc = function() while true do end end })", "__gc metamethods are not allowed"},
  };
  for (const Case& c : cases) {
    std::string failure = Failure(c.chunk);
    EXPECT_NE(failure.find(c.message), std::string::npos) << c.chunk << " -> " << failure;
    EXPECT_EQ(failure.rfind(Head(141), 0), 0u) << failure;
  }
  // The caps reset for every chunk, and work that only looks endless in C stays cheap.
  EXPECT_EQ(
      Value("for i = 1, 100000 do end return { value = #string.rep('', 2^31 - 1) .. #('ab'):rep(3, ',') }"),
      "08");
}

TEST_F(LuaSandboxTest, TimeInsideTheInterpreterIsCapped) {
  {
    // A tenth of a millisecond at every reading: the interpreter reads a clock once per hundred
    // instructions, so a million instructions take a second.
    FakeThreadClock clock(100'000);
    // Ended by the time, long before the instruction cap, and no pcall swallows the end.
    for (const char* chunk :
         {"while true do end", "local function f() error('x') end while true do pcall(f) end",
          "while true do pcall(function() while true do end end) end"}) {
      std::string failure = Failure(chunk);
      EXPECT_EQ(failure, Head(141) + " (dialogs/test: time limit reached)") << chunk;
    }
    // Each chunk has its own budget: this one spends half of it, every time.
    const char* half = "for i = 1, 1e6 do end return { value = 'done' }";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Value(half), "done") << i;

    // The reads of a chunk's table share its budget.
    Daxo::Lua& lua = system.GetLua();
    MemoryResourceEntry entry(
        &system, "ui/slow", ".dialog",
        "for i = 1, 1.2e6 do end "
        "return setmetatable({}, { __index = function() for i = 1, 1.2e6 do end end })");
    int top = lua.GetTop();
    system.RunLuaTable(entry);
    EXPECT_FATAL(lua.GetStringField("title"),
                 OrvaneTest::FatalHead("Daxo/Lua", 60) + " (ui/slow: time limit reached)");
    lua.SetTop(top);
  }
  // On the thread's real processor clock: every concatenation copies megabytes, so the instruction cap
  // alone would allow minutes of this.
  EXPECT_EQ(Failure("local s = ('x'):rep(3e6) while true do local t = s .. 'y' end"),
            Head(141) + " (dialogs/test: time limit reached)");
}

// The processor clock is a system call: a chunk reads it only when the time passed since its last
// reading could have spent what the budget had left. Time that passes while other programs have the
// processor is not spent, and the budget still ends on the thread's own time.
TEST_F(LuaSandboxTest, TheProcessorClockIsReadOnlyWhenTheBudgetCouldBeSpent) {
  const struct {
    uint64_t step;
    uint64_t percent;
    const char* chunk;
    const char* outcome;  // the value, or the end of the fatal report
    uint64_t mostReadings;
  } cases[] = {
      // A million instructions in ten milliseconds: the clock is read as the chunk starts and ends, and
      // as its table is read, not once per hundred instructions.
      {1'000, 100, "for i = 1, 1e6 do end return { value = 'done' }", "done", 8},
      // Three seconds pass while the thread spends a tenth of them: the chunk ends its work.
      {100'000, 10, "for i = 1, 3e6 do end return { value = 'done' }", "done", 8},
      // Half of the time passing is the thread's: the budget ends after four seconds of it.
      {100'000, 50, "while true do end", "dialogs/test: time limit reached)", 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chunk);
    FakeThreadClock clock(c.step, c.percent);
    const int top = system.GetLua().GetTop();
    std::string outcome;
    try {
      outcome = Value(c.chunk);
    } catch (const OrvaneTest::FatalErrorException& fatal) {
      system.GetLua().SetTop(top);
      outcome = fatal.message();
    }
    EXPECT_TRUE(outcome.ends_with(c.outcome)) << outcome;
    EXPECT_LE(FakeThreadClock::ProcessorReadings(), c.mostReadings);
  }
}

// Every resource shares the one state: none may switch the collector off (or slow it down) for the
// resources after it, which would then run out of memory for no fault of their own.
TEST_F(LuaSandboxTest, NoChunkReachesTheCollectorOfTheOthers) {
  EXPECT_EQ(Value("return { value = type(collectgarbage) }"), "nil");
  for (const char* call : {"collectgarbage('stop')", "collectgarbage('setpause', 100000)"}) {
    const std::string chunk = std::string("pcall(function() ") + call + " end) return { value = 'tried' }";
    EXPECT_EQ(Value(chunk, "dialogs/greedy"), "tried") << call;
  }
  // Each makes 2 MB of garbage: all of them together are far over the memory cap.
  const char* garbage = "local t for i = 1, 2000 do t = ('x'):rep(1000) .. i end return { value = #t }";
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Value(garbage, "dialogs/innocent"), "1004") << i;
}

TEST_F(LuaSandboxTest, ReadsAreProtected) {
  Daxo::Lua& lua = system.GetLua();
  MemoryResourceEntry entry(&system, "ui/meta", ".dialog",
                            "return setmetatable({ 1 }, { __index = function(t, k) error('no ' .. k) end, "
                            "__len = function() return 'long' end })");
  int top = lua.GetTop();
  system.RunLuaTable(entry);
  EXPECT_EQ(lua.GetNumberAt(1), 1.0);
  EXPECT_FATAL(lua.GetStringField("title"), OrvaneTest::FatalHead("Daxo/Lua", 60) + " (ui/meta:1: no title)");
  EXPECT_FATAL(lua.Length(), OrvaneTest::FatalHead("Daxo/Lua", 60) + " (ui/meta: length is not a number)");
  lua.SetTop(top);
}

TEST_F(LuaSandboxTest, ValueConversions) {
  Daxo::Lua& lua = system.GetLua();
  MemoryResourceEntry entry(&system, "v", ".dialog",
                            "return { n = 42, s = '7.5', w = 'word', t = {}, f = false }");
  system.RunLuaTable(entry);
  lua.GetField("n");
  EXPECT_FALSE(lua.IsString());
  EXPECT_EQ(lua.ToStdString(), "42");
  EXPECT_TRUE(lua.IsString());  // converted in place
  lua.Pop();
  lua.GetField("s");
  EXPECT_EQ(lua.ToNumber(), 7.5);
  lua.Pop();
  lua.GetField("w");
  EXPECT_EQ(lua.ToNumber(), 0.0);
  lua.Pop();
  EXPECT_EQ(lua.GetStringField("t"), "");
  EXPECT_TRUE(lua.HasField("f"));
  EXPECT_FALSE(lua.HasField("missing"));
  lua.Pop();
}

}  // namespace
