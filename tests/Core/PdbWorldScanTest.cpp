#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Core/PdbFile.h"
#include "Core/PdbHeader.h"
#include "Core/PdbWriter.h"
#include "Core/SArchive.h"
#include "Core/SFileStore.h"
#include "Daxo/OS/Folders.h"
#include "Daxo/ResourceSystem/Blob.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SDungeonWorld.h"
#include "common/WorldRecordWriter.h"
#include "common/ZipArchive.h"
#include "support/FatalHook.h"
#include "support/TempDir.h"

namespace {

using OrvaneTools::WorldRecordWriter;
using Bytes = std::vector<uint8_t>;

// A header record of version 133 laid out by hand: value 7, the three tags, version, bytes A and B,
// the title "Isle", the id "isle", an empty further text, kind 2, second kind 5, one byte of padding
// before the surface's 16-bit width 9 and height 3, and the prefix "isle_s".
const Bytes kHandLaidHeader = {7,   0,   0, 0,   0x9E, 0x49, 0x11, 133, 1,   40,  'I', 's',
                               'l', 'e', 0, 'i', 's',  'l',  'e',  0,   0,   2,   5,   0,
                               9,   0,   3, 0,   'i',  's',  'l',  'e', '_', 's', 0};

class WorldScan : public ::testing::Test {
 protected:
  void SetUp() override {
    Daxo::ResourceSystem::Initialize();
    Resources().RemovePaths();
    Resources().ClearCache();
    Resources().RegisterFactory(".pdb", &Daxo::Blob::Create);
    PdbFile::SetWorldInfoReader(&SDungeonWorld::ReadFileInfo);
  }
  void TearDown() override {
    Resources().RemovePaths();
    Resources().ClearCache();
    PdbFile::SetWorldInfoReader(nullptr);
  }
  static Daxo::ResourceSystem& Resources() { return Daxo::ResourceSystem::Instance(); }

  struct World {
    const char* file;
    const char* worldId;
    uint32_t date;
    const char* type = "OrvW";
    const char* creator = "Orva";
    uint8_t version = 133;
    uint8_t kind = 2;
    // Changes the header record's bytes before the database is built (null: the writer's as they are).
    std::function<void(Bytes&)> damage = nullptr;
  };

  // A real world database from the world writer, as "<location>/pdbs/<file>.pdb".
  void Write(const std::string& location, const World& world) {
    WorldRecordWriter::Header header;
    header.worldId = world.worldId;
    header.title = std::string("Title of ") + world.file;
    header.version = world.version;
    header.kind = world.kind;
    header.secondKind = 5;
    PdbWriter writer(nullptr, nullptr);
    writer.header.SetName(world.file);
    std::memcpy(writer.header.type, world.type, 4);
    std::memcpy(writer.header.creator, world.creator, 4);
    writer.header.modificationDate = world.date;
    for (WorldRecordWriter::Record record : WorldRecordWriter(header).Records()) {
      if (record.id == WorldRecordWriter::kHeaderRecord && world.damage) {
        world.damage(record.bytes);
        if (record.bytes.empty()) continue;  // no header record at all
      }
      writer.AddRecord(record.id, record.bytes.data(), uint32_t(record.bytes.size()));
    }
    Bytes image;
    writer.BuildImage(image);
    dir.WriteFile(location + "/pdbs/" + world.file + ".pdb", std::string(image.begin(), image.end()));
  }

  std::vector<SWorldFileEntry> Scan() {
    SFileStore store(nullptr, dir.path());
    PdbFile file(nullptr, &store);
    std::vector<SWorldFileEntry> list(3);  // emptied first
    file.ListWorldFiles(list);
    return list;
  }

