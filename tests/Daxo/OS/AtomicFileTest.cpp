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
  Daxo::AtomicFile::SetFailureInjector([](const std::string&) { return true; });
  EXPECT_FALSE(Daxo::AtomicFile::Write(dir / "a.save", std::string("new")));
  Daxo::AtomicFile::SetFailureInjector(nullptr);
  EXPECT_EQ(dir.ReadFile("a.save"), "old");
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator(dir.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST(AtomicFile, MissingFolderFails) {
  OrvaneTest::TempDir dir;
  EXPECT_FALSE(Daxo::AtomicFile::Write(dir / "no/such/file", std::string("x")));
}

}  // namespace
