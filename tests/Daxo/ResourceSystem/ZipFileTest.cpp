#include "Daxo/ResourceSystem/ZipFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Daxo/ResourceSystem/ZipResourcePath.h"
#include "common/ZipArchive.h"
#include "support/FatalHook.h"
#include "support/TempDir.h"

namespace {

using OrvaneTools::ZipArchive;

std::string ReadZipEntry(Daxo::ResourceEntry* entry) {
  std::vector<uint8_t> bytes;
  if (!entry || !entry->ReadAll(bytes, 0)) return "<unreadable>";
  return std::string(bytes.begin(), bytes.end());
}

// Little-endian fields of an archive that libzip wrote, read and overwritten to damage it by hand.
uint32_t Field(const std::string& archive, size_t at, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(archive.at(at + i));
  return value;
}

void SetField(std::string& archive, size_t at, int bytes, uint32_t value) {
  for (int i = 0; i < bytes; ++i) archive.at(at + i) = static_cast<char>(value >> (8 * i));
}

// Where central directory record `index` begins: the end record gives the first, each record's name,
// extra field and comment lengths the next.
size_t CentralRecord(const std::string& archive, int index) {
  size_t at = Field(archive, archive.size() - 22 + 16, 4);
  for (int i = 0; i < index; ++i)
    at += 46 + Field(archive, at + 28, 2) + Field(archive, at + 30, 2) + Field(archive, at + 32, 2);
  EXPECT_EQ(Field(archive, at, 4), 0x02014B50u) << "central record " << index;
  return at;
}

std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
  return bytes;
}

