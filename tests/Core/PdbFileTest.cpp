/*
 * Builds record containers with PdbWriter and reads them back with PdbFile, checking the byte
 * layout, lookup by id, the creator check and the reports on damaged input. Most tests pass the
 * image through memory with BuildImage and OpenBytes; the save file tests go through SFileStore
 * into a temporary folder. A container is a 78-byte header, a table of 8 bytes for each record,
 * then the record data. Numbers are stored with the high byte first, which the tests rely on when
 * they patch single bytes.
 */
#include "Core/PdbFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Core/PdbWriter.h"
#include "Core/SFileStore.h"
#include "Daxo/OS/AtomicFile.h"
#include "support/FatalHook.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Image(const PdbWriter& writer) {
  Bytes image;
  writer.BuildImage(image);
  return image;
}

// The codes are exactly four bytes with no terminator, so both strings must hold at least four
// characters.
void SetCodes(PdbHeader& header, const char* type, const char* creator) {
  std::memcpy(header.type, type, 4);
  std::memcpy(header.creator, creator, 4);
}

class Pdb : public ::testing::Test {
 protected:
  // The injector is shared by the whole process. Clearing it here keeps later tests able to write
  // even when a failed ASSERT leaves a test early.
  void TearDown() override { Daxo::AtomicFile::SetFailureInjector(nullptr); }
  // Declared before store, which is built from its path; members are initialised in this order.
  OrvaneTest::TempDir dir;
  SFileStore store{nullptr, dir.path()};
};

TEST_F(Pdb, OneRecordImageHasTheDocumentedLayout) {
  PdbWriter writer(nullptr, &store);
  writer.header.Init(true, true);
  // Fixed dates, because the whole image is compared with a stored file below.
  writer.header.creationDate = writer.header.modificationDate = 0x01020304;
  SetCodes(writer.header, "OrvS", "OrvS");
  writer.header.SetName("Save1.save");
  const uint8_t record[5] = {'h', 'e', 'l', 'l', 'o'};
  writer.AddRecord(0x0BB8, record, 5);
  EXPECT_EQ(writer.header.recordCount, 1);

  Bytes image = Image(writer);
  // 78 for the header and 8 for the table entry make 86, two zero bytes bring the record to offset
  // 88, and five bytes of data with two zero bytes after them end at 95.
  ASSERT_EQ(image.size(), 95u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data())), "Save1.save");
  // Attributes 9 (1 and 8 from the two Init flags), version 1, then the creation and modification
  // dates.
  EXPECT_EQ(Bytes(image.begin() + 32, image.begin() + 44),
            (Bytes{0x00, 0x09, 0x00, 0x01, 1, 2, 3, 4, 1, 2, 3, 4}));
  EXPECT_EQ(std::string(image.begin() + 60, image.begin() + 68), "OrvSOrvS");
  EXPECT_EQ(Bytes(image.begin() + 76, image.begin() + 78), (Bytes{0, 1}));
  // The entry holds the offset 88 in four bytes, an attribute byte, and the id in three bytes:
  // 0x0BB8 is 3000.
  EXPECT_EQ(Bytes(image.begin() + 78, image.begin() + 86), (Bytes{0, 0, 0, 88, 0, 0, 0x0B, 0xB8}));
  EXPECT_EQ(Bytes(image.begin() + 86, image.end()), (Bytes{0, 0, 'h', 'e', 'l', 'l', 'o', 0, 0}));
  std::string fixture = OrvaneTest::ReadWholeFile(OrvaneTest::FixturePath("pdb/one-record.pdb"));
  EXPECT_EQ(std::string(image.begin(), image.end()), fixture);  // made by another tool

  PdbFile file(nullptr, &store);
  ASSERT_TRUE(file.OpenBytes("Save1.save", image, "OrvS"));
  auto back = file.ReadRecord(0x0BB8);
  ASSERT_NE(back, nullptr);
  // The table stores no lengths. A record runs to the next offset, or to the end of the file for
  // the last one: 95 - 88 = 7.
  EXPECT_EQ(back->size, 7u);  // the padding belongs to the last record
  EXPECT_EQ(Bytes(back->data.get(), back->data.get() + 7), (Bytes{'h', 'e', 'l', 'l', 'o', 0, 0}));
  EXPECT_EQ(back->name, "Save1.save record 3000");
  EXPECT_EQ(file.GetHeader().attributes, 9);
  EXPECT_EQ(file.GetHeader().modificationDate, 0x01020304u);
}

