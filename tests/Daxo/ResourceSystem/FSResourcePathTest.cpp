/*
 * Writes files into a temporary directory, builds a path object over it, then finds entries by id,
 * lists folders and reads contents back. Each test gets a fresh directory and resource system from
 * the fixture. A folder's contents are remembered from its first scan, so the order of writing
 * files and looking up ids decides the results. Failed lookups come back as null and failed
 * listings as false with an empty list, while two files with one stem in a folder are fatal.
 */
#include "Daxo/ResourceSystem/FSResourcePath.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "support/FatalHook.h"
#include "support/TempDir.h"

namespace {

// A failed lookup and a failed read give the same marker text, so contents can be compared in one
// expression without a null check first.
std::string ReadEntry(Daxo::ResourceEntry* entry) {
  std::vector<uint8_t> bytes;
  if (!entry || !entry->ReadAll(bytes, 0)) return "<unreadable>";
  return std::string(bytes.begin(), bytes.end());
}

class FSResourcePathTest : public ::testing::Test {
 protected:
  OrvaneTest::TempDir dir;
  Daxo::ResourceSystem system;
};

TEST_F(FSResourcePathTest, IdsAreFolderAndStem) {
  dir.WriteFile("fonts/main.ttf", "font");
  dir.WriteFile("main.txt", "top");
  dir.WriteFile("plain", "no extension");
  // The id ends before the last dot: `.hidden` becomes `dots/` and `a.b.c` becomes `dots/a.b`.
  // This differs from std::filesystem::path::stem, which keeps `.hidden` whole.
  dir.WriteFile("dots/.hidden", "empty stem");
  dir.WriteFile("dots/a.b.c", "two dots");
  std::filesystem::create_directory(dir / "fonts/sub");
  Daxo::FSResourcePath path(&system, dir.path());

  Daxo::ResourceEntry* font = path.Find("fonts/main");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetId(), "fonts/main");
  EXPECT_EQ(font->GetExtension(), ".ttf");
  EXPECT_EQ(font->GetSystem(), &system);
  EXPECT_EQ(ReadEntry(font), "font");
  EXPECT_EQ(ReadEntry(path.Find("main")), "top");
  EXPECT_EQ(ReadEntry(path.Find("plain")), "no extension");
  EXPECT_EQ(path.Find("plain")->GetExtension(), "");
  EXPECT_EQ(ReadEntry(path.Find("dots/")), "empty stem");
  EXPECT_EQ(ReadEntry(path.Find("dots/a.b")), "two dots");

  // Ids are case-sensitive, even where only one letter differs.
  EXPECT_EQ(path.Find("fonts/Main"), nullptr);
  EXPECT_EQ(path.Find("fonts/sub"), nullptr);  // a folder is not a resource
  EXPECT_EQ(path.Find("fonts"), nullptr);
  EXPECT_EQ(path.Find("missing/thing"), nullptr);
}

TEST_F(FSResourcePathTest, FoldersAreScannedOnce) {
  dir.WriteFile("a/one.pdb", "1");
  Daxo::FSResourcePath path(&system, dir.path());
  // This miss already scans folder `a`, so the file written next stays unknown to this path
  // object.
  EXPECT_EQ(path.Find("a/two"), nullptr);
  dir.WriteFile("a/two.pdb", "2");
  EXPECT_EQ(path.Find("a/two"), nullptr);
  EXPECT_NE(path.Find("a/one"), nullptr);
  EXPECT_EQ(path.Find("a/one"), path.Find("a/one"));
  std::vector<std::string> names;
  EXPECT_TRUE(path.List("a", names));
  EXPECT_EQ(names, std::vector<std::string>{"one"});
}

TEST_F(FSResourcePathTest, ListGivesSortedStemsOfFilesOnly) {
  dir.WriteFile("pdbs/world.pdb", "w");
  dir.WriteFile("pdbs/base.pdb", "b");
  dir.WriteFile("pdbs/Zeta.pdb", "z");
  std::filesystem::create_directory(dir / "pdbs/folder");
  Daxo::FSResourcePath path(&system, dir.path());
  // The list is replaced, not appended to: the stale name has to vanish, and a failed listing
  // empties it too.
  std::vector<std::string> names = {"stale"};
  EXPECT_TRUE(path.List("pdbs", names));
  // Names sort by byte value, which puts `Z` (0x5A) ahead of `b` (0x62).
  EXPECT_EQ(names, (std::vector<std::string>{"Zeta", "base", "world"}));
  EXPECT_FALSE(path.List("missing", names));
  EXPECT_TRUE(names.empty());
}