class ZipFileTest : public ::testing::Test {
 protected:
  std::string Write(const ZipArchive& zip, const std::string& name = "a.pak") {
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
  ZipArchive zip;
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
  EXPECT_EQ(ReadZipEntry(font), binary);
  EXPECT_EQ(ReadZipEntry(path.Find("texts/long")), text);
  EXPECT_EQ(ReadZipEntry(path.Find("texts/binary")), binary);
  EXPECT_EQ(ReadZipEntry(path.Find("empty")), "");
  EXPECT_EQ(ReadZipEntry(path.Find("texts/empty")), "");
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
  EXPECT_EQ(ReadZipEntry(path.Find("notes/poem")), OrvaneTest::ReadWholeFile(source + "poem.txt"));
  EXPECT_EQ(ReadZipEntry(path.Find("notes/raw")), OrvaneTest::ReadWholeFile(source + "raw.bin"));
  EXPECT_EQ(path.Find("notes/raw")->GetExtension(), ".bin");
  std::vector<std::string> names;
  EXPECT_TRUE(path.List("notes", names));
  EXPECT_EQ(names, (std::vector<std::string>{"poem", "raw"}));
}

TEST_F(ZipFileTest, FoldersNamesAndDuplicates) {
  ZipArchive zip;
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
  EXPECT_EQ(ReadZipEntry(path.Find("ui/back/main")), "backslashes");
  EXPECT_EQ(path.Find("ui/back/main")->GetExtension(), ".dds");
  EXPECT_TRUE(path.List("v1.2", names));
  EXPECT_EQ(names, std::vector<std::string>{"notes"});
  EXPECT_EQ(ReadZipEntry(path.Find("v1.2/notes")), "dotted folder");
  EXPECT_FALSE(path.List("missing", names));

  // The resource system removes the duplicate.
  system.AddPath(dir / "a.pak");
  system.ListResources("ui/back", names);
  EXPECT_EQ(names, (std::vector<std::string>{"b", "main"}));
}

TEST_F(ZipFileTest, PartialReads) {
  ZipArchive zip;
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
  ZipArchive zip;
  zip.AddDeflated("short.bin", "01234");
  zip.AddDeflated("garbage.bin", "a deflated entry whose data is overwritten");
  std::string bytes = zip.Bytes();
  // Inflates to 5 bytes, but claims 10: the rest of the buffer would be left unwritten.
  SetField(bytes, CentralRecord(bytes, 0) + 24, 4, 10);
  // The data of the second entry replaced by bytes that are no deflate stream.
  const size_t local = Field(bytes, CentralRecord(bytes, 1) + 42, 4);
  const size_t data = local + 30 + Field(bytes, local + 26, 2) + Field(bytes, local + 28, 2);
  for (size_t i = 0; i < Field(bytes, CentralRecord(bytes, 1) + 20, 4); ++i) bytes[data + i] = '\xFF';
  Daxo::ZipResourcePath path(&system, WriteBytes(bytes));
  std::vector<uint8_t> read;
  EXPECT_FALSE(path.Find("short")->ReadAll(read, 0));
  EXPECT_FALSE(path.Find("garbage")->ReadAll(read, 0));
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
    EXPECT_EQ(ReadZipEntry(path.Find("s")), "abc");
    EXPECT_EQ(ReadZipEntry(path.Find("d")), "abc");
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

  // An archive our tools write, its stored and its deflated entry each given a wrong CRC-32 in the
  // central directory.
  ZipArchive zip;
  zip.AddStored("texts/plain.txt", "plain text");
  zip.AddDeflated("texts/packed.txt", std::string(3000, 'p'));
  for (int index : {0, 1}) {
    std::string bytes = zip.Bytes();
    const size_t record = CentralRecord(bytes, index);
    SetField(bytes, record + 16, 4, Field(bytes, record + 16, 4) ^ 0x00010000u);
    const std::string archive = WriteBytes(bytes, "written.pak");
    Daxo::ZipResourcePath written(&system, archive);
    const std::string name = index == 0 ? "texts/plain" : "texts/packed";
    EXPECT_FATAL(ReadZipEntry(written.Find(name)), OrvaneTest::FatalHead("Daxo/ResourceSystem/ZipFile", 170) +
                                                       " (" + archive + ": " + name + ".txt)");
  }

  // The same in an archive made by another tool: the last byte of its stored entry.
  std::string made = OrvaneTest::ReadWholeFile(OrvaneTest::FixturePath("zip/tool-made.zip"));
  const size_t directory =
      static_cast<uint8_t>(made[made.size() - 6]) | static_cast<uint8_t>(made[made.size() - 5]) << 8;
  made[directory - 1] = static_cast<char>(made[directory - 1] ^ 0x01);
  const std::string archive = WriteBytes(made, "tool-made.pak");
  Daxo::ZipResourcePath path(&system, archive);
  EXPECT_EQ(ReadZipEntry(path.Find("notes/poem")).size(), 2150u);
  EXPECT_FATAL(
      ReadZipEntry(path.Find("notes/raw")),
      OrvaneTest::FatalHead("Daxo/ResourceSystem/ZipFile", 170) + " (" + archive + ": notes/raw.bin)");
}

// A look at an entry's header inflates only its first bytes and leaves the checksum to the whole read.
TEST_F(ZipFileTest, HeadReadsTakeTheFirstBytesOnly) {
  const std::string binary = Pattern(70000);
  ZipArchive zip;
  zip.AddStored("stored.bin", "0123456789");
  zip.AddDeflated("deflated.bin", "0123456789");
  zip.AddDeflated("long.bin", binary, 1);
  zip.AddDeflated("empty.bin", "");
  Daxo::ZipFile file(Write(zip));
  char buffer[128] = {};
  for (const char* id : {"stored", "deflated"}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(file.ReadHead(*file.FindEntry(id), buffer, 4));
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_TRUE(file.ReadHead(*file.FindEntry(id), buffer, 10));
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    EXPECT_FALSE(file.ReadHead(*file.FindEntry(id), buffer, 11));
  }
  EXPECT_TRUE(file.ReadHead(*file.FindEntry("long"), buffer, sizeof(buffer)));
  EXPECT_EQ(std::string(buffer, sizeof(buffer)), binary.substr(0, sizeof(buffer)));
  EXPECT_TRUE(file.ReadHead(*file.FindEntry("empty"), buffer, 0));

  // Damage behind the head (the last byte of both hand-laid entries) is left to the whole read.
  std::string damaged = HandLaidArchive();
  damaged[37] = 'x';
  damaged[80] = 'x';
  Daxo::ZipFile hand(WriteBytes(damaged, "hand.pak"));
  for (const char* id : {"s", "d"}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(hand.ReadHead(*hand.FindEntry(id), buffer, 2));
    EXPECT_EQ(std::string(buffer, 2), "ab");
    EXPECT_FALSE(hand.ReadHead(*hand.FindEntry(id), buffer, 4));
  }
  // A deflate stream broken from its start gives nothing.
  std::string broken = HandLaidArchive();
  broken[73] = '\x07';  // a reserved block type
  Daxo::ZipFile brokenFile(WriteBytes(broken, "broken.pak"));
  EXPECT_FALSE(brokenFile.ReadHead(*brokenFile.FindEntry("d"), buffer, 1));
}

TEST_F(ZipFileTest, StructuralFaultsAreFatalNamingTheArchive) {
  auto expectFatal = [&](const std::string& archive, int line) {
    EXPECT_FATAL(Daxo::ZipFile file(archive),
                 OrvaneTest::FatalHead("Daxo/ResourceSystem/ZipFile", line) + " (" + archive + ")");
  };
  expectFatal(dir / "missing.pak", 13);

  // Archives that libzip writes and the game refuses: another method, an archive comment.
  ZipArchive bzip2;
  bzip2.AddBzip2("a.bin", std::string(100, 'z'));
  expectFatal(Write(bzip2), 95);
  ZipArchive commented;
  commented.AddStored("a.bin", "a");
  commented.SetComment("comment");
  expectFatal(Write(commented), 62);

  // Damaged by hand from a sound archive of one stored entry.
  ZipArchive good;
  good.AddStored("fonts/main.ttf", "0123456789");
  const std::string bytes = good.Bytes();
  const size_t end = bytes.size() - 22;
  const size_t directory = CentralRecord(bytes, 0);
  ASSERT_EQ(Field(bytes, directory + 28, 2), 14u);  // the name, with no extra field or comment
  ASSERT_EQ(Field(bytes, directory + 30, 2) + Field(bytes, directory + 32, 2), 0u);
  ASSERT_EQ(directory + 46 + 14, end);
  struct Case {
    const char* what;
    size_t at;
    int bytes;
    uint32_t value;
    int line;
  } cases[] = {
      {"stored sizes that differ", directory + 24, 4, 11, 106},
      {"directory offset behind the directory's end", end + 16, 4, uint32_t(end) + 1, 78},
      {"a local header offset that puts the data past the directory", directory + 42, 4, 0x4000, 125},
      {"a record comment that runs past the directory", directory + 32, 2, 0x10, 139},
      {"more entries than the directory holds", end + 10, 2, 9, 91},
      {"a name that runs past the directory", directory + 28, 2, 15, 123},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string damaged = bytes;
    SetField(damaged, c.at, c.bytes, c.value);
    expectFatal(WriteBytes(damaged), c.line);
  }
  expectFatal(WriteBytes(bytes.substr(0, 10)), 62);  // shorter than an end record
  expectFatal(WriteBytes(bytes + "x"), 62);          // no end record at the end
}

TEST_F(ZipFileTest, ImpossibleDeflateRatioIsFatal) {
  ZipArchive zip;
  zip.AddDeflated("bomb.bin", "x");
  std::string bytes = zip.Bytes();
  ASSERT_EQ(Field(bytes, CentralRecord(bytes, 0) + 10, 2), 8u);  // deflated
  SetField(bytes, CentralRecord(bytes, 0) + 24, 4, 0x7FFFFFFF);
  const std::string archive = WriteBytes(bytes);
  EXPECT_FATAL(Daxo::ZipFile file(archive),
               OrvaneTest::FatalHead("Daxo/ResourceSystem/ZipFile", 126) + " (" + archive + ")");
}

}  // namespace
