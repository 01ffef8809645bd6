/*
 * Loads single pictures through SMediaObject, from a picture file found by name or from a tagged
 * record of an in-memory database, and checks what each way leaves in the object. The resource
 * system is one shared instance, so the fixture empties its paths and cache before and after each
 * test. Broken records and slots outside the store's tables have to end in a fatal error at a
 * given place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "Core/PdbFile.h"
#include "Core/PdbWriter.h"
#include "Core/SFileStore.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/GameFixture.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "Game/SRawBitmap.h"
#include "common/BmpWriter.h"
#include "common/RawBitmapWriter.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

// A world database in memory whose records are given as bytes.
std::unique_ptr<PdbFile> Database(const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& records) {
  PdbWriter writer(nullptr, nullptr);
  for (const auto& [id, bytes] : records) writer.AddRecord(id, bytes.data(), uint32_t(bytes.size()));
  std::vector<uint8_t> image;
  writer.BuildImage(image);
  // The database is given this store's address and is returned to the caller, so the store is
  // static and outlives the call.
  static SFileStore store(nullptr, "/nonexistent");
  auto file = std::make_unique<PdbFile>(nullptr, &store);
  EXPECT_TRUE(file->OpenBytes("bres", image, nullptr));
  return file;
}

// A world's picture record is the tag '>' and three spare bytes, with the raw picture from offset
// 4.
std::vector<uint8_t> WorldPictureRecord(int width, int height) {
  std::vector<uint8_t> record = {'>', 0, 0, 0};
  std::vector<uint8_t> raw =
      OrvaneTools::RawBitmapWriter::Write(OrvaneTools::RgbaImage(width, height), false);
  record.insert(record.end(), raw.begin(), raw.end());
  return record;
}

class SMediaObjectLoadTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();
    resources.RemovePaths();
    resources.ClearCache();
    resources.RegisterFactory(".bmp", &Daxo::Image::Create);
  }
  void TearDown() override {
    Daxo::ResourceSystem::Instance().RemovePaths();
    Daxo::ResourceSystem::Instance().ClearCache();
    GameFixture::TearDown();
  }
};

TEST_F(SMediaObjectLoadTest, APictureFileOfTheNameComesFirstThenTheRecord) {
  std::filesystem::create_directories(temp / "res/worlds/bres");
  std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(OrvaneTools::RgbaImage(12, 7), 32);
  temp.WriteFile("res/worlds/bres/door01.bmp", std::string(bmp.begin(), bmp.end()));
  // The name bres_door01 is looked up as worlds/bres/door01 below this path: the part before the
  // underscore is the folder.
  Daxo::ResourceSystem::Instance().AddPath(temp / "res");

  SMediaObject fromFile;
  fromFile.name = "bres_door01";
  fromFile.Load();
  ASSERT_NE(fromFile.image, nullptr);
  EXPECT_EQ(fromFile.GetWidth(), 12);
  EXPECT_EQ(fromFile.GetHeight(), 7);

  std::unique_ptr<PdbFile> database = Database({{2100, WorldPictureRecord(6, 4)}});
  SMediaObject fromRecord;
  fromRecord.name = "bres_wall";
  fromRecord.database = database.get();
  fromRecord.recordId = 2100;
  fromRecord.Load();
  EXPECT_EQ(fromRecord.image, nullptr);
  ASSERT_NE(fromRecord.rawBitmap, nullptr);
  EXPECT_EQ(fromRecord.GetWidth(), 6);
  EXPECT_EQ(fromRecord.GetHeight(), 4);
  // A second Load has to keep the same record. A fresh read would replace this pointer, and code
  // still using the old record would be left behind.
  const PdbRecord* kept = fromRecord.record;
  fromRecord.Load();  // once only
  EXPECT_EQ(fromRecord.record, kept);
  // The record is held by a plain pointer, and here the test frees it after its last use.
  delete fromRecord.record;

  SMediaObject nothing;
  nothing.Load();
  EXPECT_EQ(nothing.GetWidth(), 0);
}

TEST_F(SMediaObjectLoadTest, AMissingOrForeignRecordIsFatal) {
  std::vector<uint8_t> untagged = WorldPictureRecord(2, 2);
  untagged[0] = '<';
  std::vector<uint8_t> cut = WorldPictureRecord(8, 8);
  // Twenty bytes hold the tag part of 4, the raw header of 8 and just 8 of the 64 indexes that an
  // 8 x 8 picture needs.
  cut.resize(20);
  std::unique_ptr<PdbFile> database = Database({{1, untagged}, {2, cut}});
  const struct {
    uint16_t id;
    int line;
  } cases[] = {{7, 103}, {1, 104}, {2, 105}};
  // Record 7 is not in the database, record 1 has the wrong tag and record 2 is cut short; each is
  // refused at its own place. The object's record stays null after the failure, so there is
  // nothing to free.
  for (const auto& c : cases) {
    SMediaObject picture;
    picture.database = database.get();
    picture.recordId = c.id;
    bool thrown = false;
    try {
      picture.Load();
    } catch (const FatalErrorException& e) {
      thrown = true;
      EXPECT_EQ(e.message(), FatalHead("Game/SMediaStore", c.line));
    }
    EXPECT_TRUE(thrown) << c.id;
    EXPECT_EQ(picture.record, nullptr);
  }
}

TEST_F(SMediaObjectLoadTest, SlotsOutsideTheTablesAreFatal) {
  SMediaStore& store = game->mediaStore;
  store.Init(game.get());
  // Slot 0 exists after Init but holds nothing, so both getters answer null for it and do not
  // fail.
  EXPECT_EQ(store.GetImage(0), nullptr);
  EXPECT_EQ(store.GetVariant(0), nullptr);
  EXPECT_FATAL_AT(store.GetImage(SMediaStore::kInitialImages), "Game/SMediaStore", 595);
  // A variant index counts against the variants stored, not the table's room.
  EXPECT_FATAL_AT(store.GetVariant(1), "Game/SMediaStore", 681);
  EXPECT_FATAL_AT(store.GetVariant(SMediaStore::kInitialVariants - 1), "Game/SMediaStore", 681);
}

}  // namespace
}  // namespace OrvaneTest
