#include "Daxo/ResourceSystem/ZipFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Daxo/ResourceSystem/ZipResourcePath.h"
#include "common/ZipWriter.h"
#include "support/FatalHook.h"
#include "support/TempDir.h"

namespace {

using OrvaneTools::ZipWriter;

std::string ReadEntry(Daxo::ResourceEntry* entry) {
  std::vector<uint8_t> bytes;
  if (!entry || !entry->ReadAll(bytes, 0)) return "<unreadable>";
  return std::string(bytes.begin(), bytes.end());
}

std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
  return bytes;
}

class ZipFileTest : public ::testing::Test {
 protected:
  std::string Write(const ZipWriter& zip, const std::string& name = "a.pak") {
    EXPECT_TRUE(zip.WriteTo(dir / name));
    return dir / name;
  }
  std::string WriteBytes(const std::string& bytes, const std::string& name = "a.pak") {
    dir.WriteFile(name, bytes);
    return dir / name;
  }

  OrvaneTest::TempDir dir;
  Daxo::ResourceSystem system;
};

TEST_F(ZipFileTest, StoredAndDeflatedEntriesReadBackByteExact) {
  const std::string text(5000, 'a');
  const std::string binary = Pattern(70000);
  ZipWriter zip;
  zip.AddStored("fonts/main.ttf", binary);
  zip.AddDeflated("texts/long.txt", text);
  zip.AddDeflated("texts/binary.bin", binary, 1);
  zip.AddStored("empty.dat", "");
  zip.AddDeflated("texts/empty.txt", "");
  Daxo::ZipResourcePath path(&system, Write(zip));

  Daxo::ResourceEntry* font = path.Find("fonts/main");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetExtension(), ".ttf");
  EXPECT_EQ(font->GetId(), "fonts/main");
  EXPECT_EQ(ReadEntry(font), binary);
  EXPECT_EQ(ReadEntry(path.Find("texts/long")), text);
  EXPECT_EQ(ReadEntry(path.Find("texts/binary")), binary);
  EXPECT_EQ(ReadEntry(path.Find("empty")), "");
  EXPECT_EQ(ReadEntry(path.Find("texts/empty")), "");
  EXPECT_EQ(path.Find("texts/missing"), nullptr);
  EXPECT_EQ(path.Find("fonts/main"), font);

  std::vector<uint8_t> bytes;
  ASSERT_TRUE(font->ReadAll(bytes, 2));
  EXPECT_EQ(bytes.size(), binary.size() + 2);
  EXPECT_EQ(bytes.back(), 0);
}

TEST_F(ZipFileTest, AnArchiveMadeByAnotherToolReadsBack) {
  Daxo::ZipResourcePath path(&system, OrvaneTest::FixturePath("zip/tool-made.zip"));
  const std::string source = OrvaneTest::FixturePath("zip/tool-made/notes/");
  EXPECT_EQ(ReadEntry(path.Find("notes/poem")), OrvaneTest::ReadWholeFile(source + "poem.txt"));
  EXPECT_EQ(ReadEntry(path.Find("notes/raw")), OrvaneTest::ReadWholeFile(source + "raw.bin"));
  EXPECT_EQ(path.Find("notes/raw")->GetExtension(), ".bin");
  std::vector<std::string> names;
  EXPECT_TRUE(path.List("notes", names));
  EXPECT_EQ(names, (std::vector<std::string>{"poem", "raw"}));
}

TEST_F(ZipFileTest, FoldersNamesAndDuplicates) {
  ZipWriter zip;
  zip.AddFolder("empty");
  zip.AddStored("fonts/main.ttf", "ttf");
  zip.AddStored("ui\\back\\main.dds", "backslashes");
  zip.AddStored("ui/back/main.bmp", "second");
  zip.AddStored("ui/back/b.dds", "b");
  zip.AddStored("top.pdb", "top");
  zip.AddStored("v1.2/notes.txt", "dotted folder");
  Daxo::ZipResourcePath path(&system, Write(zip));

  std::vector<std::string> names;
  EXPECT_TRUE(path.List("fonts", names));  // no folder record needed
  EXPECT_EQ(names, std::vector<std::string>{"main"});
  EXPECT_TRUE(path.List("empty", names));
  EXPECT_TRUE(names.empty());
  EXPECT_TRUE(path.List("", names));
  EXPECT_EQ(names, std::vector<std::string>{"top"});
  // The earlier of two entries with one id wins; the folder lists both.
  EXPECT_TRUE(path.List("ui/back", names));
  EXPECT_EQ(names, (std::vector<std::string>{"b", "main", "main"}));
  EXPECT_EQ(ReadEntry(path.Find("ui/back/main")), "backslashes");
  EXPECT_EQ(path.Find("ui/back/main")->GetExtension(), ".dds");
  EXPECT_TRUE(path.List("v1.2", names));
  EXPECT_EQ(names, std::vector<std::string>{"notes"});
  EXPECT_EQ(ReadEntry(path.Find("v1.2/notes")), "dotted folder");
  EXPECT_FALSE(path.List("missing", names));

  // The resource system removes the duplicate.
  system.AddPath(dir / "a.pak");
  system.ListResources("ui/back", names);
  EXPECT_EQ(names, (std::vector<std::string>{"b", "main"}));
}