TEST_F(Pdb, RecordsReadBackByIdWithTheirPadding) {
  PdbWriter writer(nullptr, &store);
  SetCodes(writer.header, "OrvW", "Orva");
  // Lengths with each remainder by 4, to cover every amount of padding. A length of 2 becomes 4, 3
  // becomes 8 and 9 becomes 12.
  const Bytes sizes = {0, 1, 2, 3, 4, 9};
  for (size_t i = 0; i < sizes.size(); ++i) {
    Bytes data(sizes[i], static_cast<uint8_t>(0xA0 + i));
    writer.AddRecord(static_cast<uint16_t>(100 + i), data.data(), sizes[i]);
  }
  // Added last, it also gives the 9-byte record a successor; as the last record that one would end
  // unpadded, at 11 bytes.
  const uint8_t duplicate[1] = {0xEE};
  writer.AddRecord(102, duplicate, 1);

  PdbFile file(nullptr, &store);
  ASSERT_TRUE(file.OpenBytes("w", Image(writer), "Orva"));
  ASSERT_EQ(file.GetRecordCount(), 7);
  for (size_t i = 0; i < sizes.size(); ++i) {
    auto record = file.ReadRecord(static_cast<uint16_t>(100 + i));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(file.GetRecordTable()[i].offset % 4, 0u);
    // The record, two zero bytes, then the padding up to the next record.
    uint32_t padded = (sizes[i] + 2 + 3) & ~3u;
    EXPECT_EQ(record->size, padded) << i;
    for (uint32_t b = 0; b < sizes[i]; ++b) EXPECT_EQ(record->data[b], 0xA0 + i);
    for (uint32_t b = sizes[i]; b < record->size; ++b) EXPECT_EQ(record->data[b], 0);
  }
  EXPECT_EQ(file.ReadRecord(102)->data[0], 0xA2);  // the first of two records with that id
  EXPECT_EQ(file.ReadRecord(99), nullptr);
}

TEST_F(Pdb, EmptyContainerOpensWithNoRecords) {
  PdbWriter writer(nullptr, &store);
  SetCodes(writer.header, "OrvW", "Orva");
  Bytes image = Image(writer);
  // With no records the image is the bare header, without the two zero bytes seen after a table.
  EXPECT_EQ(image.size(), 78u);
  PdbFile file(nullptr, &store);
  ASSERT_TRUE(file.OpenBytes("empty", image, "Orva"));
  EXPECT_EQ(file.GetRecordCount(), 0);
  EXPECT_EQ(file.ReadRecord(0), nullptr);
}

TEST_F(Pdb, RecordIdIsTheLowSixteenBitsOfTheUniqueId) {
  PdbWriter writer(nullptr, &store);
  SetCodes(writer.header, "OrvW", "Orva");
  const uint8_t data[2] = {1, 2};
  writer.AddRecord(0x1234, data, 2);
  Bytes image = Image(writer);
  // The full unique id becomes 0x7F1234, and the lookup must still find it as 0x1234.
  image[78 + 4] = 0x40;  // record attributes
  image[78 + 5] = 0x7F;  // high byte of the unique id
  PdbFile file(nullptr, &store);
  ASSERT_TRUE(file.OpenBytes("w", image));
  EXPECT_NE(file.ReadRecord(0x1234), nullptr);
}

// A creator that differs makes OpenBytes answer false rather than report damage, and the same
// PdbFile can open again afterwards. A null creator accepts the container whatever its code.
TEST_F(Pdb, CreatorDecidesButTypeDoesNot) {
  PdbWriter writer(nullptr, &store);
  SetCodes(writer.header, "XXXX", "Orva");
  Bytes orva = Image(writer);
  SetCodes(writer.header, "OrvW", "OrvS");
  Bytes orvs = Image(writer);
  PdbFile file(nullptr, &store);
  EXPECT_TRUE(file.OpenBytes("a", orva, "Orva"));
  EXPECT_FALSE(file.OpenBytes("b", orvs, "Orva"));
  EXPECT_TRUE(file.OpenBytes("b", orvs, "OrvS"));
  EXPECT_TRUE(file.OpenBytes("b", orvs, nullptr));
}

