/*
 * Checks file writes that either replace their target whole or leave it as it was. A write goes
 * through a temporary beside the target, whose name is the target's plus ".tmp-" and six letters
 * or digits. Temporaries left by a killed write are cleared in two ways: by the next write of the
 * same target, or by a sweep of a folder with a filter on target names. Both are tried against
 * near-miss names, folders and links that have to survive.
 */
#include "Daxo/OS/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDir.h"

namespace {

TEST(AtomicFile, ReplacesTheFileWhole) {
  OrvaneTest::TempDir dir;
  dir.WriteFile("a.ini", "old");
  ASSERT_TRUE(Daxo::AtomicFile::Write(dir / "a.ini", std::string("new content")));
  EXPECT_EQ(dir.ReadFile("a.ini"), "new content");
}

TEST(AtomicFile, InjectedFailureKeepsTheOldFileAndLeavesNoTemporary) {
  OrvaneTest::TempDir dir;
  dir.WriteFile("a.save", "old");
  // Returning true makes the write fail. The injector stays set until it is replaced, so it is
  // reset right after the call, before another test writes.
  Daxo::AtomicFile::SetFailureInjector([](const std::string&) { return true; });
  EXPECT_FALSE(Daxo::AtomicFile::Write(dir / "a.save", std::string("new")));
  Daxo::AtomicFile::SetFailureInjector(nullptr);
  EXPECT_EQ(dir.ReadFile("a.save"), "old");
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator(dir.path())) {
    (void)entry;
    ++files;
  }
  // The one entry is a.save itself, so the failed write left no temporary behind.
  EXPECT_EQ(files, 1);
}

// A write killed before its rename leaves its temporary file; the next write of that file removes
// it, and nothing else.
TEST(AtomicFile, TheNextWriteRemovesStaleTemporariesOfTheSameFile) {
  OrvaneTest::TempDir dir;
  // Both suffixes have exactly six letters or digits; XXXXXX is the unfilled pattern that mkstemp
  // takes.
  const char* stale[] = {"Save1.save.tmp-a1B2c3", "Save1.save.tmp-XXXXXX"};
  // Each name misses by one thing: five characters, seven characters, a '-' among the six, or a
  // target other than Save1.save, including one that merely ends with that name.
  const char* kept[] = {"Save1.save.tmp-short",  "Save1.save.tmp-a1B2c3d", "Save1.save.tmp-a1B2-3",
                        "Save2.save.tmp-a1B2c3", "xSave1.save.tmp-a1B2c3", "config.ini.tmp-Q1w2E3"};
  for (const char* name : stale) dir.WriteFile(name, "killed mid-write");
  for (const char* name : kept) dir.WriteFile(name, "someone else's");
  // "folder" and "linked" have six letters too, so the names match and only the kind of entry
  // spares these two.
  std::filesystem::create_directory(dir / "Save1.save.tmp-folder");
  std::filesystem::create_symlink(dir / "config.ini.tmp-Q1w2E3", dir / "Save1.save.tmp-linked");

  ASSERT_TRUE(Daxo::AtomicFile::Write(dir / "Save1.save", std::string("saved")));
  EXPECT_EQ(dir.ReadFile("Save1.save"), "saved");
  for (const char* name : stale) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
  for (const char* name : kept) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
  EXPECT_TRUE(std::filesystem::is_directory(dir / "Save1.save.tmp-folder"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "Save1.save.tmp-linked"));
  // The link's target is checked as well, since following the link would have harmed another file.
  EXPECT_EQ(dir.ReadFile("config.ini.tmp-Q1w2E3"), "someone else's");
}

// At start-up every stale temporary of the files the filter takes goes, whatever their target, and
// nothing else.
TEST(AtomicFile, StaleTemporariesOfTheFilteredFilesAreRemovedFromTheFolder) {
  OrvaneTest::TempDir dir;
  const char* stale[] = {"a.save.tmp-a1B2c3", "b.save.tmp-XXXXXX", "a.save.tmp-000000"};
  // "a.saved" has a proper suffix but fails the filter, and ".tmp-a1B2c3" has no target name in
  // front of the suffix.
  const char* kept[] = {"a.save",
                        "a.save.tmp-short",
                        "a.save.tmp-a1B2c3d",
                        "a.save.tmp-a1B2-3",
                        "a.saved.tmp-a1B2c3",
                        "config.ini.tmp-Q1w2E3",
                        ".tmp-a1B2c3",
                        "notes.txt"};
  for (const char* name : stale) dir.WriteFile(name, "killed mid-write");
  for (const char* name : kept) dir.WriteFile(name, "someone else's");
  std::filesystem::create_directory(dir / "c.save.tmp-folder");
  std::filesystem::create_symlink(dir / "notes.txt", dir / "c.save.tmp-linked");

  // The filter is given the target's name with the suffix already cut off: "a.save.tmp-a1B2c3"
  // arrives as "a.save". Otherwise a test for the ending ".save" could not accept it.
  Daxo::AtomicFile::RemoveStaleTemporaries(dir.path(), [](const std::string& name) {
    return name.size() > 5 && name.compare(name.size() - 5, 5, ".save") == 0;
  });
  for (const char* name : stale) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
  for (const char* name : kept) EXPECT_EQ(dir.ReadFile(name), "someone else's") << name;
  EXPECT_TRUE(std::filesystem::is_directory(dir / "c.save.tmp-folder"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "c.save.tmp-linked"));
  // A folder that is not there is no failure.
  Daxo::AtomicFile::RemoveStaleTemporaries(dir / "missing", [](const std::string&) { return true; });
}

// Write does not create the folders above its target.
TEST(AtomicFile, MissingFolderFails) {
  OrvaneTest::TempDir dir;
  EXPECT_FALSE(Daxo::AtomicFile::Write(dir / "no/such/file", std::string("x")));
}

}  // namespace
