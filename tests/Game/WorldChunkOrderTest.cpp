/*
 * Checks the record order of a world database and the writer that follows it. The order for a
 * version is flattened into a list of tags and compared with lists written out by hand. Worlds
 * from the writer are then walked along that same order, with a cursor that has to agree with the
 * chunk starts the writer reports. The remaining tests look at exact bytes, at chunks supplied by
 * the caller and at record numbers the writer refuses.
 */
#include "Game/WorldChunkOrder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "Core/PdbFile.h"
#include "Core/SArchive.h"
#include "common/EmptyChunks.h"
#include "common/WorldRecordWriter.h"
#include "support/FatalHook.h"
#include "support/WorldFixtures.h"

namespace {

using OrvaneTools::ChunkRecords;
using OrvaneTools::EmptyChunks;
using OrvaneTools::WorldRecordWriter;
using C = WorldChunk;

// Joins the tags of the chunks in their order; a chunk with several tags adds several entries. The
// check on info.chunk catches a lookup that returns another chunk's row.
std::vector<uint8_t> Tags(int version) {
  std::vector<uint8_t> tags;
  for (WorldChunk chunk : WorldChunkOrder::ForVersion(version)) {
    const WorldChunkInfo& info = WorldChunkOrder::Info(chunk);
    EXPECT_EQ(info.chunk, chunk);
    tags.insert(tags.end(), info.tags, info.tags + info.tagCount);
  }
  return tags;
}

TEST(WorldChunkOrder, LocalTablesMoveAtVersion72) {
  // At 72, 'C', 'D' and 'F' come right after 25 and 'E' right after 30; at 71 the four stand
  // together before the closing tag 1.
  const std::vector<uint8_t> v72 = {'<', '=', 'L', 10,  14,  12, 16,  22,  56,  18,  20,
                                    25,  'C', 'D', 'F', 28,  30, 'E', '$', '%', '+', 8,
                                    '5', 'B', 39,  ',', '0', 3,  ';', 'N', 'P', 'R', 1};
  const std::vector<uint8_t> v71 = {'<', '=', 'L', 10,  14,  12,  16,  22,  56,  18,  20,
                                    25,  28,  30,  '$', '%', '+', 8,   '5', 'B', 39,  ',',
                                    '0', 3,   ';', 'N', 'P', 'R', 'C', 'D', 'E', 'F', 1};
  EXPECT_EQ(Tags(133), v72);
  EXPECT_EQ(Tags(72), v72);
  EXPECT_EQ(Tags(71), v71);
}

// Walks a written world as the loader would, each chunk in its empty form.
void ExpectEmptyChunks(const WorldRecordWriter& writer) {
  OrvaneTest::OpenedWorld world(writer.Database("OrvaneTest"));
  const int version = writer.header.version;
  uint32_t cursor = WorldChunkOrder::kFirstChunkRecord;
  SArchive archive(nullptr);
  for (WorldChunk chunk : WorldChunkOrder::ForVersion(version)) {
    EXPECT_EQ(writer.ChunkStarts().at(chunk), cursor);
    if (chunk == C::kWorldMap) {
      // The condition spans the whole "or": two records when the prefix is empty or the version is
      // below 131, otherwise one. With "test_s", version 133 moves on by 1 and version 101 by 2.
      cursor += writer.header.surfacePrefix.empty() || version < 131 ? 2 : 1;
      continue;
    }
    const WorldChunkInfo& info = WorldChunkOrder::Info(chunk);
    for (int i = 0; i < info.tagCount; ++i) {
      std::unique_ptr<PdbRecord> record = world.file().ReadChunkRecord(cursor);
      archive.AttachRecord(*record);
      std::vector<uint16_t> counts;
      EmptyChunks::Serialize(archive, info.tags[i], version, counts);
      for (uint16_t count : counts) EXPECT_EQ(count, 0) << info.name;
    }
  }
  // The cursor now stands one past the last chunk, so a surplus record is caught here.
  EXPECT_EQ(world.file().ReadRecord(static_cast<uint16_t>(cursor)), nullptr);
}

TEST(WorldRecordWriter, WritesEveryChunkEmptyInTheOrderOfTheVersion) {
  for (uint8_t version : {133, 131, 101, 100, 72, 71, 41}) {
    WorldRecordWriter::Header header;
    header.version = version;
    header.worldId = "test";
    ExpectEmptyChunks(WorldRecordWriter(header));
    header.surfacePrefix = "test_s";
    ExpectEmptyChunks(WorldRecordWriter(header));
  }
}

TEST(WorldRecordWriter, EmptyFormsAreLaidOutAsTheReadersExpect) {
  WorldRecordWriter::Header header;
  header.worldId = "test";
  const std::vector<WorldRecordWriter::Record> records = WorldRecordWriter(header).Records();
  // An id that was not written gives empty bytes, so a missing record fails its comparison.
  auto at = [&](uint16_t id) {
    for (const auto& record : records)
      if (record.id == id) return record.bytes;
    return OrvaneTest::Bytes{};
  };
  EXPECT_EQ(records.front().id, 3999);
  EXPECT_EQ(at(4000), (OrvaneTest::Bytes{'<', 0, 0, 0}));
  EXPECT_EQ(at(4001), (OrvaneTest::Bytes{'=', 0, 0, 0}));
  EXPECT_EQ(at(4002), (OrvaneTest::Bytes{'L'}));  // two unread records for a world without a surface
  EXPECT_EQ(at(4003), (OrvaneTest::Bytes{0}));
  EXPECT_EQ(at(4008), (OrvaneTest::Bytes{22, 0, 0, 0, 0, 0}));   // count, then the variant block's count
  EXPECT_EQ(at(4023), (OrvaneTest::Bytes{'5', 0, 0, 0, 0, 0}));  // scene names, then scenes
  EXPECT_EQ(at(4026), (OrvaneTest::Bytes{',', 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(records.back().id, 4033);
  EXPECT_EQ(records.back().bytes, (OrvaneTest::Bytes{1, 0, 0, 0, 0, 0, 0}));
}

TEST(WorldRecordWriter, GivenChunksTakeTheirPlaceAndNumberTheirRecords) {
  WorldRecordWriter writer;
  uint32_t seen = 0;
  writer.SetChunk(C::kPrograms, [&](ChunkRecords& out) {
    out.Add([](SArchive& a) {
      a.SerializeTag(39);
      uint16_t count = 2;
      a.SerializeShort(count);
    });
    // Read after one record was added, so it is the chunk's start plus 1. The two records below
    // make three in total, which puts the next chunk at plus 3.
    seen = out.NextId();
    out.AddBytes({40, 'p', 0});
    out.AddBytes({40, 'q', 0});
  });
  writer.AddRecord(5000, {1, 2, 3});
  const auto starts = writer.ChunkStarts();
  EXPECT_EQ(seen, starts.at(C::kPrograms) + 1u);
  EXPECT_EQ(starts.at(C::kSounds), starts.at(C::kPrograms) + 3);
  EXPECT_EQ(writer.Records().back().id, 5000);

  // Record 4010 lies among the chunks' own records. AddRecord takes it; the throw comes once
  // Records puts the list together.
  writer.AddRecord(4010, {});
  EXPECT_THROW(writer.Records(), std::runtime_error);
}

TEST(WorldRecordWriter, ChunksThatWouldPassRecord65535AreRefused) {
  WorldRecordWriter writer;
  writer.SetChunk(C::kSpells, [](ChunkRecords& out) {
    // From 4000 to 65535 there is room for 61536 records, so 61600 are too many wherever the chunk
    // starts.
    for (int i = 0; i < 61600; ++i) out.AddBytes({4});
  });
  EXPECT_THROW(writer.Records(), std::runtime_error);
}

}  // namespace