TEST_F(FSResourcePathTest, DuplicateStemsInOneFolderAreFatal) {
  dir.WriteFile("ui/main.dds", "a");
  dir.WriteFile("ui/main.bmp", "b");
  dir.WriteFile("ui/other.dds", "c");
  Daxo::FSResourcePath path(&system, dir.path());
  // The clash is between the two `main` files, yet a lookup of `other` meets it, since the whole
  // folder is checked and not just the id asked for.
  EXPECT_FATAL_DETAIL(path.Find("ui/other"), OrvaneTest::FatalHead("Daxo/ResourceSystem/FSResourcePath", 88),
                      "Multiple resources with same id: main");
  std::vector<std::string> names;
  EXPECT_FATAL_DETAIL(path.List("ui", names), OrvaneTest::FatalHead("Daxo/ResourceSystem/FSResourcePath", 88),
                      "Multiple resources with same id: main");
}

// A FIFO, a socket or a broken link in a data folder is no resource; reading one would wait forever.
TEST_F(FSResourcePathTest, OnlyRegularFilesAreResources) {
  dir.WriteFile("controls/main/frame.bmp", "frame");
  ASSERT_EQ(::mkfifo((dir / "controls/main/logo.bmp").c_str(), 0644), 0);
  std::filesystem::create_symlink(dir / "controls/main/frame.bmp", dir / "controls/main/linked.bmp");
  std::filesystem::create_symlink(dir / "controls/main/gone.bmp", dir / "controls/main/broken.bmp");
  // What a link leads to decides: this one ends at the FIFO and is no resource, while `linked`
  // ends at a regular file and is one.
  std::filesystem::create_symlink(dir / "controls/main/logo.bmp", dir / "controls/main/fifo.bmp");
  Daxo::FSResourcePath path(&system, dir.path());
  EXPECT_EQ(path.Find("controls/main/logo"), nullptr);
  EXPECT_EQ(path.Find("controls/main/broken"), nullptr);
  EXPECT_EQ(path.Find("controls/main/fifo"), nullptr);
  EXPECT_EQ(ReadEntry(path.Find("controls/main/linked")), "frame");
  std::vector<std::string> names;
  EXPECT_TRUE(path.List("controls/main", names));
  EXPECT_EQ(names, (std::vector<std::string>{"frame", "linked"}));

  // One that became a FIFO after the folder was scanned fails to read at once.
  Daxo::ResourceEntry* frame = path.Find("controls/main/frame");
  ASSERT_NE(frame, nullptr);
  // The entry found above outlives its file, so the file's type has to be checked again when
  // reading; opening a FIFO to read normally blocks until a writer comes.
  std::filesystem::remove(dir / "controls/main/frame.bmp");
  ASSERT_EQ(::mkfifo((dir / "controls/main/frame.bmp").c_str(), 0644), 0);
  EXPECT_EQ(ReadEntry(frame), "<unreadable>");
  char byte = 0;
  // Asking for zero bytes does not help: the read still fails.
  EXPECT_FALSE(frame->Read(&byte, 0));

  // An archive location that is a FIFO is skipped like a missing one.
  ASSERT_EQ(::mkfifo((dir / "data.pak").c_str(), 0644), 0);
  system.AddPath(dir / "data.pak");
  EXPECT_EQ(system.PathCount(), 0u);
}

TEST_F(FSResourcePathTest, ReadsAreExactAndFailWhenTheFileIsGone) {
  dir.WriteFile("a.bin", "0123456789");
  Daxo::FSResourcePath path(&system, dir.path());
  Daxo::ResourceEntry* entry = path.Find("a");
  ASSERT_NE(entry, nullptr);
  char buffer[16] = {};
  EXPECT_TRUE(entry->Read(buffer, 4));
  EXPECT_EQ(std::string(buffer, 4), "0123");
  // The file holds 10 bytes, so a request for 11 fails instead of giving a short read.
  EXPECT_FALSE(entry->Read(buffer, 11));
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(entry->ReadAll(bytes, 3));
  // The second argument asks for extra room behind the contents: 10 + 3 = 13 bytes, with a zero in
  // the last.
  EXPECT_EQ(bytes.size(), 13u);
  EXPECT_EQ(bytes[12], 0);
  std::filesystem::remove(dir / "a.bin");
  uint64_t size = 0;
  EXPECT_FALSE(entry->GetSize(size));
  EXPECT_FALSE(entry->Read(buffer, 1));
  EXPECT_FALSE(entry->ReadAll(bytes, 0));
}

}  // namespace
