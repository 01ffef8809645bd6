#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Core/PdbFile.h"
#include "Core/PdbWriter.h"
#include "Core/SArchive.h"
#include "Core/SFileStore.h"
#include "Daxo/ResourceSystem/Blob.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "support/FatalHook.h"
#include "support/TempDir.h"

namespace {

// Stands in for the world loader: record 3999 holds the short name, the title and the two bytes.
bool ReadTestHeader(SGame*, PdbFile& database, SWorldFileEntry& entry) {
  std::unique_ptr<PdbRecord> record = database.ReadRecord(PdbFile::kWorldHeaderRecord);
  if (!record) return false;
  SArchive archive(nullptr);
  archive.AttachRecord(*record);
  if (!archive.CheckTag(0x9E)) return false;
  archive.SerializeString(entry.worldId);
  archive.SerializeString(entry.title);
  archive.SerializeByte(entry.kind);
  archive.SerializeByte(entry.secondKind);
  return true;
}

class WorldScan : public ::testing::Test {
 protected:
  void SetUp() override {
    Daxo::ResourceSystem::Initialize();
    Resources().RemovePaths();
    Resources().ClearCache();
    Resources().RegisterFactory(".pdb", &Daxo::Blob::Create);
    PdbFile::SetWorldInfoReader(&ReadTestHeader);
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
    bool withHeader = true;
  };

  // Writes the worlds as "<location>/pdbs/<file>.pdb".
  void Write(const std::string& location, const World& world) {
    SFileStore store(nullptr, dir / location);
    PdbWriter writer(nullptr, &store);
    std::memcpy(writer.header.type, world.type, 4);
    std::memcpy(writer.header.creator, world.creator, 4);
    writer.header.modificationDate = world.date;
    const uint8_t other[4] = {1, 2, 3, 4};
    writer.AddRecord(1, other, 4);
    if (world.withHeader) {
      SArchive archive(nullptr);
      archive.BeginWrite();
      uint8_t kind = 2, second = 5;
      std::string id = world.worldId, title = std::string("Title of ") + world.file;
      archive.SerializeTag(0x9E);
      archive.SerializeString(id);
      archive.SerializeString(title);
      archive.SerializeByte(kind);
      archive.SerializeByte(second);
      writer.AddRecord(PdbFile::kWorldHeaderRecord, archive.GetBuffer(), archive.GetSize());
    }
    std::vector<uint8_t> image;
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

TEST_F(WorldScan, SkipsBuiltInPackagesOtherCodesAndUnreadableHeaders) {
  Write("one", {"OrvaneBase", "base", 1});
  Write("one", {"OrvaneRes", "bres", 1});
  Write("one", {"OrvaneMusic", "bmus", 1});
  Write("one", {"OrvaneSound", "bsnd", 1});
  Write("one", {"save", "save", 1, "OrvS", "OrvS"});
  Write("one", {"creator", "crea", 1, "OrvW", "Orvx"});
  Write("one", {"type", "type", 1, "OrvD", "Orva"});
  Write("one", {"noheader", "none", 1, "OrvW", "Orva", false});
  Write("one", {"good", "good", 1});
  Resources().AddPath(dir / "one");

  std::vector<SWorldFileEntry> list = Scan();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].worldId, "good");

  PdbFile::SetWorldInfoReader(nullptr);  // without the world loader nothing is readable
  EXPECT_TRUE(Scan().empty());
}

TEST_F(WorldScan, DatabasesOpenFromTheResources) {
  Write("one", {"OrvaneData", "data", 7, "OrvD", "Orva"});
  Resources().AddPath(dir / "one");
  SFileStore store(nullptr, dir.path());
  PdbFile file(nullptr, &store);
  ASSERT_TRUE(file.Open("OrvaneData"));
  EXPECT_NE(file.ReadRecord(1), nullptr);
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

}  // namespace