  OrvaneTest::TempDir dir;
};

TEST_F(WorldScan, ListsEachWorldOnceWithItsNewestDatabase) {
  Write("one", {"alpha", "wrld", 100});
  Write("one", {"gamma", "xtra", 50});
  Write("two", {"beta", "wrld", 200});  // newer: replaces alpha
  Write("two", {"delta", "xtra", 50});  // equal date: the first found stays
  Write("two", {"aaa", "newr", 300});
  Write("two", {"zzz", "newr", 250});  // older, found later: dropped
  Resources().AddPath(dir / "one");
  Resources().AddPath(dir / "two");

  std::vector<SWorldFileEntry> list = Scan();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].worldId, "newr");
  EXPECT_EQ(list[0].fileName, "aaa");
  EXPECT_EQ(list[0].date, 300u);
  EXPECT_EQ(list[1].worldId, "wrld");
  EXPECT_EQ(list[1].fileName, "beta");
  EXPECT_EQ(list[1].title, "Title of beta");
  EXPECT_EQ(list[1].date, 200u);
  EXPECT_EQ(list[1].kind, 2);
  EXPECT_EQ(list[1].secondKind, 5);
  EXPECT_EQ(list[1].loadWithGame, 1);
  EXPECT_EQ(list[2].worldId, "xtra");
  EXPECT_EQ(list[2].fileName, "delta");
}

// The kind byte exists from version 119 (else 1), the second kind byte from version 122 (else 0).
TEST_F(WorldScan, OlderHeadersGiveTheDefaultKinds) {
  Write("one", {"v118", "v118", 1, "OrvW", "Orva", 118, 3});
  Write("one", {"v119", "v119", 1, "OrvW", "Orva", 119, 3});
  Write("one", {"v122", "v122", 1, "OrvW", "Orva", 122, 3});
  Resources().AddPath(dir / "one");
  std::vector<SWorldFileEntry> list = Scan();
  ASSERT_EQ(list.size(), 3u);
  struct Case {
    const char* id;
    int kind;
    int secondKind;
  };
  for (const Case& c : {Case{"v118", 1, 0}, Case{"v119", 3, 0}, Case{"v122", 3, 5}}) {
    SCOPED_TRACE(c.id);
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.worldId == c.id; });
    ASSERT_NE(found, list.end());
    EXPECT_EQ(found->kind, c.kind);
    EXPECT_EQ(found->secondKind, c.secondKind);
  }
}

TEST_F(WorldScan, SkipsBuiltInPackagesOtherCodesAndUnreadableHeaders) {
  Write("one", {"OrvaneBase", "base", 1});
  Write("one", {"OrvaneRes", "bres", 1});
  Write("one", {"OrvaneMusic", "bmus", 1});
  Write("one", {"OrvaneSound", "bsnd", 1});
  Write("one", {"save", "save", 1, "OrvS", "OrvS"});
  Write("one", {"creator", "crea", 1, "OrvW", "Orvx"});
  Write("one", {"type", "type", 1, "OrvD", "Orva"});
  // Headers that do not read are passed over quietly: a stranger's file must not stop the game.
  Write("one", {"noheader", "none", 1, "OrvW", "Orva", 133, 2, [](Bytes& b) { b.clear(); }});
  Write("one", {"tag", "tagx", 1, "OrvW", "Orva", 133, 2, [](Bytes& b) { b[5] = 0x48; }});
  Write("one", {"cut", "cutx", 1, "OrvW", "Orva", 133, 2, [](Bytes& b) { b.resize(b.size() - 3); }});
  Write("one", {"unended", "unen", 1, "OrvW", "Orva", 133, 2, [](Bytes& b) { b.resize(14); }});
  Write("one", {"shortid", "ab", 1});
  Write("one", {"noid", "", 1});
  Write("one", {"good", "good", 1});
  Resources().AddPath(dir / "one");

  std::vector<SWorldFileEntry> list = Scan();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].worldId, "good");

  PdbFile::SetWorldInfoReader(nullptr);  // without the world loader nothing is readable
  EXPECT_TRUE(Scan().empty());
}

