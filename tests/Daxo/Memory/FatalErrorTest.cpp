/*
 * Checks how fatal errors are worded, caught and logged. Most cases run under a test hook that
 * turns a report into a FatalErrorException, so its text can be compared in this process; the
 * death tests take the hook away in a child process to reach the real abort. The log cases point
 * the saved games folder at a temporary directory and read Orvane/logs/errorlog.txt back from
 * there. That override outlives a single test, so both fixtures clear it again in TearDown.
 */
#include "Daxo/Memory/FatalError.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "Daxo/OS/Folders.h"
#include "support/FatalHook.h"
#include "support/TempDir.h"

namespace {

using OrvaneTest::FatalHead;
using OrvaneTest::TempDir;

TEST(FatalError, MessageForms) {
  // The leading "../../" is dropped, so the message names source/Orvane/Core/String.
  EXPECT_FATAL(FATAL_ERROR("../../source/Orvane/Core/String", 113),
               "Orvane v1.9.4: Error in source/Orvane/Core/String at line 113.");
  EXPECT_FATAL(FATAL_ERROR("Core/String", 113), FatalHead("Core/String", 113));
  EXPECT_FATAL(FATAL_ERROR_FORMAT("Daxo/OS/EnvironmentLinux", 54, "Windows error: %u", 5u),
               "Orvane v1.9.4: Error in Daxo/OS/EnvironmentLinux at line 54. (Windows error: 5)");
  EXPECT_FATAL_DETAIL(FATAL_ERROR_DETAIL("Core/SArchive", 140, "record %d", 7),
                      FatalHead("Core/SArchive", 140), "record 7");
}

TEST(FatalError, OverlongInlineTextKeepsClosingParenthesis) {
  std::string longText(3000, 'x');
  try {
    FATAL_ERROR_FORMAT("A", 1, "%s", longText.c_str());
    // Reached only if the report failed to throw.
    FAIL();
  } catch (const OrvaneTest::FatalErrorException& e) {
    // The 3000-character argument is cut so that the whole message, head and ")" included, is 1023
    // characters long. The cut falls inside the text and not on the parenthesis.
    EXPECT_EQ(e.message().size(), 1023u);
    EXPECT_EQ(e.message().back(), ')');
  }
}

// A report inside RunRecoverable ends only the body, on this thread; outside it the report goes on as
// before (here the tests' hook).
TEST(FatalError, ARecoverableRunEndsItsBodyNotTheProgram) {
  std::string report;
  int reached = 0;
  EXPECT_FALSE(Daxo::RunRecoverable(
      [&] {
        ++reached;
        FATAL_ERROR_DETAIL("Core/SArchive", 152, "Damaged record \"%s\"", "x record 4013");
        ++reached;
      },
      &report));
  // The first increment ran and the second did not: the report left the body at once.
  EXPECT_EQ(reached, 1);
  EXPECT_EQ(report, FatalHead("Core/SArchive", 152) + " [Damaged record \"x record 4013\"]");
  EXPECT_TRUE(Daxo::RunRecoverable([&] { ++reached; }, &report));
  EXPECT_EQ(reached, 2);
  // Nested runs each take their own report; after the run the program's report is back.
  EXPECT_TRUE(Daxo::RunRecoverable(
      [&] { EXPECT_FALSE(Daxo::RunRecoverable([] { FATAL_ERROR("A", 1); }, nullptr)); }, &report));
  EXPECT_FATAL(FATAL_ERROR("A", 2), FatalHead("A", 2));
  // Another thread's report is not this run's.
  bool otherThreadReported = false;
  EXPECT_TRUE(Daxo::RunRecoverable(
      [&] {
        // The exception has to be caught inside this thread, because one that leaves a thread's
        // function ends the program.
        std::thread other([&] {
          try {
            FATAL_ERROR("B", 3);
          } catch (const OrvaneTest::FatalErrorException&) {
            otherThreadReported = true;
          }
        });
        // Joining before the body returns keeps the captured flag alive while the thread uses it,
        // and lets it be read below without a race.
        other.join();
      },
      &report));
  EXPECT_TRUE(otherThreadReported);
}

// gtest builds a new fixture for each test, so each one gets its own folder and begins without a
// log.
class FatalLog : public ::testing::Test {
 protected:
  void SetUp() override { Daxo::Folders::SetSavedGamesOverride(dir.path()); }
  void TearDown() override { Daxo::Folders::SetSavedGamesOverride(""); }
  std::string LogText() { return dir.ReadFile("Orvane/logs/errorlog.txt"); }
  TempDir dir;
};

TEST_F(FatalLog, LineFormsAndCrashRecord) {
  // A null detail gives the bare line; a given one follows the head in square brackets.
  Daxo::LogError("head one", nullptr);
  Daxo::LogError("head two", "the detail");
  EXPECT_EQ(LogText(), "head one\nhead two [the detail]\n");
  EXPECT_NE(dir.ReadFile("Orvane/logs/stackdump.dmp").find("backtrace"), std::string::npos);
}

TEST_F(FatalLog, StartsAnewAtTheLimit) {
  // The limit is checked against the size before the new line is added. With 102399 bytes the old
  // text stays and the log grows by the 4 bytes of "new\n" to 102403; from 102400 on it is emptied
  // first.
  struct Case {
    size_t existing;
    bool emptied;
  } cases[] = {{102399, false}, {102400, true}, {150000, true}};
  for (const Case& c : cases) {
    dir.WriteFile("Orvane/logs/errorlog.txt", std::string(c.existing, 'a'));
    Daxo::LogError("new", nullptr);
    std::string text = LogText();
    if (c.emptied)
      EXPECT_EQ(text, "new\n") << c.existing;
    else
      EXPECT_EQ(text.size(), c.existing + 4) << c.existing;
  }
}

TEST_F(FatalLog, NoFolderMeansNoLogAndNoCrash) {
  // A plain file named Orvane makes it impossible to create Orvane/logs below it.
  dir.WriteFile("Orvane", "a file where the folder should be");
  Daxo::LogError("lost", nullptr);
  EXPECT_EQ(dir.ReadFile("Orvane"), "a file where the folder should be");
}

// A death test's child re-runs the test from its start, so the folder is handed down in the
// environment instead of being made anew.
class FatalErrorDeathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The variable is unset in the parent, which makes the folder and exports its path; the child
    // finds it set and uses the same folder, so the parent can read what the child logged.
    if (const char* inherited = getenv("ORVANE_DEATH_TEST_DIR")) {
      path = inherited;
    } else {
      owned = std::make_unique<TempDir>();
      path = owned->path();
      setenv("ORVANE_DEATH_TEST_DIR", path.c_str(), 1);
    }
    Daxo::Folders::SetSavedGamesOverride(path);
  }
  void TearDown() override {
    Daxo::Folders::SetSavedGamesOverride("");
    // Left set, the variable would make the next test take this test's folder for its own.
    unsetenv("ORVANE_DEATH_TEST_DIR");
  }
  std::string LogText() { return OrvaneTest::ReadWholeFile(path + "/Orvane/logs/errorlog.txt"); }
  // Stays null in the child, which only borrows the parent's folder.
  std::unique_ptr<TempDir> owned;
  std::string path;
};

// The hook is removed inside the death statement, so this happens in the child and the parent
// keeps its own hook.
TEST_F(FatalErrorDeathTest, RealReportLogsAndAborts) {
  EXPECT_DEATH(
      {
        OrvaneTest::RemoveFatalHook();
        FATAL_ERROR("Core/String", 113);
      },
      "Orvane v1.9.4: Error in Core/String at line 113.");
  EXPECT_EQ(LogText(), FatalHead("Core/String", 113) + "\n");
}

TEST_F(FatalErrorDeathTest, TwoThreadsFailingAtOnceGiveOneLine) {
  EXPECT_DEATH(
      {
        OrvaneTest::RemoveFatalHook();
        std::thread a([] { FATAL_ERROR("A", 1); });
        std::thread b([] { FATAL_ERROR("B", 2); });
        a.join();
        b.join();
      },
      "Error in");
  // Either thread may come first, but comparing the whole text proves that the second report added
  // nothing.
  std::string text = LogText();
  EXPECT_TRUE(text == FatalHead("A", 1) + "\n" || text == FatalHead("B", 2) + "\n") << text;
}

}  // namespace