TEST_F(ZipFileTest, PartialReads) {
  ZipWriter zip;
  zip.AddStored("stored.bin", "0123456789");
  zip.AddDeflated("deflated.bin", "0123456789");
  Daxo::ZipFile file(Write(zip));
  const Daxo::ZipFile::Entry* stored = file.FindEntry("stored");
  const Daxo::ZipFile::Entry* deflated = file.FindEntry("deflated");
  ASSERT_TRUE(stored && deflated);
  char buffer[16] = {};
  EXPECT_TRUE(file.Read(*stored, buffer, 4));
  EXPECT_EQ(std::string(buffer, 4), "0123");
  EXPECT_FALSE(file.Read(*stored, buffer, 11));
  EXPECT_FALSE(file.Read(*deflated, buffer, 4));
  EXPECT_FALSE(file.Read(*deflated, buffer, 11));
  EXPECT_TRUE(file.Read(*deflated, buffer, 10));
  EXPECT_EQ(std::string(buffer, 10), "0123456789");
}

TEST_F(ZipFileTest, EntriesThatLieAboutTheirDataFailToRead) {
  ZipWriter zip;
  // Inflates to 5 bytes, but claims 10: the rest of the buffer would be left unwritten.
  zip.AddRaw("short.bin", 8, ZipWriter::Deflate("01234"), 10, 0);
  zip.AddRaw("garbage.bin", 8, "\xFF\xFF\xFF\xFF", 4, 0);
  Daxo::ZipResourcePath path(&system, Write(zip));
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(path.Find("short")->ReadAll(bytes, 0));
  EXPECT_FALSE(path.Find("garbage")->ReadAll(bytes, 0));
}

// Two entries holding "abc", laid out by hand: "s.txt" stored and "d.txt" deflated as one stored
// deflate block, each with the CRC-32 of "abc" (C2 41 24 35).
std::string HandLaidArchive() {
  using namespace std::string_literals;
  return
      // local header of s.txt at 0, its data at 35
      "PK\x03\x04\x0A\0\0\0\0\0\0\0\0\0\xC2\x41\x24\x35\x03\0\0\0\x03\0\0\0\x05\0\0\0s.txtabc"s
      // local header of d.txt at 38, its deflate block at 73, the block's bytes at 78
      "PK\x03\x04\x14\0\0\0\x08\0\0\0\0\0\xC2\x41\x24\x35\x08\0\0\0\x03\0\0\0\x05\0\0\0d.txt"
      "\x01\x03\0\xFC\xFF"
      "abc"s
      // central directory at 81
      "PK\x01\x02\x14\0\x0A\0\0\0\0\0\0\0\0\0\xC2\x41\x24\x35\x03\0\0\0\x03\0\0\0\x05\0\0\0\0\0\0\0"
      "\0\0\0\0\0\0\0\0\0\0s.txt"s
      "PK\x01\x02\x14\0\x14\0\0\0\x08\0\0\0\0\0\xC2\x41\x24\x35\x08\0\0\0\x03\0\0\0\x05\0\0\0\0\0\0\0"
      "\0\0\0\0\0\0\x26\0\0\0d.txt"s
      // end record: 2 entries, directory of 102 bytes at 81
      "PK\x05\x06\0\0\0\0\x02\0\x02\0\x66\0\0\0\x51\0\0\0\0\0"s;
}