// A container whose record table does not read is left out too, with a line in the error log that
// names its file and the damage; the good world beside it is listed.
TEST_F(WorldScan, ADamagedContainerIsLeftOutWithALogLine) {
  Daxo::Folders::SetSavedGamesOverride(dir / "saved");
  Write("one", {"good", "good", 1});
  Write("one", {"broken", "brkn", 1});
  const std::string path = dir / "one/pdbs/broken.pdb";
  std::string bytes = dir.ReadFile("one/pdbs/broken.pdb");
  // The second record's offset before the first one's.
  bytes[PdbHeader::kSize + 8 + 2] = 0;
  bytes[PdbHeader::kSize + 8 + 3] = 0;
  dir.WriteFile("one/pdbs/broken.pdb", bytes);
  Resources().AddPath(dir / "one");
  std::vector<SWorldFileEntry> list = Scan();
  Daxo::Folders::SetSavedGamesOverride("");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].worldId, "good");
  const std::string log = dir.ReadFile("saved/Orvane/logs/errorlog.txt");
  EXPECT_EQ(log.rfind("The world \"" + path + "\" was left out: record 1 (id ", 0), 0u) << log;
  EXPECT_NE(log.find(") starts at offset 0, inside the header and record table.\n"), std::string::npos)
      << log;
}

// The same in an archive, and an entry whose packed bytes do not unpack: each damaged world is left out
// with its line, naming the archive and the entry, and the good one beside them is listed.
TEST_F(WorldScan, ADamagedWorldInAnArchiveIsLeftOutWithALogLine) {
  Daxo::Folders::SetSavedGamesOverride(dir / "saved");
  Write("one", {"good", "good", 1});
  Write("one", {"broken", "brkn", 1});
  Write("one", {"unpacks", "unpk", 1});
  std::string broken = dir.ReadFile("one/pdbs/broken.pdb");
  broken.resize(50);
  OrvaneTools::ZipArchive zip;
  zip.AddDeflated("pdbs/good.pdb", dir.ReadFile("one/pdbs/good.pdb"));
  zip.AddDeflated("pdbs/broken.pdb", broken);
  zip.AddDeflated("pdbs/unpacks.pdb", dir.ReadFile("one/pdbs/unpacks.pdb"));
  std::string pak = zip.Bytes();
  // The first byte of the entry's deflated data starts a last block of the reserved type.
  const size_t name = pak.find("pdbs/unpacks.pdb");
  ASSERT_NE(name, std::string::npos);
  const size_t extra = uint8_t(pak[name - 2]) | uint8_t(pak[name - 1]) << 8;
  pak[name + std::strlen("pdbs/unpacks.pdb") + extra] = char(0xFF);
  dir.WriteFile("data.pak", pak);
  Resources().RegisterFactory(".pdb", &Daxo::Blob::Create);
  Resources().AddPath(dir / "data.pak");
  std::vector<SWorldFileEntry> list = Scan();
  Daxo::Folders::SetSavedGamesOverride("");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].worldId, "good");
  const std::string archive = dir / "data.pak";
  EXPECT_EQ(dir.ReadFile("saved/Orvane/logs/errorlog.txt"),
            "The world \"" + archive +
                ":pdbs/broken.pdb\" was left out: its 50 bytes hold no header of 78.\n" + "The world \"" +
                archive +
                ":pdbs/unpacks.pdb\" was left out: " + OrvaneTest::FatalHead("Daxo/ResourceSystem/Blob", 12) +
                " [Failed to read \"" + archive + ":pdbs/unpacks.pdb\"]\n");
}

