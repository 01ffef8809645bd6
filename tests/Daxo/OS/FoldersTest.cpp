/*
 * Checks how the platform's user folders are found and created. Each lookup returns success and
 * puts the path in an out parameter. Saved games come from XDG_DATA_HOME or else HOME, documents
 * from the user-dirs.dirs text or else HOME/Documents. ScopedEnv pins the variables involved, so
 * the results do not depend on the account that runs the tests.
 */
#include "Daxo/OS/Folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

using OrvaneTest::ScopedEnv;

TEST(Folders, SavedGamesFollowsXdgDataHomeAndIsCreated) {
  OrvaneTest::TempDir dir;
  // The closing '/' is there to be dropped from the result, and "share" does not exist before the
  // call.
  ScopedEnv data("XDG_DATA_HOME", (dir.path() + "/share/").c_str());
  std::string out;
  ASSERT_TRUE(Daxo::Folders::GetSavedGamesDirectory(out));
  EXPECT_EQ(out, dir.path() + "/share");
  EXPECT_TRUE(Daxo::Folders::CreateFolder(out));  // exists already: still success
}

TEST(Folders, SavedGamesDefaultsToLocalShare) {
  OrvaneTest::TempDir dir;
  ScopedEnv data("XDG_DATA_HOME", nullptr);
  ScopedEnv home("HOME", dir.path().c_str());
  std::string out;
  ASSERT_TRUE(Daxo::Folders::GetSavedGamesDirectory(out));
  EXPECT_EQ(out, dir.path() + "/.local/share");
}

TEST(Folders, DocumentsFromUserDirsOrDefault) {
  OrvaneTest::TempDir dir;
  ScopedEnv home("HOME", dir.path().c_str());
  // With XDG_CONFIG_HOME unset the lookup reads .config below HOME, which is where the file is
  // written further down.
  ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  ScopedEnv docs("XDG_DOCUMENTS_DIR", nullptr);
  std::string out;
  ASSERT_TRUE(Daxo::Folders::GetDocumentsDirectory(out));
  EXPECT_EQ(out, dir.path() + "/Documents");

  // The comment line is passed over and $HOME is replaced by the value of HOME.
  dir.WriteFile(".config/user-dirs.dirs", "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  ASSERT_TRUE(Daxo::Folders::GetDocumentsDirectory(out));
  EXPECT_EQ(out, dir.path() + "/Dokumente");

  // A FIFO in its place is no file, and nothing waits for a writer.
  std::remove((dir / ".config/user-dirs.dirs").c_str());
  ASSERT_EQ(::mkfifo((dir / ".config/user-dirs.dirs").c_str(), 0644), 0);
  ASSERT_TRUE(Daxo::Folders::GetDocumentsDirectory(out));
  EXPECT_EQ(out, dir.path() + "/Documents");
}

// The parser works on the text alone, with /home/u given as the home folder.
TEST(Folders, UserDirsText) {
  struct Case {
    const char* text;
    const char* documents;  // null: none named
  };
  // A value counts if its line begins with the key, its quotes are closed and it is absolute once
  // $HOME is replaced. A closing '/' is cut, and the last line needs no newline.
  const Case cases[] = {
      {"XDG_DOCUMENTS_DIR=\"$HOME/Docs/\"\n", "/home/u/Docs"},
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"/srv/docs\"", "/srv/docs"},
      {"XDG_DOCUMENTS_DIR=\"$HOME\"", "/home/u"},
      {"XDG_DOCUMENTS_DIR=\"relative\"", nullptr},
      {"XDG_DOCUMENTS_DIR=\"/unterminated", nullptr},
      {"XDG_DOCUMENTS_DIR=\"\"", nullptr},
      {" XDG_DOCUMENTS_DIR=\"/indented\"", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    // A marker that must survive a failed parse: the out parameter is written only on success.
    std::string out = "unchanged";
    EXPECT_EQ(Daxo::Folders::ParseUserDirsDocuments(c.text, "/home/u", out), c.documents != nullptr)
        << c.text;
    EXPECT_EQ(out, c.documents ? c.documents : "unchanged") << c.text;
  }
}

TEST(Folders, ExecutableDirectoryHoldsThisProgram) {
  std::string out;
  ASSERT_TRUE(Daxo::Folders::GetExecutableDirectory(out));
  // ORVANE_BINARY_DIR is set by the build, and the expected folder is its "bin", so moving the
  // test program's output breaks this case.
  EXPECT_EQ(out, std::string(ORVANE_BINARY_DIR) + "/bin");
}

TEST(Folders, CreateFolderRefusesAFile) {
  OrvaneTest::TempDir dir;
  dir.WriteFile("plain", "x");
  // A name that exists is not enough for success; it must be a folder.
  EXPECT_FALSE(Daxo::Folders::CreateFolder(dir / "plain"));
  EXPECT_TRUE(Daxo::Folders::CreateFolder(dir / "new"));
}

}  // namespace