// An entry overwritten in place still inflates (or is stored) but no longer matches its CRC-32.
TEST_F(ZipFileTest, DataThatMissesItsChecksumIsFatalNamingArchiveAndEntry) {
  const std::string good = HandLaidArchive();
  ASSERT_EQ(good.size(), 205u);
  {
    Daxo::ZipResourcePath path(&system, WriteBytes(good));
    EXPECT_EQ(ReadEntry(path.Find("s")), "abc");
    EXPECT_EQ(ReadEntry(path.Find("d")), "abc");
  }
  auto expectCrcFault = [&](size_t at, const std::string& entry, uint64_t count) {
    std::string bytes = good;
    bytes[at] = 'x';
    const std::string archive = WriteBytes(bytes, "damaged.pak");
    Daxo::ZipFile file(archive);
    char buffer[3] = {};
    EXPECT_FATAL(
        file.Read(*file.FindEntry(entry.substr(0, 1)), buffer, count),
        OrvaneTest::FatalHead("Daxo/ResourceSystem/ZipFile", 170) + " (" + archive + ": " + entry + ")");
  };
  expectCrcFault(37, "s.txt", 3);
  expectCrcFault(37, "s.txt", 1);  // damage behind the bytes asked for is found too
  expectCrcFault(80, "d.txt", 3);

  // The same in an archive made by another tool: the last byte of its stored entry.
  std::string made = OrvaneTest::ReadWholeFile(OrvaneTest::FixturePath("zip/tool-made.zip"));
  const size_t directory =
      static_cast<uint8_t>(made[made.size() - 6]) | static_cast<uint8_t>(made[made.size() - 5]) << 8;
  made[directory - 1] = static_cast<char>(made[directory - 1] ^ 0x01);
  const std::string archive = WriteBytes(made, "tool-made.pak");
  Daxo::ZipResourcePath path(&system, archive);
  EXPECT_EQ(ReadEntry(path.Find("notes/poem")).size(), 2150u);
  EXPECT_FATAL(ReadEntry(path.Find("notes/raw")), OrvaneTest::FatalHead("Daxo/ResourceSystem/ZipFile", 170) +
                                                      " (" + archive + ": notes/raw.bin)");
}

TEST_F(ZipFileTest, StructuralFaultsAreFatalNamingTheArchive) {
  auto expectFatal = [&](const std::string& archive, int line) {
    EXPECT_FATAL(Daxo::ZipFile file(archive),
                 OrvaneTest::FatalHead("Daxo/ResourceSystem/ZipFile", line) + " (" + archive + ")");
  };
  expectFatal(dir / "missing.pak", 13);

  ZipWriter bzip2;
  bzip2.AddRaw("a.bin", 12, "xx", 2, 0);
  expectFatal(Write(bzip2), 95);

  ZipWriter sizes;
  sizes.AddRaw("a.bin", 0, "abc", 4, 0);
  expectFatal(Write(sizes), 106);

  ZipWriter good;
  good.AddStored("fonts/main.ttf", "0123456789");
  good.AddDeflated("b.txt", std::string(100, 'b'));
  const std::string bytes = good.Finish();

  expectFatal(WriteBytes(bytes.substr(0, 10)), 62);  // shorter than an end record
  expectFatal(WriteBytes(bytes + "comment"), 62);    // archive comment

  // Directory offset behind the directory's end.
  std::string offset = bytes;
  offset[offset.size() - 3] = '\x7F';
  expectFatal(WriteBytes(offset), 78);

  // A local header offset that puts the data past the directory.
  const size_t directory =
      static_cast<uint8_t>(bytes[bytes.size() - 6]) | static_cast<uint8_t>(bytes[bytes.size() - 5]) << 8;
  std::string local = bytes;
  local[directory + 42 + 1] = '\x40';
  expectFatal(WriteBytes(local), 125);

  // A comment that runs past the directory.
  std::string comment = bytes;
  comment[directory + 46 + 14 + 32] = '\x10';
  expectFatal(WriteBytes(comment), 139);

  // More entries than the directory holds.
  std::string count = bytes;
  count[count.size() - 12] = '\x09';
  expectFatal(WriteBytes(count), 91);
}

TEST_F(ZipFileTest, ImpossibleDeflateRatioIsFatal) {
  ZipWriter zip;
  zip.AddRaw("bomb.bin", 8, std::string("\x03\x00", 2), 0x7FFFFFFF, 0);
  const std::string archive = Write(zip);
  EXPECT_FATAL(Daxo::ZipFile file(archive),
               OrvaneTest::FatalHead("Daxo/ResourceSystem/ZipFile", 126) + " (" + archive + ")");
}

}  // namespace
