/*
 * Checks the Linux side of paths, folder listing and file reading on real files in a temporary
 * directory. Path answers questions about status, size and write time, DirectoryIterator walks one
 * folder level, and FileHandle reads at chosen positions. Failures come back as a return value or
 * an error flag and not as exceptions, so the cases look at both the result and the flag.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Daxo/OS/DirectoryIterator.h"
#include "Daxo/OS/FileHandle.h"
#include "Daxo/OS/Path.h"
#include "support/TempDir.h"

namespace {

using Daxo::FileStatus;
using Daxo::Path;

TEST(PathLinux, StatusOfFilesFoldersAndMissingPaths) {
  OrvaneTest::TempDir dir;
  dir.WriteFile("a.txt", "abc");
  struct Case {
    std::string path;
    FileStatus::Kind kind;
    FileStatus::Type type;
  };
  // A path that runs through a plain file counts as not found, just like a missing or an empty
  // one, and not as some other failure.
  const Case cases[] = {
      {dir / "a.txt", FileStatus::kFound, FileStatus::kRegularFile},
      {dir.path(), FileStatus::kFound, FileStatus::kDirectory},
      {dir / "missing/below/missing.txt", FileStatus::kNotFound, FileStatus::kOther},
      {dir / "a.txt/under-a-file", FileStatus::kNotFound, FileStatus::kOther},
      {"", FileStatus::kNotFound, FileStatus::kOther},
  };
  for (const Case& c : cases) {
    FileStatus status = Path(c.path).GetStatus();
    EXPECT_EQ(status.kind, c.kind) << c.path;
    // The type is compared only for something that was found.
    if (c.kind == FileStatus::kFound) {
      EXPECT_EQ(status.type, c.type) << c.path;
    }
  }
}

TEST(PathLinux, FileSizeAndWriteTime) {
  OrvaneTest::TempDir dir;
  dir.WriteFile("a.bin", std::string(1234, 'x'));
  uint64_t size = 0;
  EXPECT_TRUE(Path(dir / "a.bin").GetFileSize(size));
  EXPECT_EQ(size, 1234u);
  // A folder has no file size here: the call fails instead of giving the system's number for it.
  EXPECT_FALSE(Path(dir.path()).GetFileSize(size));
  EXPECT_FALSE(Path(dir / "missing").GetFileSize(size));

  // from_sys turns seconds since 1970 into the file clock, which may count from another starting
  // point.
  std::filesystem::last_write_time(dir / "a.bin",
                                   std::filesystem::file_time_type::clock::from_sys(
                                       std::chrono::sys_seconds(std::chrono::seconds(1700000000))));
  int64_t seconds = 0;
  EXPECT_TRUE(Path(dir / "a.bin").GetLastWriteTime(seconds));
  EXPECT_EQ(seconds, 1700000000);
  EXPECT_FALSE(Path(dir / "missing").GetLastWriteTime(seconds));
}

TEST(PathLinux, CreateDirectoriesMakesEveryMissingLevel) {
  OrvaneTest::TempDir dir;
  // The doubled and the closing '/' must not produce an empty level.
  EXPECT_TRUE(Path(dir / "a/b//c/").CreateDirectories());
  EXPECT_TRUE(Path(dir / "a/b/c").GetStatus().IsDirectory());
  EXPECT_TRUE(Path(dir / "a/b/c").CreateDirectories());  // already there
  dir.WriteFile("file", "x");
  // Something of that name exists, but it is no folder, so neither it nor a level below it can
  // succeed.
  EXPECT_FALSE(Path(dir / "file").CreateDirectories());
  EXPECT_FALSE(Path(dir / "file/sub").CreateDirectories());
}

// Collects path and folder flag of each entry. The order in which a folder is read is unspecified,
// so the list is sorted to make it comparable.
std::vector<std::pair<std::string, bool>> ListAll(const std::string& folder, bool& error) {
  std::vector<std::pair<std::string, bool>> entries;
  Daxo::DirectoryIterator it(folder);
  for (; !it.AtEnd(); it.Increment()) entries.emplace_back(it.EntryPath(), it.IsDirectory());
  // Read after the loop, because an iterator that could not open its folder is at its end as well.
  error = it.HasError();
  std::sort(entries.begin(), entries.end());
  return entries;
}

TEST(DirectoryIterator, ListsOneLevelWithoutDotEntries) {
  OrvaneTest::TempDir dir;
  // inner.txt lies one level down and must not be listed; only its folder may appear.
  dir.WriteFile("sub/inner.txt", "x");
  std::filesystem::create_directory(dir / "other");
  dir.WriteFile("top.txt", "x");
  bool error = true;
  auto entries = ListAll(dir.path(), error);
  EXPECT_FALSE(error);
  std::vector<std::pair<std::string, bool>> expected = {
      {dir / "other", true}, {dir / "sub", true}, {dir / "top.txt", false}};
  EXPECT_EQ(entries, expected);
  // A trailing '/' on the folder gives the same entry paths.
  EXPECT_EQ(ListAll(dir.path() + "/", error), expected);
}

// An empty and a missing folder both give an empty list, so the error flag is all that tells them
// apart. It starts with the opposite of the first expected value.
TEST(DirectoryIterator, EmptyAndMissingFolders) {
  OrvaneTest::TempDir dir;
  std::filesystem::create_directory(dir / "empty");
  bool error = true;
  EXPECT_TRUE(ListAll(dir / "empty", error).empty());
  EXPECT_FALSE(error);
  EXPECT_TRUE(ListAll(dir / "missing", error).empty());
  EXPECT_TRUE(error);
  EXPECT_TRUE(ListAll("", error).empty());
  EXPECT_TRUE(error);
}

TEST(FileHandle, ReadsSeeksAndRefusesShortReads) {
  OrvaneTest::TempDir dir;
  dir.WriteFile("a.bin", "0123456789");
  Daxo::FileHandle file;
  EXPECT_FALSE(file.OpenForReading(dir / "missing"));
  EXPECT_FALSE(file.IsOpen());
  ASSERT_TRUE(file.OpenForReading(dir / "a.bin"));
  uint64_t size = 0;
  EXPECT_TRUE(file.GetSize(size));
  EXPECT_EQ(size, 10u);
  char buffer[8] = {};
  // From position 3 two bytes give "34" and lead to 5, skipping two leads to 7, and three bytes
  // give "789" and reach the end at 10.
  EXPECT_TRUE(file.SeekFromStart(3));
  EXPECT_TRUE(file.Read(buffer, 2));
  EXPECT_EQ(std::string(buffer, 2), "34");
  EXPECT_TRUE(file.SeekFromCurrent(2));
  EXPECT_TRUE(file.Read(buffer, 3));
  EXPECT_EQ(std::string(buffer, 3), "789");
  EXPECT_TRUE(file.SeekFromStart(8));
  // A read delivers the full count or fails; there is no partial success.
  EXPECT_FALSE(file.Read(buffer, 3));  // only two bytes left
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  // A closed handle refuses to read and reports that as an ordinary failure.
  EXPECT_FALSE(file.Read(buffer, 1));
}

}  // namespace
