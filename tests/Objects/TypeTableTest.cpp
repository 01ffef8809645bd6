/*
 * Checks string lists and type tables against records laid out byte by byte. Bytes become a
 * record, an archive attached to that record feeds the list or table, and what comes out is
 * compared; where a layout is tested both ways, the object is written again and must give the same
 * bytes. Damaged input has to end in a fatal error, whose source place and full message are
 * compared. The last tests go through a database file and a cursor, which moves past the chunk's
 * record as it loads.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Core/SArchive.h"
#include "Objects/SNamedRecord.h"
#include "Objects/SQuests.h"
#include "Objects/STypeTable.h"
#include "Objects/StringList.h"
#include "support/FatalHook.h"
#include "support/WorldFixtures.h"

namespace {

using OrvaneTest::Bytes;
using OrvaneTest::RecordOf;
using OrvaneTest::Written;

// A picture-owning record as the tables of item pictures and looks have them.
struct Picture : SNamedRecord {
  // The tag stands in front of each picture in a chunk, while the 22 given to the table below is
  // the tag of the chunk itself.
  static constexpr uint8_t kTag = 23;
  // One function serves reading and writing, so the order of these calls is the layout: the bytes
  // 23, 'a', 0, 7 are the tag, the name "a" and size 7.
  void Serialize(SArchive& archive, int version) {
    archive.SerializeTag(kTag);
    name.Serialize(archive, version);
    archive.SerializeByte(size);
  }
  // The default equals the size of record "a" in the chunk below, so it is the 9 of record "b"
  // that proves the byte is read.
  uint8_t size = 7;
};
using Pictures = STypeTableOf<Picture, 22>;

std::vector<std::string> Texts(const StringList& list) {
  std::vector<std::string> texts;
  for (const char* text : list.strings) texts.push_back(text ? text : "(null)");
  return texts;
}

TEST(StringList, OwningListsCopyAndBorrowingListsPoint) {
  char text[] = "bres_door";
  StringList borrowed(false);
  StringList owned(true);
  borrowed.Add(text);
  owned.Add(text);
  owned.Add(nullptr);
  EXPECT_EQ(borrowed.At(0), text);
  EXPECT_NE(owned.At(0), text);
  // Changing the caller's buffer after the copy was made shows that the owning list does not
  // depend on it.
  text[0] = 'x';
  EXPECT_STREQ(owned.At(0), "bres_door");
  EXPECT_EQ(owned.At(1), nullptr);
  owned.Clear();
  EXPECT_EQ(owned.Size(), 0);
}

TEST(StringList, IndexOfIsExactAndSkipsNulls) {
  StringList list;
  list.Add(nullptr);
  list.Add("Moss");
  list.Add("moss");
  list.Add("moss");
  // Equal texts give the lowest index, 2 rather than 3. Asking for null gives -1 although entry 0
  // is null.
  EXPECT_EQ(list.IndexOf("moss"), 2);
  EXPECT_EQ(list.IndexOf("Moss"), 1);
  EXPECT_EQ(list.IndexOf("mos"), -1);
  EXPECT_EQ(list.IndexOf(nullptr), -1);
  EXPECT_EQ(list.IndexOf(""), -1);
}

TEST(StringList, ArchiveFormReadsEmptyTextsAsNullEntries) {
  // u16 count 3, "ab", "", "c".
  const Bytes bytes = {3, 0, 'a', 'b', 0, 0, 'c', 0};
  StringList written;
  written.Add("ab");
  written.Add(nullptr);
  written.Add("c");
  EXPECT_EQ(Written([&](SArchive& a) { written.Serialize(a); }), bytes);

  PdbRecord record = RecordOf(bytes);
  SArchive archive(nullptr);
  archive.AttachRecord(record);
  StringList read;
  // An entry put in beforehand shows that reading appends to the list instead of replacing it. The
  // texts read point into the record's bytes, the first at offset 2 just after the count, so the
  // record must outlive their use.
  read.Add("kept");
  read.Serialize(archive);
  EXPECT_EQ(Texts(read), (std::vector<std::string>{"kept", "ab", "(null)", "c"}));
  EXPECT_EQ(read.At(1), reinterpret_cast<const char*>(record.data.get()) + 2);  // into the record
  EXPECT_EQ(read.IndexOf(""), -1);
}

TEST(StringList, SortsByBytesWithPrefixesFirstAndNullsLast) {
  StringList list;
  // The byte 0xE9 has to sort after "b", which needs an unsigned comparison: as a signed char it
  // would be negative and come before "B".
  for (const char* text : {"b", static_cast<const char*>(nullptr), "ab", "a", "\xe9", "B"}) list.Add(text);
  list.Sort();
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"B", "a", "ab", "b", "\xe9", "(null)"}));
}

TEST(StringList, ACountPastTheRecordIsDamage) {
  // The count is the little-endian 200, and a text takes at least its NUL, so 200 bytes would be
  // needed where 'a' and 0 are left.
  PdbRecord record = RecordOf({200, 0, 'a', 0}, "OrvaneTest record 4007");
  SArchive archive(nullptr);
  archive.AttachRecord(record);
  StringList list;
  EXPECT_FATAL_DETAIL(list.Serialize(archive), OrvaneTest::FatalHead("Core/SArchive", 152),
                      "Damaged record \"OrvaneTest record 4007\": a count of 200 (of 1 byte or more each) "
                      "does not fit in the 2 bytes left after offset 2");
}

// A chunk of named records followed by the media-variant block, laid out by hand.
Bytes PictureChunk() {
  return {
      22,                                  // chunk tag
      0,                                   // pad
      2,   0,                              // count 2
      23,  'a', 0,   7,                    // tag, name "a", size 7
      23,  'b', 0,   9,                    // tag, name "b", size 9
      1,   0,                              // one record with variants
      'b', 0,                              // its name
      2,   0,   'v', '1', 0, 'v', '2', 0,  // two variant names
  };
}

TEST(TypeTable, ChunkWithTheMediaVariantBlockReadsAndWritesOneLayout) {
  Bytes bytes = PictureChunk();
  PdbRecord record = RecordOf(bytes);
  SArchive archive(nullptr);
  archive.AttachRecord(record);
  Pictures table;
  // 42 is the lowest version with the variant block. The block refers to "b" by name, so record
  // "a" ends up with no variants.
  table.SerializeChunk(archive, 42);
  ASSERT_EQ(table.records.Size(), 2);
  EXPECT_EQ(table.records[1]->size, 9);
  EXPECT_EQ(Texts(table.records[1]->mediaVariants), (std::vector<std::string>{"v1", "v2"}));
  EXPECT_EQ(table.records[0]->mediaVariants.Size(), 0);
  EXPECT_EQ(archive.Remaining(), 0u);
  EXPECT_EQ(Written([&](SArchive& a) { table.SerializeChunk(a, 42); }), bytes);
}

TEST(TypeTable, NoMediaVariantBlockBeforeVersion42) {
  Bytes bytes = PictureChunk();
  // The chunk header takes 4 bytes and the two records 4 each, so cutting at 12 removes exactly
  // the variant block.
  bytes.resize(12);
  PdbRecord record = RecordOf(bytes);
  SArchive archive(nullptr);
  archive.AttachRecord(record);
  Pictures table;
  table.SerializeChunk(archive, 41);
  EXPECT_EQ(table.records.Size(), 2);
  EXPECT_EQ(archive.Remaining(), 0u);
  EXPECT_EQ(Written([&](SArchive& a) { table.SerializeChunk(a, 41); }), bytes);
}

TEST(TypeTable, TheBlockFindsOnlyTheRecordsJustRead) {
  Pictures table;
  auto earlier = std::make_unique<Picture>();
  // This "b" is in the table before the chunk is read and must not satisfy the block's lookup, or
  // variants would land on a record of another world.
  earlier->name.SetName("b");
  table.records.Add(std::move(earlier));
  Bytes bytes = PictureChunk();
  bytes[9] = 'c';  // the second record is "c" now: the block's "b" is another world's record
  PdbRecord record = RecordOf(bytes, "OrvaneTest record 4003");
  SArchive archive(nullptr);
  archive.AttachRecord(record);
  EXPECT_FATAL_DETAIL(table.SerializeChunk(archive, 133), OrvaneTest::FatalHead("Core/PointerArray", 620),
                      "No record \"b\" for the media variants of \"OrvaneTest record 4003\"");
}

TEST(TypeTable, AWrongChunkTagNamesTheRecord) {
  PdbRecord record = RecordOf({8, 0, 0, 0}, "OrvaneBase record 4016");
  SArchive archive(nullptr);
  archive.AttachRecord(record);
  Pictures table;
  EXPECT_FATAL_DETAIL(table.SerializeChunk(archive, 133), OrvaneTest::FatalHead("Core/SArchive", 140),
                      "OrvaneBase record 4016: expected tag 0x16, found 0x08");
}

TEST(TypeTable, FirstLoadedWinsAndNullNamesNeverMatch) {
  SQuests quests;
  const char* names[] = {nullptr, "base_q", "base_q"};
  for (const char* name : names) {
    auto quest = std::make_unique<SQuest>();
    quest->name.SetName(name);
    quests.records.Add(std::move(quest));
  }
  EXPECT_EQ(quests.Find("base_q"), quests.records[1]);
  EXPECT_EQ(quests.Find(nullptr), nullptr);
  EXPECT_EQ(quests.Find("base_Q"), nullptr);
  // The search covers a half-open range: from 2 up to 3 it sees just the second "base_q", and from
  // 0 up to 1 just the null name.
  EXPECT_EQ(quests.records.FindByName("base_q", 2, 3), 2);
  EXPECT_EQ(quests.records.FindByName("base_q", 0, 1), 1);  // the end of the range when none
}

TEST(TypeTable, AnEmptyChunkAddsNothingAndIsStillKept) {
  // The fixture starts at record 4000, so a cursor of 4001 afterwards means that the empty chunk
  // still used up its record.
  uint32_t after =
      OrvaneTest::ReadChunkFixture({{8, 0, 0, 0}}, [](PdbFile& file, uint32_t& cursor, SArchive& a) {
        SQuests quests;
        quests.LoadFromWorld(file, cursor, a, 133);
        EXPECT_EQ(quests.records.Size(), 0);
        EXPECT_EQ(quests.keptRecords.Size(), 1);
        quests.Clear();
        EXPECT_EQ(quests.keptRecords.Size(), 0);
      });
  EXPECT_EQ(after, 4001u);
}

TEST(TypeTable, MissingChunkRecordsAndCursorsPast65535AreFatal) {
  OrvaneTest::ReadChunkFixture({}, [](PdbFile& file, uint32_t& cursor, SArchive& a) {
    SQuests quests;
    EXPECT_FATAL_DETAIL(quests.LoadFromWorld(file, cursor, a, 133),
                        OrvaneTest::FatalHead("Core/PdbFile", 217),
                        "Missing record \"OrvaneTest record 4000\"");
    // 65535 is the highest id that fits in 16 bits. Cut to that width, 65536 would become 0 and
    // name a different record.
    cursor = 65536;
    EXPECT_FATAL_DETAIL(quests.LoadFromWorld(file, cursor, a, 133),
                        OrvaneTest::FatalHead("Core/PdbFile", 214),
                        "Record 65536 is past the last record id in \"OrvaneTest\"");
  });
}

}  // namespace
