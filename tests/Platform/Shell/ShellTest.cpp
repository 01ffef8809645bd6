/*
 * Checks which strings Shell accepts as web addresses, which paths it counts as inside a folder,
 * and how it starts another program. The two starting tests write a small shell script into a
 * temporary folder, let Shell run it, and read back the argument count and arguments that the
 * script recorded. The program override and the observer belong to Shell as a whole, not to one
 * test, so a test that sets one clears it again when done.
 */
#include "Platform/Shell/Shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/WaitUntil.h"

namespace {

using Platform::Shell;

// What the started program wrote, once it has: it runs on its own, started however slowly the machine
// allows; one that never writes fails the test at the hang limit.
std::string AwaitRecord(const std::string& path) {
  std::string text;
  // Each poll stores what it read in text, so the string returned is the same one that was found
  // non-empty.
  const bool written =
      OrvaneTest::WaitUntil([&] { return !(text = OrvaneTest::ReadWholeFile(path)).empty(); });
  EXPECT_TRUE(written) << "the started program wrote nothing to " << path;
  return text;
}

TEST(ShellTest, WebAddresses) {
  EXPECT_TRUE(Shell::IsWebAddress("https://example.org/manual"));
  EXPECT_TRUE(Shell::IsWebAddress("http://example.org"));
  // A scheme alone is not enough: a host must follow it directly, so a third slash is refused too.
  EXPECT_FALSE(Shell::IsWebAddress("https://"));
  EXPECT_FALSE(Shell::IsWebAddress("https:///etc/passwd"));
  EXPECT_FALSE(Shell::IsWebAddress("file:///etc/passwd"));
  EXPECT_FALSE(Shell::IsWebAddress("javascript:alert(1)"));
  EXPECT_FALSE(Shell::IsWebAddress("https://example.org/a b"));
  EXPECT_FALSE(Shell::IsWebAddress("https://example.org/\n"));
}

TEST(ShellTest, PathsInsideAFolder) {
  // The folder counts as inside itself, also when both are written with a trailing slash.
  EXPECT_TRUE(Shell::IsInside("/home/u/.local/share/Orvane", "/home/u/.local/share/Orvane"));
  EXPECT_TRUE(Shell::IsInside("/home/u/.local/share/Orvane/", "/home/u/.local/share/Orvane/"));
  EXPECT_TRUE(Shell::IsInside("/home/u/.local/share/Orvane/Save1.save", "/home/u/.local/share/Orvane"));
  // OrvaneX begins with the folder's whole name yet is a sibling, so comparing prefixes alone
  // would accept it; the match has to end at a slash.
  EXPECT_FALSE(Shell::IsInside("/home/u/.local/share/OrvaneX", "/home/u/.local/share/Orvane"));
  // Dot segments and doubled slashes are refused as written, even in ./x and //x, which would
  // still lead into the folder.
  EXPECT_FALSE(Shell::IsInside("/home/u/.local/share/Orvane/../../.ssh", "/home/u/.local/share/Orvane"));
  EXPECT_FALSE(Shell::IsInside("/home/u/.local/share/Orvane/./x", "/home/u/.local/share/Orvane"));
  EXPECT_FALSE(Shell::IsInside("/home/u/.local/share/Orvane//x", "/home/u/.local/share/Orvane"));
  EXPECT_FALSE(Shell::IsInside("Orvane/x", "Orvane"));
  EXPECT_FALSE(Shell::IsInside("/etc", ""));
}

// The text reaches the program as one argument, untouched by any shell.
TEST(ShellTest, OpensWithAnArgumentVector) {
  OrvaneTest::TempDir dir;
  const std::string script = dir / "opener";
  const std::string record = dir / "record";
  // The script writes under a temporary name and then renames the file. AwaitRecord takes the
  // first non-empty content it sees, so writing straight to the record could hand it half a line.
  dir.WriteFile("opener", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + record + ".tmp'\nmv '" + record +
                              ".tmp' '" + record + "'\n");
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  Shell::SetProgramOverride(script);
  // A shell in between would split this at the spaces and run the touch commands, leaving the
  // files looked for below.
  const std::string tricky = dir / "a b; touch pwned $(touch pwned2) `touch pwned3`";
  ASSERT_TRUE(Shell::Explore(tricky));
  const std::string seen = AwaitRecord(record);
  Shell::SetProgramOverride("");
  EXPECT_EQ(seen, "1|" + tricky);
  EXPECT_NE(access("pwned", F_OK), 0);
  EXPECT_NE(access("pwned2", F_OK), 0);
  EXPECT_NE(access((dir / "pwned").c_str(), F_OK), 0);

  // What xdg-open would read as an option, control characters and nothing at all are refused.
  EXPECT_FALSE(Shell::Open("--help"));
  EXPECT_FALSE(Shell::Open("https://example.org/\x1b[2J"));
  EXPECT_FALSE(Shell::Open(""));
  // A good address still fails when the program that should open it does not exist.
  Shell::SetProgramOverride(dir / "missing");
  EXPECT_FALSE(Shell::Open("https://example.org"));
  Shell::SetProgramOverride("");
}

// A program starts from its absolute path with its arguments as they are; nothing else starts.
TEST(ShellTest, StartsAProgramByAbsolutePath) {
  OrvaneTest::TempDir dir;
  const std::string program = dir / "program";
  const std::string record = dir / "record";
  dir.WriteFile("program", "#!/bin/sh\nprintf '%s|%s|%s' \"$#\" \"$1\" \"$2\" > '" + record + ".tmp'\nmv '" +
                               record + ".tmp' '" + record + "'\n");
  ASSERT_EQ(chmod(program.c_str(), 0755), 0);
  dir.WriteFile("plain", "not a program");
  std::vector<std::string> seen;
  // The observer hears of refusals as well as starts, and argv[0] is the program as given, so the
  // empty name is recorded as " refused".
  Shell::SetObserver([&](const std::vector<std::string>& argv, bool started) {
    seen.push_back(argv[0] + (started ? " started" : " refused"));
  });

  ASSERT_TRUE(Shell::Start(program, {"-x; touch pwned", "$(touch pwned2)"}));
  EXPECT_EQ(AwaitRecord(record), "2|-x; touch pwned|$(touch pwned2)");
  EXPECT_FALSE(Shell::Start("program", {})) << "a relative path";
  EXPECT_FALSE(Shell::Start(dir / "missing", {}));
  EXPECT_FALSE(Shell::Start(dir / "plain", {})) << "not executable";
  EXPECT_FALSE(Shell::Start("", {}));
  Shell::SetObserver(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{program + " started", "program refused", dir / "missing refused",
                                            dir / "plain refused", " refused"}));
  EXPECT_NE(access("pwned", F_OK), 0);
  EXPECT_NE(access("pwned2", F_OK), 0);
}

}  // namespace
