/*
 * Builds world databases in memory, loads their media chunks into an SMediaStore and checks the
 * pictures, variants, sizes, lookups and table growth that result. A chunk is a '<' record of
 * pictures, the '>' records of those that need one, a '=' record of variants and one '?' record
 * for each variant. Loading a world appends to the store and moves the caller's cursor past the
 * chunk; pictures and variants then load on their own. Later tests publish the tables to the
 * first-person view and load variants on demand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/PdbFile.h"
#include "Core/PdbRecord.h"
#include "Core/PdbWriter.h"
#include "Core/SArchive.h"
#include "Core/SFileStore.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/GameFixture.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "Game/SMediaVariant.h"
#include "Game/SRawBitmap.h"
#include "Game/WorldChunkOrder.h"
#include "Main/GameSetup.h"
#include "Objects/SNamedRecord.h"
#include "common/BmpWriter.h"
#include "common/DdsWriter.h"
#include "common/RawBitmapWriter.h"
#include "common/WorldRecordWriter.h"
#include "support/FatalHook.h"
#include "support/SampleGame.h"
#include "support/TempDir.h"

namespace OrvaneTest {
namespace {

using OrvaneTools::WorldRecordWriter;
using Records = std::vector<WorldRecordWriter::Record>;

// The hand-laid records below are numbered from 4000 and are read from this cursor, so they depend
// on its value being 4000.
constexpr uint16_t kChunk = WorldChunkOrder::kFirstChunkRecord;

// These are the raw picture's bytes alone. The '>' tag and its three spare bytes are added when
// the chunk's records are written.
std::vector<uint8_t> Raw(int width, int height) {
  return OrvaneTools::RawBitmapWriter::Write(OrvaneTools::RgbaImage(width, height), false);
}

// Empty picture bytes stand for a picture file: the writer then stores marker -1 and the scale,
// and the picture uses up no record id.
WorldRecordWriter::MediaPicture FilePicture(const std::string& name, float scale = 1.0f) {
  return {name, scale, {}};
}

WorldRecordWriter::MediaPicture RecordPicture(const std::string& name, int width, int height) {
  return {name, 1.0f, Raw(width, height)};
}

// Leaving out the data gives a variant without a palette; it still gets a '?' record for its
// ranges.
WorldRecordWriter::MediaVariant Variant(const std::string& name, const std::string& base,
                                        std::vector<uint16_t> data = {}) {
  WorldRecordWriter::MediaVariant variant;
  variant.name = name;
  variant.baseName = base;
  variant.data = std::move(data);
  return variant;
}

Records& Without(Records& records, uint16_t id) {
  for (auto it = records.begin(); it != records.end(); ++it) {
    if (it->id == id) {
      // Erasing makes the iterator invalid, so the loop has to stop here. Only the first record
      // with the id goes, and an id that is not there changes nothing.
      records.erase(it);
      break;
    }
  }
  return records;
}

// The reference points into the caller's records, so edits through it change the world that is
// opened afterwards. An unknown id reports a test failure and gives a static empty vector, so that
// the reference is still valid.
std::vector<uint8_t>& MediaRecordOf(Records& records, uint16_t id) {
  for (auto& record : records)
    if (record.id == id) return record.bytes;
  ADD_FAILURE() << "no record " << id;
  static std::vector<uint8_t> none;
  return none;
}

// A world database in memory holding the records.
std::unique_ptr<PdbFile> OpenDatabase(const std::string& name, const Records& records) {
  // Each database keeps the address of this store, so it is static and outlives them all.
  static SFileStore files(nullptr, "/nonexistent");
  PdbWriter writer(nullptr, nullptr);
  writer.header.Init(false, false);
  writer.header.SetName(name.c_str());
  for (const auto& record : records)
    writer.AddRecord(record.id, record.bytes.data(), uint32_t(record.bytes.size()));
  std::vector<uint8_t> image;
  writer.BuildImage(image);
  auto database = std::make_unique<PdbFile>(nullptr, &files);
  EXPECT_TRUE(database->OpenBytes(name, image));
  return database;
}

// The stores of these tests read their worlds from memory and look picture files up in a folder.
class SMediaStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Daxo::ResourceSystem::Initialize();
    Resources().RemovePaths();
    Resources().ClearCache();
    GameSetup::RegisterResourceFactories();
  }
  // The store goes first, while the databases and the resource cache that its pictures and
  // variants came from still exist.
  void TearDown() override {
    store.reset();
    Resources().RemovePaths();
    Resources().ClearCache();
  }
  static Daxo::ResourceSystem& Resources() { return Daxo::ResourceSystem::Instance(); }

  // A world database holding the records; it lives as long as the test.
  PdbFile& Open(const std::string& name, const Records& records) {
    databases.push_back(OpenDatabase(name, records));
    return *databases.back();
  }

  // Reads the chunk at the cursor, then every picture and variant as the game would on first use.
  uint32_t LoadAll(PdbFile& database, uint32_t cursor = kChunk) {
    SArchive archive(nullptr);
    // Load takes the cursor by reference and leaves it at the record after the chunk, which is
    // what this method returns.
    store->Load(database, cursor, archive, 133);
    // Both loops start at 1 because slot 0 is counted but normally empty, and calling Load through
    // it would follow a null pointer. When a second world is loaded, the entries of the first come
    // round again, which is harmless because each reads its data once.
    for (uint32_t i = 1; i < store->imageCount; ++i) store->images[i]->Load();
    for (uint32_t i = 1; i < store->variantCount; ++i) store->variants[i]->Load();
    return cursor;
  }

  // A picture file of the resource id, `width` x `height`.
  void AddPictureFile(const std::string& id, int width, int height) {
    std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(OrvaneTools::RgbaImage(width, height), 32);
    files.WriteFile("res/" + id + ".bmp", std::string(bmp.begin(), bmp.end()));
    // The folder becomes a location with the first file only. A location reads its files once, so
    // a test writes all its pictures before the first load.
    if (Resources().PathCount() == 0) Resources().AddPath(files / "res");
  }

  TempDir files;
  std::vector<std::unique_ptr<PdbFile>> databases;
  // Declared after the databases, so it would be destroyed before them too. Some tests put a fresh
  // store here to start over.
  std::unique_ptr<SMediaStore> store = std::make_unique<SMediaStore>();
};

// A chunk laid out byte by byte: a picture file at scale 2.0 and a record picture, one variant with a
// two-colour palette and its first range set.
TEST_F(SMediaStoreTest, AHandLaidChunkReads) {
  const Records records = {
      {4000, {'<',  0,    2,    0,                                 // tag, pad, u16 count 2
              'b',  'r',  'e',  's',  '_', 's', 'k', 'y', 0,       // name at 4
              0,    0,    0,                                       // pad to 16
              0xFF, 0xFF, 0xFF, 0xFF,                              // marker -1: a picture file
              0x00, 0x00, 0x00, 0x40,                              // float scale 2.0
              'b',  'r',  'e',  's',  '_', 's', 'i', 'g', 'n', 0,  // name at 24
              0,    0,                                             // pad to 36
              7,    0,    0,    0,                                 // marker 7: a record
              0xA1, 0x0F}},                                        // u16 record id 4001
      {4001,
       {'>', 0, 0, 0,              // tag and three spare bytes
        0, 0, 2, 0, 1, 0, 0, 0,    // format 0, width 2, height 1
        0, 1,                      // two indexes
        0x1F, 0x00, 0x00, 0xF8}},  // palette: blue, red
      {4002, {'=',  0,   1,   0,   // tag, pad, u16 count 1
              'b',  'r', 'e', 's', '_', 's', 'i', 'g', 'n', '_', 'r', 'e', 'd', 0,  // name at 4
              'b',  'r', 'e', 's', '_', 's', 'i', 'g', 'n', 0,                      // base picture at 18
              2,    0,                                                              // dataLength 2
              0xA3, 0x0F}},                                                         // u16 '?' record 4003
      {4003, {'?',  0,    0,    0,                             // tag and three spare bytes
              0x00, 0xF8, 0xE0, 0x07,                          // two palette words
              64,   0,                                         // range tag, pad
              16,   0,    0xF6, 0xFF, 5, 0, 1, 0, 128,         // range 0: shifts 16, -10, 5; on; 0..128
              0,    0,    0,    0,    0, 0, 0, 0, 0,   255,    // range 1: pad, no shift, off, 0..255
              0,    0,    0,    0,    0, 0, 0, 0, 3,   200}},  // range 2: pad, no shift, off, 3..200
  };
  AddPictureFile("worlds/bres/sky", 4, 4);
  PdbFile& database = Open("OrvaneTest", records);
  // The chunk starts at 4000 and has one picture record, one variant record and the '<' and '='
  // records: 4000 + 1 + 1 + 2 = 4004. The picture file adds nothing to the sum.
  EXPECT_EQ(LoadAll(database), 4004) << "C + K + V + 2";

  // Two pictures give a count of 3, since the empty slot 0 is counted. The same holds for the
  // single variant below.
  ASSERT_EQ(store->imageCount, 3);
  const SMediaObject* sky = store->images[1];
  EXPECT_STREQ(sky->name, "bres_sky");
  EXPECT_EQ(sky->scale, 2.0f);
  EXPECT_EQ(sky->database, nullptr);
  EXPECT_EQ(sky->rawBitmap, nullptr);
  const SMediaObject* sign = store->images[2];
  EXPECT_STREQ(sign->name, "bres_sign");
  EXPECT_EQ(sign->recordId, 4001);
  ASSERT_NE(sign->rawBitmap, nullptr);
  EXPECT_EQ(sign->GetWidth(), 2);
  // The palette follows the 8-byte raw header and the two indexes. Its second word is the bytes
  // 0x00, 0xF8, which read as 0xF800.
  EXPECT_EQ(sign->rawBitmap->GetPalette()[1], 0xF800);

  ASSERT_EQ(store->variantCount, 2);
  const SMediaVariant* red = store->variants[1];
  EXPECT_STREQ(red->name, "bres_sign_red");
  EXPECT_STREQ(red->baseImageName, "bres_sign");
  EXPECT_EQ(red->recordId, 4003);
  ASSERT_EQ(red->dataLength, 2);
  ASSERT_NE(red->data, nullptr);
  EXPECT_EQ(red->data[0], 0xF800);
  EXPECT_EQ(red->data[1], 0x07E0);
  // Shifts are signed 16-bit values, so 0xF6, 0xFF reads as -10. The ranges start at offset 8,
  // after the 4 leading bytes and two palette words.
  EXPECT_EQ(red->ranges.shiftA[0], 16);
  EXPECT_EQ(red->ranges.shiftB[0], -10);
  EXPECT_EQ(red->ranges.shiftC[0], 5);
  EXPECT_EQ(red->ranges.enabled[0], 1);
  EXPECT_EQ(red->ranges.high[0], 128);
  EXPECT_EQ(red->ranges.enabled[1], 0);
  EXPECT_EQ(red->ranges.low[2], 3);
  EXPECT_EQ(red->ranges.high[2], 200);
  // The store holds on to the '<' and the '=' record after loading them.
  EXPECT_EQ(store->keptRecords.size(), 2u);

  // The writer lays the same chunk out byte for byte.
  WorldRecordWriter::MediaChunk chunk;
  chunk.pictures = {FilePicture("bres_sky", 2.0f),
                    {"bres_sign", 1.0f, {0, 0, 2, 0, 1, 0, 0, 0, 0, 1, 0x1F, 0, 0, 0xF8}}};
  chunk.variants = {Variant("bres_sign_red", "bres_sign", {0xF800, 0x07E0})};
  // The ranges are copied from the variant just read, since a variant's starting ranges (high 255
  // and no shift in range 0) would not give the hand-laid bytes.
  chunk.variants[0].ranges = red->ranges;
  Records written = WorldRecordWriter::MediaRecords(kChunk, chunk);
  ASSERT_EQ(written.size(), records.size());
  // The hand-laid picture marker is 7; the writer's is 0.
  MediaRecordOf(written, 4000)[36] = 7;
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(written[i].id, records[i].id);
    EXPECT_EQ(written[i].bytes, records[i].bytes) << "record " << records[i].id;
  }
}

// A picture file takes no record id, so the two record pictures get 4001 and 4002, '=' gets 4003
// and the variants get 4004 and 4005. A reader that counted all three pictures would look for '='
// one record too late.
TEST_F(SMediaStoreTest, TheVariantsFollowThePictureRecords) {
  WorldRecordWriter::MediaChunk chunk;
  chunk.pictures = {RecordPicture("bres_one", 4, 4), FilePicture("bres_two"),
                    RecordPicture("bres_three", 2, 2)};
  chunk.variants = {Variant("bres_one_blue", "bres_one"), Variant("bres_two_red", "bres_two", {1, 2, 3})};
  Records records = WorldRecordWriter::MediaRecords(kChunk, chunk);
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[3].id, kChunk + 3) << "two picture records follow the '<' record";
  EXPECT_EQ(records[3].bytes[0], '=');
  AddPictureFile("worlds/bres/two", 4, 4);
  AddPictureFile("worlds/base/gate", 4, 4);
  EXPECT_EQ(LoadAll(Open("OrvaneRes", records)), kChunk + 2 + 2 + 2);
  EXPECT_EQ(store->images[1]->recordId, kChunk + 1);
  EXPECT_EQ(store->images[3]->recordId, kChunk + 2);
  EXPECT_EQ(store->variants[2]->recordId, kChunk + 5);
  EXPECT_EQ(store->variants[1]->data, nullptr) << "no palette";
  EXPECT_EQ(store->variants[2]->data[2], 3);

  // A second world appends after the first, read at its own cursor.
  WorldRecordWriter::MediaChunk more;
  more.pictures = {FilePicture("base_gate")};
  Records second = WorldRecordWriter::MediaRecords(4100, more);
  EXPECT_EQ(LoadAll(Open("OrvaneBase", second), 4100), 4100 + 0 + 0 + 2);
  // Slot 0, three pictures of the first world and one of the second make 5. The second world has
  // no variants, so their count stays at 3, and its cursor moves by just the '<' and '=' records.
  EXPECT_EQ(store->imageCount, 5);
  EXPECT_STREQ(store->images[4]->name, "base_gate");
  EXPECT_EQ(store->variantCount, 3);
  EXPECT_EQ(store->keptRecords.size(), 3u) << "an empty '=' record is not kept";
}

TEST_F(SMediaStoreTest, APictureFileIsPreferredOverItsRecord) {
  AddPictureFile("worlds/bres/both", 12, 10);
  AddPictureFile("worlds/bres/barrel", 64, 64);
  AddPictureFile("worlds/bres/tower", 64, 96);
  // Names that make no usable resource id come from their records only.
  AddPictureFile("worlds/bres", 5, 5);
  // The name bres_../x would climb out of its folder and reach this file. Its picture has to keep
  // the 3 x 3 size of its record, which shows that the name is not used as a path.
  AddPictureFile("worlds/x", 5, 5);
  WorldRecordWriter::MediaChunk chunk;
  chunk.pictures = {RecordPicture("bres_both", 6, 4), FilePicture("bres_barrel", 2.0f),
                    FilePicture("bres_tower", 1.0f), RecordPicture("bres_../x", 3, 3),
                    RecordPicture("bres_", 7, 7)};
  LoadAll(Open("OrvaneRes", WorldRecordWriter::MediaRecords(kChunk, chunk)));
  // A picture with neither a file nor a record, which no world opens with.
  store->AddImage(std::make_unique<SMediaObject>());

  // With both sources loaded, GetWidth answers for the file, 12, while GetImageWidth answers for
  // the raw picture, 6. Callers that lay out sprites depend on which of the two they ask.
  const SMediaObject* both = store->images[1];
  ASSERT_NE(both->image, nullptr);
  ASSERT_NE(both->rawBitmap, nullptr);
  EXPECT_EQ(both->GetWidth(), 12);
  EXPECT_EQ(store->GetImageWidth(1), 6);
  EXPECT_EQ(store->images[4]->image, nullptr);
  EXPECT_EQ(store->images[4]->GetWidth(), 3);
  EXPECT_EQ(store->images[5]->image, nullptr);
  EXPECT_EQ(store->images[5]->GetWidth(), 7);

  // A sprite size is the raw picture's size if there is one, else the file's size put through
  // SpriteExtent. Full size turns this round and prefers the file, unscaled. For the tower, 96 x
  // 0.4375 x 1 - 0.5 = 41.5, which rounds up to 42. Empty slots and indexes past the stored
  // pictures give 0 and are not fatal.
  const struct {
    uint32_t index;
    bool full;
    int32_t width, height;
  } sizes[] = {
      {2, false, 56, 56},  // ceil(64 x 0.4375 x 2 - 0.5)
      {2, true, 64, 64},  {3, false, 28, 42}, {3, true, 64, 96},
      {1, false, 6, 4},                     // the raw picture's size comes first
      {1, true, 12, 10},  {4, true, 3, 3},  // full size without a file: the raw size
      {6, false, 0, 0},   {6, true, 0, 0},  // neither
      {0, false, 0, 0},   {9999, true, 0, 0}, {60000, false, 0, 0},
  };
  for (const auto& s : sizes) {
    EXPECT_EQ(store->GetSpriteWidth(s.index, s.full), s.width) << s.index << " " << s.full;
    EXPECT_EQ(store->GetSpriteHeight(s.index, s.full), s.height) << s.index << " " << s.full;
  }
  int32_t width = 0, height = 0;
  store->GetSpriteSize(3, width, height);
  EXPECT_EQ(width, 28);
  EXPECT_EQ(height, 42);
  EXPECT_EQ(store->GetImageWidth(2), 0) << "no raw picture";
}

// Converting a float that does not fit to an integer is undefined in C++, so the extent is limited
// first: too large gives INT32_MAX, too small INT32_MIN, and NaN gives 0. An ordinary negative
// scale still follows the formula: 64 x 0.4375 x -1 - 0.5 = -28.5, which rounds up to -28.
TEST_F(SMediaStoreTest, ScalesThatMakeNoSizeStayDefined) {
  EXPECT_EQ(SMediaObject::SpriteExtent(64, 1.0f), 28);
  EXPECT_EQ(SMediaObject::SpriteExtent(64, std::nanf("")), 0);
  EXPECT_EQ(SMediaObject::SpriteExtent(64, 1e30f), INT32_MAX);
  EXPECT_EQ(SMediaObject::SpriteExtent(64, -1e30f), INT32_MIN);
  EXPECT_EQ(SMediaObject::SpriteExtent(64, -1.0f), -28);
}

// Each broken chunk names the database and the record.
TEST_F(SMediaStoreTest, BrokenChunksAreFatal) {
  WorldRecordWriter::MediaChunk chunk;
  chunk.pictures = {RecordPicture("bres_sign", 4, 4), FilePicture("bres_wall")};
  chunk.variants = {Variant("bres_sign_red", "bres_sign", {7, 8})};
  // The wall's file exists, so the chunk loads as it stands and each case fails through its own
  // change alone.
  AddPictureFile("worlds/bres/wall", 4, 4);
  // '<' 4000, '>' 4001, '=' 4002, '?' 4003.
  const struct {
    const char* what;
    std::function<void(Records&)> change;
    const char* source;
    int line;
    std::string detail;
  } cases[] = {
      {"no '<' record", [](Records& r) { Without(r, 4000); }, "Core/PdbFile", 217,
       "Missing record \"OrvaneTest record 4000\""},
      {"wrong '<' tag", [](Records& r) { MediaRecordOf(r, 4000)[0] = '='; }, "Core/SArchive", 140,
       "OrvaneTest record 4000: expected tag '<' (0x3C), found '=' (0x3D)"},
      {"'<' record cut short", [](Records& r) { MediaRecordOf(r, 4000).resize(20); }, "Core/SArchive", 152,
       "Damaged record \"OrvaneTest record 4000\": 4 bytes at offset 24 run past its end at 24"},
      {"a count past the record", [](Records& r) { MediaRecordOf(r, 4000)[2] = 3; }, "Core/SArchive", 152,
       "Damaged record \"OrvaneTest record 4000\": 4 bytes at offset 44 run past its end at 44"},
      {"no '=' record", [](Records& r) { Without(r, 4002); }, "Core/PdbFile", 217,
       "Missing record \"OrvaneTest record 4002\""},
      {"wrong '=' tag", [](Records& r) { MediaRecordOf(r, 4002)[0] = '?'; }, "Core/SArchive", 140,
       "OrvaneTest record 4002: expected tag '=' (0x3D), found '?' (0x3F)"},
      // A picture record that would not draw refuses the world as it opens.
      {"no picture record", [](Records& r) { Without(r, 4001); }, "Game/SMediaStore", 107,
       "Picture \"bres_sign\" of the world is record 4001, which does not load: it is missing, in "
       "\"OrvaneTest record 4000\""},
      {"picture record without '>'", [](Records& r) { MediaRecordOf(r, 4001)[0] = '?'; }, "Game/SMediaStore",
       107,
       "Picture \"bres_sign\" of the world is record 4001, which does not load: it has no picture tag, in "
       "\"OrvaneTest record 4000\""},
      {"raw picture past its record", [](Records& r) { MediaRecordOf(r, 4001)[6] = 40; }, "Game/SMediaStore",
       107,
       "Picture \"bres_sign\" of the world is record 4001, which does not load: its raw picture is damaged: "
       "an unknown format, or indexes or a palette past the record's end, in \"OrvaneTest record 4000\""},
      {"no '?' record", [](Records& r) { Without(r, 4003); }, "Game/SMediaStore", 228,
       "Variant record 4003 is missing from \"OrvaneTest\""},
      {"wrong '?' tag", [](Records& r) { MediaRecordOf(r, 4003)[0] = '>'; }, "Game/SMediaStore", 230,
       "Variant record 4003 of \"OrvaneTest\" has no variant tag"},
      {"'?' shorter than its palette", [](Records& r) { MediaRecordOf(r, 4003).resize(6); }, "Core/SArchive",
       152, "Damaged record \"OrvaneTest record 4003\": 1 byte at offset 8 runs past its end at 8"},
      {"'?' without its ranges", [](Records& r) { MediaRecordOf(r, 4003).resize(20); }, "Core/SArchive", 152,
       "Damaged record \"OrvaneTest record 4003\": 2 bytes at offset 22 run past its end at 22"},
      {"a palette longer than the record", [](Records& r) { MediaRecordOf(r, 4002)[28] = 0xFF; },
       "Core/SArchive", 152,
       "Damaged record \"OrvaneTest record 4003\": 510 bytes at offset 4 run past its end at 41"},
      {"wrong range tag", [](Records& r) { MediaRecordOf(r, 4003)[8] = 65; }, "Core/SArchive", 140,
       "OrvaneTest record 4003: expected tag '@' (0x40), found 'A' (0x41)"},
  };
  // Every case starts from a new store and newly written records, since a failed load may leave a
  // store half filled and the change edits the records in place. A palette length of 0xFF in the
  // '=' record, for example, asks the '?' record for 255 words, or 510 bytes, so the error names
  // record 4003 although 4002 was changed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store = std::make_unique<SMediaStore>();
    Records records = WorldRecordWriter::MediaRecords(kChunk, chunk);
    c.change(records);
    PdbFile& database = Open("OrvaneTest", records);
    EXPECT_FATAL_DETAIL(LoadAll(database), FatalHead(c.source, c.line), c.detail);
  }
}

// A picture file that would not load, or that no location holds, refuses its world as the world opens,
// naming the world's record, the picture, the file and why, where the picture used to end the game when
// first drawn, or be drawn as nothing. A picture with a record needs no file.
TEST_F(SMediaStoreTest, APictureFileThatWouldNotLoadRefusesTheWorldAsItOpens) {
  const std::vector<uint8_t> dds =
      OrvaneTools::DdsWriter::Write(OrvaneTools::RgbaImage(8, 8), OrvaneTools::DdsWriter::Format::Dxt1);
  const std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(OrvaneTools::RgbaImage(5, 3), 24);
  // The DDS has a header of 128 bytes and four blocks of 8 bytes for 8 x 8 pixels, 160 in all. The
  // BMP has a 54-byte header and three rows of 15 bytes, each padded to 16, 102 in all. The two
  // cut files below are judged against these sums.
  ASSERT_EQ(dds.size(), 128u + 32);
  ASSERT_EQ(bmp.size(), 54u + 3 * 16);
  auto text = [](const std::vector<uint8_t>& bytes, size_t size) {
    return std::string(bytes.begin(), bytes.begin() + std::min(size, bytes.size()));
  };
  std::string dxt6 = text(dds, dds.size());
  // Byte 87 is the last letter of the block kind in a DDS header, so DXT1 becomes DXT6 and the
  // rest stays valid.
  dxt6[87] = '6';
  std::string paletted = text(bmp, bmp.size());
  paletted[28] = 8;  // 8 bits per pixel
  const struct {
    const char* what;
    const char* file;
    std::string bytes;
    std::string fault;
  } cases[] = {
      {"DDS of another block kind", "wall.dds", dxt6,
       "its header is no DDS header of DXT1 to DXT5 blocks that the reader takes"},
      {"DDS cut short", "wall.dds", text(dds, 150),
       "it is cut short: its header promises 160 bytes, the file holds 150"},
      {"paletted BMP", "wall.bmp", paletted,
       "its header is no BMP header of 24 or 32 bits or black and white that the reader takes"},
      {"BMP cut short", "wall.bmp", text(bmp, 80),
       "it is cut short: its header promises 102 bytes, the file holds 80"},
      {"a sound under the picture's name", "wall.wav", text(bmp, bmp.size()),
       "no picture is read from a \".wav\" file"},
      {"no file", nullptr, "", "no file holds it"},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case in a folder of its own: a location reads a folder's files once.
    const std::string root = "res" + std::to_string(round++);
    // The floor has a good file and the sign has a record, so both pass and the wall is the first
    // picture that can be refused.
    files.WriteFile(root + "/worlds/bres/floor.bmp", text(bmp, bmp.size()));
    if (c.file != nullptr) files.WriteFile(root + "/worlds/bres/" + c.file, c.bytes);
    Resources().RemovePaths();
    Resources().ClearCache();
    Resources().AddPath(files / root);
    WorldRecordWriter::MediaChunk chunk;
    chunk.pictures = {FilePicture("bres_floor"), RecordPicture("bres_sign", 4, 4), FilePicture("bres_wall")};
    store = std::make_unique<SMediaStore>();
    PdbFile& database = Open("OrvaneRes", WorldRecordWriter::MediaRecords(kChunk, chunk));
    uint32_t cursor = kChunk;
    SArchive archive(nullptr);
    // The message gives the full path of a file that was found but does not load. With no file at
    // all there is only the resource id to name.
    const std::string file = c.file != nullptr ? files / root + "/worlds/bres/" + c.file : "worlds/bres/wall";
    // Load alone has to fail here; no picture is asked to load itself afterwards.
    EXPECT_FATAL_DETAIL(store->Load(database, cursor, archive, 133), FatalHead("Game/SMediaStore", 106),
                        "Picture \"bres_wall\" of the world is the file \"" + file +
                            "\", which does not load: " + c.fault + ", in \"OrvaneRes record 4000\"");
  }
}

// A variant's record is read as the world opens too, by a copy: the variant keeps its first ranges
// until it is used.
TEST_F(SMediaStoreTest, AVariantRecordThatWouldNotLoadRefusesTheWorldAsItOpens) {
  WorldRecordWriter::MediaChunk chunk;
  chunk.pictures = {RecordPicture("bres_sign", 4, 4)};
  chunk.variants = {Variant("bres_sign_red", "bres_sign", {7, 8})};
  // These two values differ from the ranges a new variant starts with, where range 1 is off and
  // range 2 ends at 255. That makes it visible below which ranges the variant holds before and
  // after its own Load.
  chunk.variants[0].ranges.enabled[1] = 1;
  chunk.variants[0].ranges.high[2] = 100;
  // '<' 4000, '>' 4001, '=' 4002, '?' 4003.
  Records records = WorldRecordWriter::MediaRecords(kChunk, chunk);
  MediaRecordOf(records, 4003)[0] = '>';
  uint32_t cursor = kChunk;
  SArchive archive(nullptr);
  // The fatal error comes from opening the world, although the variant itself was never told to
  // load.
  EXPECT_FATAL_DETAIL(store->Load(Open("OrvaneTest", records), cursor, archive, 133),
                      FatalHead("Game/SMediaStore", 230),
                      "Variant record 4003 of \"OrvaneTest\" has no variant tag");

  store = std::make_unique<SMediaStore>();
  cursor = kChunk;
  store->Load(Open("OrvaneTest", WorldRecordWriter::MediaRecords(kChunk, chunk)), cursor, archive, 133);
  SMediaVariant& variant = *store->variants[1];
  // Opening has read the '?' record once as a check, but the variant in the store must not show
  // any of it: no palette, no record, and its starting ranges until Load is called.
  EXPECT_FALSE(variant.IsLoaded());
  EXPECT_EQ(variant.data, nullptr);
  EXPECT_EQ(variant.ranges.enabled[1], 0);
  EXPECT_EQ(variant.ranges.high[2], 255);
  variant.Load();
  EXPECT_EQ(variant.ranges.enabled[1], 1);
  EXPECT_EQ(variant.ranges.high[2], 100);
}

TEST_F(SMediaStoreTest, AChunkThatRunsPastTheLastRecordIdIsFatal) {
  WorldRecordWriter::MediaChunk chunk;
  chunk.pictures = {RecordPicture("bres_a", 2, 2), RecordPicture("bres_b", 2, 2)};
  // The '=' record would be number 65534 + 1 + 2 = 65537, past the last 16-bit id. Only the '<'
  // record is in this database, so the id is refused before the two picture records are looked
  // for.
  PdbFile& database = Open("OrvaneTest", {WorldRecordWriter::MediaRecords(65534, chunk)[0]});
  EXPECT_FATAL_DETAIL(LoadAll(database, 65534), FatalHead("Core/PdbFile", 214),
                      "Record 65537 is past the last record id in \"OrvaneTest\"");

  // An empty chunk in the last two records leaves the cursor past them, for the next read to refuse.
  store = std::make_unique<SMediaStore>();
  WorldRecordWriter::MediaChunk empty;
  // The chunk takes records 65534 and 65535, so the cursor ends at 65536. That does not fit in 16
  // bits, which is why a cursor is a uint32_t; a narrower one would wrap round to 0.
  EXPECT_EQ(LoadAll(Open("OrvaneTest", WorldRecordWriter::MediaRecords(65534, empty)), 65534), 65536u);
}

TEST_F(SMediaStoreTest, TablesStopBeforeSixteenBitIndexesRunOut) {
  // The table gets kMaxEntries - 50 slots with one of them free, so two more pictures force it to
  // grow, and a further 100 slots would go past the limit by 50. No picture files are written,
  // since the limit is met before any file is looked for.
  store->GrowImages(uint16_t(SMediaStore::kMaxEntries - 50));
  store->imageCount = uint16_t(SMediaStore::kMaxEntries - 51);
  WorldRecordWriter::MediaChunk chunk;
  chunk.pictures = {FilePicture("bres_a"), FilePicture("bres_b")};
  EXPECT_FATAL_DETAIL(LoadAll(Open("OrvaneHuge", WorldRecordWriter::MediaRecords(kChunk, chunk))),
                      FatalHead("Game/SMediaStore", 97),
                      "Too many pictures: \"OrvaneHuge record 4000\" needs more than 65534.");
  store->imageCount = 1;  // the slots above are empty

  store = std::make_unique<SMediaStore>();
  store->GrowVariants(uint16_t(SMediaStore::kMaxEntries - 50));
  store->variantCount = uint16_t(SMediaStore::kMaxEntries - 51);
  WorldRecordWriter::MediaChunk variants;
  variants.variants = {Variant("bres_a_red", "bres_a"), Variant("bres_b_red", "bres_b")};
  EXPECT_FATAL_DETAIL(LoadAll(Open("OrvaneHuge", WorldRecordWriter::MediaRecords(kChunk, variants))),
                      FatalHead("Game/SMediaStore", 98),
                      "Too many media variants: \"OrvaneHuge record 4001\" needs more than 65534.");
  // Called directly, with no chunk being read, the message can name no record and speaks of the
  // world instead.
  EXPECT_FATAL_DETAIL(store->GrowVariants(200), FatalHead("Game/SMediaStore", 98),
                      "Too many media variants: the world needs more than 65534.");
}

TEST_F(SMediaStoreTest, LookupsByNameAndIndex) {
  store->Init(nullptr);
  auto named = [](const char* name) {
    auto variant = std::make_unique<SMediaVariant>();
    variant->name = name;
    return variant;
  };
  // Slots hold plain pointers that belong to the store, so ownership is given up here on purpose.
  SMediaVariant* zero = named("bres_zero").release();
  store->variants[0] = zero;  // slot 0 is searched by name, never filled by a load
  SMediaVariant* moss = store->variants[store->AddVariant(named("bres_moss"))];
  SMediaVariant* twin = store->variants[store->AddVariant(named("bres_moss"))];
  // Raising the count by hand leaves slot 3 empty, so the next variant lands at index 4 and the
  // search by name has to pass over a null pointer to reach it.
  store->variantCount++;  // an empty slot is stepped over
  SMediaVariant* late = store->variants[store->AddVariant(named("bres_late"))];
  auto picture = std::make_unique<SMediaObject>();
  picture->name = "bres_zero";
  store->images[0] = picture.release();
  auto wall = std::make_unique<SMediaObject>();
  wall->name = "bres_wall";
  SMediaObject* wallPicture = wall.get();
  store->AddImage(std::move(wall));
  store->PublishTables();

  EXPECT_EQ(store->FindImage("bres_zero"), nullptr) << "index 0 is never a picture";
  EXPECT_EQ(store->FindImage("bres_wall"), wallPicture);
  EXPECT_EQ(store->FindImage(nullptr), nullptr);
  EXPECT_EQ(store->FindVariant("bres_zero"), zero);
  EXPECT_EQ(store->FindVariant("bres_moss"), moss) << "the first of two";
  EXPECT_EQ(store->FindVariant("bres_late"), late);
  // Names are compared with regard to case.
  EXPECT_EQ(store->FindVariant("Bres_moss"), nullptr);
  EXPECT_EQ(store->FindVariant(nullptr), nullptr);
  EXPECT_EQ(store->GetVariantIndex("bres_moss"), 1);
  EXPECT_EQ(store->GetVariantIndex("bres_late"), 4);
  // The two lookups report a miss in different ways: an unknown name gives 0, which is also the
  // index of slot 0, while an unknown or null pointer gives 0xffff. A caller has to test for the
  // right one.
  EXPECT_EQ(store->GetVariantIndex("bres_none"), 0);
  EXPECT_EQ(store->IndexOfVariant(twin), 2);
  EXPECT_EQ(store->IndexOfVariant(nullptr), 0xffff);
  SMediaVariant stranger;
  EXPECT_EQ(store->IndexOfVariant(&stranger), 0xffff);
}

TEST_F(SMediaStoreTest, TablesGrowKeepingTheirPicturesAlsoAfterARelease) {
  store->Init(nullptr);
  EXPECT_EQ(store->imageCount, 1);
  EXPECT_EQ(store->imageCapacity, SMediaStore::kInitialImages);
  // The count is set by hand to come near the end of the table without adding all those pictures;
  // the slots in between stay empty.
  store->imageCount = SMediaStore::kInitialImages - 2;
  auto picture = std::make_unique<SMediaObject>();
  SMediaObject* before = picture.get();
  EXPECT_EQ(store->AddImage(std::move(picture)), SMediaStore::kInitialImages - 2);
  EXPECT_EQ(store->imageCapacity, SMediaStore::kInitialImages) << "one slot spare";
  store->AddImage(std::make_unique<SMediaObject>());
  // The table grows by 100 as soon as the count reaches its capacity, so one slot stays free after
  // each addition. The pointers already stored have to keep their indexes.
  EXPECT_EQ(store->imageCapacity, SMediaStore::kInitialImages + 100);
  EXPECT_EQ(store->images[SMediaStore::kInitialImages - 2], before);

  store->Release();
  // After a release the count goes back to 1, not 0, although the table has no slots left. The
  // first addition must therefore make room before it writes to index 1.
  EXPECT_EQ(store->imageCount, 1);
  EXPECT_EQ(store->variantCount, 1);
  EXPECT_EQ(store->imageCapacity, 0);
  EXPECT_EQ(store->variantCapacity, 0);
  EXPECT_TRUE(store->images.empty());
  EXPECT_TRUE(store->keptRecords.empty());
  // Appending at capacity 0 grows the table first: never a write past it.
  std::vector<SMediaObject*> added;
  for (int i = 0; i < 150; ++i) {
    auto next = std::make_unique<SMediaObject>();
    added.push_back(next.get());
    EXPECT_EQ(store->AddImage(std::move(next)), i + 1);
    EXPECT_LT(store->imageCount, store->imageCapacity);
  }
  // Growth from 0 goes to 100 slots at the first addition and to 200 when the count reaches 100.
  // After 150 additions the count is 151, so no third step is needed.
  EXPECT_EQ(store->imageCapacity, 200);
  for (int i = 0; i < 150; ++i) EXPECT_EQ(store->images[size_t(i) + 1], added[size_t(i)]);
  EXPECT_EQ(store->AddVariant(std::make_unique<SMediaVariant>()), 1);
  EXPECT_EQ(store->variantCapacity, 100);

  WorldRecordWriter::MediaChunk chunk;
  chunk.pictures = {FilePicture("bres_a")};
  chunk.variants = {Variant("bres_a_red", "bres_a")};
  AddPictureFile("worlds/bres/a", 4, 4);
  store->Release();
  // A released store can load a world without another Init, and the indexes start from 1 again.
  LoadAll(Open("OrvaneRes", WorldRecordWriter::MediaRecords(kChunk, chunk)));
  EXPECT_EQ(store->imageCount, 2);
  EXPECT_EQ(store->variantCount, 2);
}

TEST_F(SMediaStoreTest, AVariantStartsWithOneRangeOnAndLoadsOnce) {
  SMediaVariant fresh;
  const uint8_t enabled[3] = {1, 0, 0};
  for (int i = 0; i < 3; ++i) {
    // Joining the shifts with OR gives 0 only if all three are 0, so one check covers them.
    EXPECT_EQ(fresh.ranges.shiftA[i] | fresh.ranges.shiftB[i] | fresh.ranges.shiftC[i], 0);
    EXPECT_EQ(fresh.ranges.enabled[i], enabled[i]);
    EXPECT_EQ(fresh.ranges.low[i], 0);
    EXPECT_EQ(fresh.ranges.high[i], 255);
  }
  EXPECT_EQ(fresh.data, nullptr);
  fresh.Load();  // nothing to read without a database
  EXPECT_EQ(fresh.record, nullptr);

  // The ranges both ways.
  SMediaVariant out;
  // A negative value that needs more than 8 bits shows that shifts keep their sign and both bytes
  // on the way out and back.
  out.ranges.shiftA[2] = -300;
  out.ranges.shiftC[1] = 7;
  out.ranges.enabled[2] = 1;
  out.ranges.low[1] = 9;
  SArchive writer(nullptr);
  writer.BeginWrite();
  out.SerializeRanges(writer);
  ASSERT_EQ(writer.GetSize(), 31u) << "tag, then three ranges of nine bytes, each after a pad byte";
  // The written bytes are copied into a record of their own, because the reader takes its input
  // from a record and not from another archive's buffer.
  PdbRecord record;
  record.data = std::make_unique<uint8_t[]>(writer.GetSize());
  std::memcpy(record.data.get(), writer.GetBuffer(), writer.GetSize());
  record.size = writer.GetSize();
  SArchive reader(nullptr);
  reader.AttachRecord(record);
  SMediaVariant in;
  in.SerializeRanges(reader);
  EXPECT_EQ(std::memcmp(&in.ranges, &out.ranges, sizeof(SColourRanges)), 0);

  WorldRecordWriter::MediaChunk chunk;
  // The chunk has no picture called bres_a. A variant still loads, as its base picture is kept as
  // a name and not looked up at that point.
  chunk.variants = {Variant("bres_a_red", "bres_a", {5, 6})};
  LoadAll(Open("OrvaneRes", WorldRecordWriter::MediaRecords(kChunk, chunk)));
  SMediaVariant* variant = store->variants[1];
  const PdbRecord* kept = variant->record.get();
  ASSERT_NE(kept, nullptr);
  // The palette is not copied: it points into the variant's record, past the tag and three spare
  // bytes. The record therefore has to live as long as the palette is in use.
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(variant->data), kept->data.get() + 4);
  variant->Load();
  EXPECT_EQ(variant->record.get(), kept) << "read once";
}

// Publishing numbers the records and points the first-person view at the store's tables.
class SMediaStorePublishTest : public GameFixture {};

TEST_F(SMediaStorePublishTest, PublishingFillsTheViewsTables) {
  SMediaStore& store = game->mediaStore;
  store.Init(game.get());
  auto raw = std::make_unique<PdbRecord>();
  std::vector<uint8_t> bytes = Raw(2, 2);
  raw->data = std::make_unique<uint8_t[]>(bytes.size());
  std::memcpy(raw->data.get(), bytes.data(), bytes.size());
  auto picture = std::make_unique<SMediaObject>();
  // The raw picture points straight into the record's bytes, with no tag in front. The picture is
  // given the record as well, so that the bytes stay alive with it.
  picture->rawBitmap = reinterpret_cast<const SRawBitmap*>(raw->data.get());
  picture->record = raw.release();
  SMediaObject* sign = picture.get();
  // An empty picture takes index 1, so the sign gets index 2 and the view is checked with a null
  // raw picture beside a real one.
  store.AddImage(std::make_unique<SMediaObject>());
  store.AddImage(std::move(picture));
  // The variant only points at the palette and stays in the game's store after this function ends,
  // so the palette is static.
  static const uint16_t palette[2] = {1, 2};
  auto variant = std::make_unique<SMediaVariant>();
  variant->data = palette;
  SMediaVariant* red = variant.get();
  store.AddVariant(std::move(variant));
  // A flag value is left in the table on purpose, to show that publishing clears it.
  store.imageFlags[2] = 15;

  game->ResolveMedia();
  EXPECT_EQ(sign->tableIndex, 2);
  EXPECT_EQ(red->tableIndex, 1);
  const SDungeonView& view = game->stateGame->dungeonView;
  // The view shares the store's own array of pictures and has no copy, so any change that moves
  // the array makes a new publishing necessary.
  ASSERT_EQ(view.images, store.images.data());
  EXPECT_EQ(view.images[2], sign);
  EXPECT_EQ(view.rawBitmaps[2], sign->rawBitmap);
  EXPECT_EQ(view.rawBitmaps[1], nullptr);
  EXPECT_EQ(view.variants[1], red);
  EXPECT_EQ(view.variantPalettes[1], palette);
  EXPECT_EQ(game->stateGame->pictureFlags, store.imageFlags.data());
  EXPECT_EQ(store.imageFlags[2], 0) << "flags start cleared";

  // A reset takes the tables away from the view with the pictures.
  driver->ClearCalls();
  game->ResetGameData();
  EXPECT_EQ(driver->CountCalls("ReleaseAllTextures"), 1);
  // The reset frees the pictures, so a view that kept its pointers would draw from freed memory.
  EXPECT_EQ(view.images, nullptr);
  EXPECT_EQ(view.variants, nullptr);
  EXPECT_EQ(game->stateGame->pictureFlags, nullptr);
}

// A record's media variants load into their published slots on demand and go back to the base
// picture's colours when the record lets them go.
TEST_F(SMediaStorePublishTest, ARecordLoadsAndUnloadsItsVariants) {
  SMediaStore& store = game->mediaStore;
  store.Init(game.get());
  WorldRecordWriter::MediaChunk chunk;
  chunk.variants = {Variant("bres_a_red", "bres_a", {5, 6}), Variant("bres_a_blue", "bres_a", {7})};
  std::unique_ptr<PdbFile> database =
      OpenDatabase("OrvaneRes", WorldRecordWriter::MediaRecords(kChunk, chunk));
  uint32_t cursor = kChunk;
  SArchive archive(nullptr);
  // Load checks the variants without keeping their palettes, so the view's palette slots are still
  // null after publishing.
  store.Load(*database, cursor, archive, 133);
  game->ResolveMedia();
  SMediaVariant* red = store.variants[1];
  SMediaVariant* blue = store.variants[2];
  const SDungeonView& view = game->stateGame->dungeonView;
  ASSERT_EQ(view.variantPalettes[1], nullptr) << "nothing is read before a record asks";

  SNamedRecord record;
  record.mediaVariants.Add("bres_a_red");
  record.mediaVariants.Add("bres_unknown");  // skipped
  record.LoadMediaVariants(game.get());
  ASSERT_TRUE(red->IsLoaded());
  EXPECT_FALSE(blue->IsLoaded()) << "not listed";
  // The load fills the slot of the view that was already published, so the new palette is seen
  // without publishing again.
  EXPECT_EQ(view.variantPalettes[1], red->data);
  EXPECT_EQ(view.variantPalettes[1][1], 6);
  const PdbRecord* kept = red->record.get();
  record.LoadMediaVariants(game.get());
  EXPECT_EQ(red->record.get(), kept) << "a loaded variant is not read again";

  record.UnloadMediaVariants(game.get());
  EXPECT_FALSE(red->IsLoaded());
  EXPECT_EQ(red->data, nullptr);
  // Unloading drops the variant's record and with it the palette inside, so the view's slot has to
  // go back to null at the same time.
  EXPECT_EQ(view.variantPalettes[1], nullptr) << "the base picture's own palette again";
  record.LoadMediaVariants(game.get());
  EXPECT_EQ(view.variantPalettes[1][0], 5) << "read again when asked again";
}

// The built packages' media chunks, read in their order with every picture and variant.
TEST_F(SMediaStoreTest, TheSamplePackagesLoad) {
  ASSERT_TRUE(std::filesystem::exists(OrvaneTest::SampleDataFolder() + "/pdbs/OrvaneRes.pdb"))
      << "build the sample-data target first";
  Resources().AddPath(OrvaneTest::SampleDataFolder());
  SFileStore fileStore(nullptr, "/nonexistent");
  PdbFile res(nullptr, &fileStore);
  PdbFile base(nullptr, &fileStore);
  ASSERT_TRUE(res.Open("OrvaneRes"));
  ASSERT_TRUE(base.Open("OrvaneBase"));
  store->Init(nullptr);
  // The shared package is loaded first and its counts are noted before the second one is appended.
  // An index below a count then belongs to the first package, and one at or above it to the
  // second.
  LoadAll(res);
  const uint16_t resPictures = store->imageCount;
  const uint16_t resVariants = store->variantCount;
  LoadAll(base);
  // Publishing gives each picture and variant its tableIndex, which the checks below compare with
  // the noted counts.
  store->PublishTables();

  for (const char* name : {"bres_head34", "bres_headunknown", "bres_wallstone", "bres_floorstone",
                           "bres_barrel01", "bres_flower06"}) {
    const SMediaObject* picture = store->FindImage(name);
    ASSERT_NE(picture, nullptr) << name;
    EXPECT_NE(picture->image, nullptr) << name << " comes from its file";
    EXPECT_LT(picture->tableIndex, resPictures);
  }
  const SMediaObject* sign = store->FindImage("bres_sign01");
  ASSERT_NE(sign, nullptr);
  // This picture has no file, so its pixels come from its record alone.
  EXPECT_EQ(sign->image, nullptr);
  EXPECT_NE(sign->rawBitmap, nullptr);
  EXPECT_EQ(store->GetSpriteWidth(store->FindImage("bres_barrel01")->tableIndex, false), 56);

  for (const char* name : {"bres_wallstone_moss", "bres_floorstone_sand", "bres_flower06red"}) {
    const SMediaVariant* variant = store->FindVariant(name);
    ASSERT_NE(variant, nullptr) << name;
    EXPECT_LT(variant->tableIndex, resVariants);
    // A variant knows its base picture by name, so the name has to lead to a picture among the
    // loaded packages.
    EXPECT_NE(store->FindImage(variant->baseImageName), nullptr) << name;
    EXPECT_EQ(variant->ranges.enabled[0], 1);
    EXPECT_NE(variant->ranges.shiftA[0], 0) << name << " shifts the hue";
  }
  const SMediaVariant* base2 = store->FindVariant("base_flower06red2");
  ASSERT_NE(base2, nullptr);
  EXPECT_GE(base2->tableIndex, resVariants) << "after the shared package's";
  EXPECT_STREQ(base2->baseImageName, "bres_flower06");
}

}  // namespace
}  // namespace OrvaneTest