// The header read by hand-laid bytes, and the writer lays the same bytes: a layout mistake shared by
// writer and reader cannot pass.
TEST_F(WorldScan, TheHeaderRecordByItsBytes) {
  WorldRecordWriter::Header header;
  header.headerValue = 7;
  header.title = "Isle";
  header.worldId = "isle";
  header.kind = 2;
  header.secondKind = 5;
  header.surfaceWidth = 9;
  header.surfaceHeight = 3;
  header.surfacePrefix = "isle_s";
  EXPECT_EQ(WorldRecordWriter::HeaderRecord(header), kHandLaidHeader);

  PdbWriter writer(nullptr, nullptr);
  std::memcpy(writer.header.type, "OrvW", 4);
  std::memcpy(writer.header.creator, "Orva", 4);
  writer.AddRecord(PdbFile::kWorldHeaderRecord, kHandLaidHeader.data(), uint32_t(kHandLaidHeader.size()));
  Bytes image;
  writer.BuildImage(image);
  SFileStore store(nullptr, dir.path());
  PdbFile database(nullptr, &store);
  ASSERT_TRUE(database.OpenBytes("hand", image));

  SWorldFileEntry entry;
  ASSERT_TRUE(SDungeonWorld::ReadFileInfo(nullptr, database, entry));
  EXPECT_EQ(entry.worldId, "isle");
  EXPECT_EQ(entry.title, "Isle");
  EXPECT_EQ(entry.kind, 2);
  EXPECT_EQ(entry.secondKind, 5);

  SDungeonWorld world;
  ASSERT_TRUE(world.ReadInfo(database));
  EXPECT_EQ(world.headerValue, 7);
  EXPECT_EQ(world.version, 133);
  EXPECT_EQ(world.headerByteA, 1);
  EXPECT_EQ(world.headerByteB, 40);
  EXPECT_EQ(world.furtherText, "");
  EXPECT_EQ(world.surfaceWidth, 9);
  EXPECT_EQ(world.surfaceHeight, 3);
  EXPECT_EQ(world.surfacePrefix, "isle_s");
}

// A world not yet read holds header value 0, header bytes 1 and 40, world kind 1 and second kind 0.
TEST(WorldHeader, ANewWorldIsOfKindOne) {
  SDungeonWorld world;
  EXPECT_EQ(world.headerValue, 0);
  EXPECT_EQ(world.headerByteA, 1);
  EXPECT_EQ(world.headerByteB, 40);
  EXPECT_EQ(world.startLocation, 1);
  EXPECT_EQ(world.secondKind, 0);
}

TEST_F(WorldScan, DatabasesOpenFromTheResources) {
  Write("one", {"OrvaneData", "data", 7, "OrvD", "Orva"});
  Resources().AddPath(dir / "one");
  SFileStore store(nullptr, dir.path());
  PdbFile file(nullptr, &store);
  ASSERT_TRUE(file.Open("OrvaneData"));
  EXPECT_NE(file.ReadRecord(PdbFile::kWorldHeaderRecord), nullptr);
  EXPECT_FALSE(file.Open("OrvaneData", "OrvS"));

  SWorldFileEntry entry;
  entry.fileName = "OrvaneData";
  EXPECT_TRUE(file.OpenData(entry));
  EXPECT_EQ(file.GetHeader().modificationDate, 7u);

  Resources().AddPath(dir / "absent.pak");
  EXPECT_FATAL_DETAIL(
      file.Open("OrvaneMissing"), OrvaneTest::FatalHead("Daxo/ResourceSystem/ResourceSystem.h", 41),
      "Failed to load \"pdbs/OrvaneMissing\" (searched: " + dir / "absent.pak" + ", " + dir / "one" + ")");
}

// Records and reports name a database by the file it was read from: the folder's file, or the archive
// and the entry inside it.
TEST_F(WorldScan, RecordsNameTheFileOrArchiveTheDatabaseCameFrom) {
  Write("one", {"Folder", "fldr", 1});
  Write("two", {"Packed", "pack", 1});
  OrvaneTools::ZipArchive zip;
  zip.AddStored("pdbs/Packed.pdb", dir.ReadFile("two/pdbs/Packed.pdb"));
  ASSERT_TRUE(zip.WriteTo(dir / "data.pak"));
  Resources().AddPath(dir / "one");
  Resources().AddPath(dir / "data.pak");
  SFileStore store(nullptr, dir.path());
  PdbFile file(nullptr, &store);
  ASSERT_TRUE(file.Open("Folder"));
  EXPECT_EQ(file.ReadRecord(PdbFile::kWorldHeaderRecord)->name, dir / "one/pdbs/Folder.pdb record 3999");
  ASSERT_TRUE(file.Open("Packed"));
  EXPECT_EQ(file.ReadRecord(PdbFile::kWorldHeaderRecord)->name, dir / "data.pak:pdbs/Packed.pdb record 3999");
}

}  // namespace