TEST_F(Pdb, DamagedContainerIsFatalNamingIt) {
  PdbWriter writer(nullptr, &store);
  SetCodes(writer.header, "OrvW", "Orva");
  const uint8_t data[8] = {};
  writer.AddRecord(1, data, 8);
  writer.AddRecord(2, data, 8);
  // The table ends at 78 + 2 * 8 = 94. Each record has 8 bytes and two zeros, so the first runs
  // from 96 to 106, the second starts at 108 and the file ends at 118.
  const Bytes good = Image(writer);  // records at 96 and 108
  struct Case {
    const char* what;
    size_t cut;  // bytes kept, 0 = all
    size_t at;
    uint8_t value;
    // Goes into the expected report head with "Core/PdbFile", so an edit that moves the check
    // there needs this number changed too.
    int line;
    const char* damage;  // what the report says is wrong
  };
  // Each patched byte is the low or next byte of a stored number. Byte 77 makes the count 200,
  // whose table ends at 78 + 200 * 8 = 1678; byte 80 turns offset 96 into 256 + 96 = 352; byte 89
  // puts the second record at 95.
  const Case cases[] = {
      {"shorter than a header", 77, 0, 0, 131, "its 77 bytes hold no header of 78"},
      {"record count beyond the file", 0, 77, 200, 142,
       "the table of 200 records ends at 1678, past the end of its 118 bytes"},
      {"table cut short", 90, 0, 0, 142, "the table of 2 records ends at 94, past the end of its 90 bytes"},
      {"offset inside the table", 0, 81, 90, 156,
       "record 0 (id 1) starts at offset 90, inside the header and record table"},
      {"offset past the end", 0, 80, 1, 156,
       "record 0 (id 1) starts at offset 352, past the end of its 118 bytes"},
      {"offsets descending", 0, 89, 95, 156,
       "record 1 (id 2) starts at offset 95, before record 0 at offset 96"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bad = good;
    // Zero means no cut and no patch, so byte 0 cannot be chosen as a target.
    if (c.cut) bad.resize(c.cut);
    if (c.at) bad[c.at] = c.value;
    PdbFile file(nullptr, &store);
    EXPECT_FATAL_DETAIL(file.OpenBytes("OrvaneBase", bad, "Orva"),
                        OrvaneTest::FatalHead("Core/PdbFile", c.line),
                        std::string("Damaged database \"OrvaneBase\": ") + c.damage);
  }
  // A record may be empty: two equal offsets are in order.
  Bytes equal = good;
  equal[89] = 96;
  PdbFile file(nullptr, &store);
  ASSERT_TRUE(file.OpenBytes("OrvaneBase", equal, "Orva"));
  EXPECT_EQ(file.ReadRecord(1)->size, 0u);
}

TEST_F(Pdb, SaveFileRoundTripInTheUserFolder) {
  PdbWriter writer(nullptr, &store);
  writer.header.Init(true, true);
  SetCodes(writer.header, "OrvS", "OrvS");
  const uint8_t data[3] = {7, 8, 9};
  writer.AddRecord(3000, data, 3);
  ASSERT_TRUE(writer.WriteFile("Save1.save"));

  PdbFile file(nullptr, &store);
  // A missing file is an ordinary answer of false, unlike a damaged one, which is fatal.
  EXPECT_FALSE(file.Open("Save2.save", "OrvS", true));
  ASSERT_TRUE(file.Open("Save1.save", "OrvS", true));
  auto record = file.ReadRecord(3000);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->data[2], 9);
  // Reports name the file by its path, not only its name.
  EXPECT_EQ(record->name, dir.path() + "/Save1.save record 3000");
  dir.WriteFile("Save4.save", std::string(77, '\0'));
  EXPECT_FATAL_DETAIL(
      file.Open("Save4.save", nullptr, true), OrvaneTest::FatalHead("Core/PdbFile", 131),
      "Damaged database \"" + dir.path() + "/Save4.save\": its 77 bytes hold no header of 78");
  ASSERT_TRUE(file.Open("Save1.save", "OrvS", true));
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.ReadRecord(3000), nullptr);

  EXPECT_GT(store.GetFileTime("Save1.save"), 1600000000);
  EXPECT_EQ(store.GetFileTime("Save2.save"), 0);
  EXPECT_TRUE(store.DeleteFile("Save1.save"));
  EXPECT_FALSE(store.DeleteFile("Save1.save"));
}

TEST_F(Pdb, FailedWriteKeepsTheOldFileAndAnswersFalse) {
  dir.WriteFile("Save3.save", "old");
  PdbWriter writer(nullptr, &store);
  Daxo::AtomicFile::SetFailureInjector([](const std::string&) { return true; });
  EXPECT_FALSE(writer.WriteFile("Save3.save"));
  // Cleared before the second case, so that the missing folder alone makes that write fail.
  Daxo::AtomicFile::SetFailureInjector(nullptr);
  EXPECT_EQ(dir.ReadFile("Save3.save"), "old");
  SFileStore missing(nullptr, dir / "no/such/folder");
  PdbWriter elsewhere(nullptr, &missing);
  EXPECT_FALSE(elsewhere.WriteFile("Save3.save"));
}

TEST_F(Pdb, HeaderInitGivesTheDocumentedValues) {
  PdbHeader header;
  header.Init(true, false);
  EXPECT_STREQ(header.name, "db");
  EXPECT_EQ(header.attributes, 1);
  EXPECT_EQ(header.version, 1);
  EXPECT_EQ(std::string(header.type, 4), "    ");
  EXPECT_EQ(header.creationDate, header.modificationDate);
  EXPECT_GT(header.creationDate, PdbHeader::kEpochOffset);
  // The result is 8 and not 9, so Init sets the attributes afresh instead of adding to the earlier
  // 1.
  header.Init(false, true);
  EXPECT_EQ(header.attributes, 8);
}

TEST_F(Pdb, CloseAndDeleteReleasesTheFile) {
  PdbWriter writer(nullptr, &store);
  SetCodes(writer.header, "OrvW", "Orva");
  writer.AddRecord(5, "x", 1);
  auto file = std::make_unique<PdbFile>(nullptr, &store);
  ASSERT_TRUE(file->OpenBytes("w", Image(writer)));
  // Without its table the container counts no records, and a lookup answers null as for an unknown
  // id.
  file->FreeRecordTable();
  EXPECT_EQ(file->GetRecordCount(), 0);
  EXPECT_EQ(file->ReadRecord(5), nullptr);
  // Takes the owning pointer itself and leaves it null, so the caller keeps no dangling pointer.
  PdbFile::CloseAndDelete(file);
  EXPECT_EQ(file, nullptr);
}

}  // namespace
