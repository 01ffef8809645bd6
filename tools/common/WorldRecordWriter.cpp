/*
 * Turns a world description into numbered records and, on request, into a whole database image.
 * Build does the main work: the header record comes first, then the chunks in the order of the
 * header's version, each numbered on from the one before, and last the extra records. A chunk's
 * records come from the writer the caller gave for it or else from WriteDefault, which makes an
 * empty one. Records, ChunkStarts and Database all go through Build, so they number alike.
 */
#include "common/WorldRecordWriter.h"

#include <cstring>
#include <stdexcept>

#include "Core/PdbWriter.h"
#include "Core/SArchive.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "common/EmptyChunks.h"

namespace OrvaneTools {

// Runs the callback on a fresh archive and copies the bytes out before that archive is destroyed.
// One call makes exactly one record.
void ChunkRecords::Add(const std::function<void(SArchive& archive)>& write) {
  SArchive archive(nullptr);
  archive.BeginWrite();
  write(archive);
  records.emplace_back(archive.GetBuffer(), archive.GetBuffer() + archive.GetSize());
}

WorldRecordWriter::WorldRecordWriter() = default;

// The order of the calls is the layout of the record, so a field cannot be moved without changing
// the format.
std::vector<uint8_t> WorldRecordWriter::HeaderRecord(const Header& header) {
  SArchive archive(nullptr);
  archive.BeginWrite();
  int32_t value = header.headerValue;
  archive.SerializeInt(value);
  archive.SerializeTag(0x9E);
  archive.SerializeTag(0x49);
  archive.SerializeTag(0x11);
  uint8_t version = header.version;
  archive.SerializeByte(version);
  uint8_t a = header.byteA;
  uint8_t b = header.byteB;
  archive.SerializeByte(a);
  archive.SerializeByte(b);
  std::string title = header.title;
  std::string id = header.worldId;
  std::string further = header.furtherText;
  archive.SerializeString(title);
  archive.SerializeString(id);
  archive.SerializeString(further);
  // Fields that exist only from a certain version on: version 120 has the first of these two bytes
  // but not the second.
  if (version >= 119) {
    uint8_t kind = header.kind;
    archive.SerializeByte(kind);
  }
  if (version >= 122) {
    uint8_t second = header.secondKind;
    archive.SerializeByte(second);
  }
  uint16_t w = header.surfaceWidth;
  uint16_t h = header.surfaceHeight;
  archive.SerializeShort(w);
  archive.SerializeShort(h);
  std::string prefix = header.surfacePrefix;
  archive.SerializeString(prefix);
  return std::vector<uint8_t>(archive.GetBuffer(), archive.GetBuffer() + archive.GetSize());
}

// The number of records written here matters as much as their content, since it shifts the numbers
// of all later chunks. The world map takes two records without a surface, one with a surface from
// version 131 on, and two before that.
void WorldRecordWriter::WriteDefault(WorldChunk chunk, ChunkRecords& out) const {
  if (chunk == WorldChunk::kWorldMap) {
    if (header.surfacePrefix.empty()) {
      // A world without a surface has two records here that nobody reads.
      out.AddBytes({'L'});
      out.AddBytes({0});
    } else if (out.version >= 131) {
      out.Add([&](SArchive& archive) {
        archive.SerializeTag('L');
        std::string name = header.worldMapName;
        archive.SerializeString(name);
      });
    } else {
      out.Add([](SArchive& archive) {
        archive.SerializeTag('L');
        uint16_t unused = 0;
        archive.SerializeShort(unused);
      });
      // The world-map picture: one black pixel of a one-colour palette, after the '>' and its padding.
      out.AddBytes({'>', 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    }
    return;
  }
  const WorldChunkInfo& info = WorldChunkOrder::Info(chunk);
  // One record for each of the chunk's tags, in the table's order.
  for (int i = 0; i < info.tagCount; ++i) {
    out.Add([&](SArchive& archive) {
      std::vector<uint16_t> counts;
      EmptyChunks::Serialize(archive, info.tags[i], out.version, counts);
    });
  }
}

std::vector<WorldRecordWriter::Record> WorldRecordWriter::Build(
    std::map<WorldChunk, uint16_t>* starts) const {
  std::vector<Record> records;
  records.push_back({kHeaderRecord, HeaderRecord(header)});
  // Wider than a record number on purpose: after record 65535 it reaches 65536 instead of wrapping
  // to 0.
  uint32_t next = WorldChunkOrder::kFirstChunkRecord;
  for (WorldChunk chunk : WorldChunkOrder::ForVersion(header.version)) {
    ChunkRecords out(header.version, next);
    auto given = writers_.find(chunk);
    if (given != writers_.end())
      given->second(out);
    else
      WriteDefault(chunk, out);
    // Checked before any number is cut to 16 bits. From 65530, six records end at 65535 and pass;
    // a seventh throws.
    if (next + out.records.size() > 0x10000)
      throw std::runtime_error("the chunks of world \"" + header.worldId + "\" pass record 65535");
    // Noted before next moves on, so it is the number of the chunk's first record.
    if (starts) (*starts)[chunk] = static_cast<uint16_t>(next);
    for (auto& bytes : out.records) records.push_back({static_cast<uint16_t>(next++), std::move(bytes)});
  }
  for (const Record& record : extra_) {
    // By now next is one past the last chunk record, so an extra record may lie below the chunks
    // or after them, but not on the header or among them.
    if (record.id == kHeaderRecord || (record.id >= WorldChunkOrder::kFirstChunkRecord && record.id < next))
      throw std::runtime_error("record " + std::to_string(record.id) + " of world \"" + header.worldId +
                               "\" is taken by a chunk");
    records.push_back(record);
  }
  return records;
}

std::vector<WorldRecordWriter::Record> WorldRecordWriter::Records() const {
  return Build(nullptr);
}

// Runs a full Build just for the numbers, so the callers' writers run again. They must give the
// same number of records each time, or these starts will not match Records.
std::map<WorldChunk, uint16_t> WorldRecordWriter::ChunkStarts() const {
  std::map<WorldChunk, uint16_t> starts;
  Build(&starts);
  return starts;
}

std::vector<uint8_t> WorldRecordWriter::Database(const std::string& name,
                                                 std::map<WorldChunk, uint16_t>* starts) const {
  PdbWriter writer(nullptr, nullptr);
  writer.header.Init(false, false);
  writer.header.SetName(name.c_str());
  // The type and creator are four plain bytes with no closing zero, hence memcpy.
  std::memcpy(writer.header.type, "OrvW", 4);
  std::memcpy(writer.header.creator, "Orva", 4);
  for (const Record& record : Build(starts))
    writer.AddRecord(record.id, record.bytes.data(), static_cast<uint32_t>(record.bytes.size()));
  std::vector<uint8_t> image;
  writer.BuildImage(image);
  return image;
}

namespace {

std::vector<uint8_t> Written(const SArchive& archive) {
  return std::vector<uint8_t>(archive.GetBuffer(), archive.GetBuffer() + archive.GetSize());
}

}  // namespace

// Lays out the list of pictures at first, then the raw pictures, the list of variants and the
// variants, numbered without gaps. With first 100, three pictures of which two have raw data, and
// one variant, the lists are 100 and 103, the pictures 101 and 102 and the variant 104.
std::vector<WorldRecordWriter::Record> WorldRecordWriter::MediaRecords(uint16_t first,
                                                                       const MediaChunk& chunk) {
  std::vector<Record> records;
  SArchive archive(nullptr);
  archive.BeginWrite();
  archive.SerializeTag(SMediaStore::kPicturesTag);
  uint16_t pictureCount = uint16_t(chunk.pictures.size());
  archive.SerializeShort(pictureCount);
  uint16_t id = first;
  // Kept aside because the list must come before them, yet is finished only when every picture has
  // its number.
  std::vector<Record> pictureRecords;
  for (const MediaPicture& entry : chunk.pictures) {
    SMediaObject picture;
    picture.name = entry.name.c_str();
    picture.scale = entry.scale;
    bool hasRecord = !entry.raw.empty();
    if (hasRecord) {
      // Only a picture with raw data uses up a number; the others are just listed.
      picture.recordId = ++id;
      // The tag and three spare bytes before the raw picture.
      Record record{id, {'>', 0, 0, 0}};
      record.bytes.insert(record.bytes.end(), entry.raw.begin(), entry.raw.end());
      pictureRecords.push_back(std::move(record));
    }
    picture.SerializeEntry(archive, hasRecord);
  }
  records.push_back({first, Written(archive)});
  records.insert(records.end(), pictureRecords.begin(), pictureRecords.end());

  const uint16_t variantsId = ++id;
  // Written has already copied the first list out, so the same archive can start on the second.
  archive.BeginWrite();
  archive.SerializeTag(SMediaStore::kVariantsTag);
  uint16_t variantCount = uint16_t(chunk.variants.size());
  archive.SerializeShort(variantCount);
  SArchive variantArchive(nullptr);
  std::vector<Record> variantRecords;
  for (const MediaVariant& entry : chunk.variants) {
    SMediaVariant variant;
    variant.name = entry.name.c_str();
    variant.baseImageName = entry.baseName.c_str();
    // The length is stored in 16 bits, so a variant's data must not be longer than 65535 bytes.
    variant.dataLength = uint16_t(entry.data.size());
    variant.data = entry.data.empty() ? nullptr : entry.data.data();
    variant.recordId = ++id;
    variant.ranges = entry.ranges;
    variant.SerializeEntry(archive);
    variantArchive.BeginWrite();
    variant.SerializeRecord(variantArchive);
    variantRecords.push_back({id, Written(variantArchive)});
  }
  records.push_back({variantsId, Written(archive)});
  records.insert(records.end(), variantRecords.begin(), variantRecords.end());
  return records;
}

// The returned writer owns the chunk, so the caller's copy may go. The lists hold record numbers
// counted from NextId, which is read once before anything is added. The records' own ids are
// dropped here, so they must be added in the order given: Build then numbers them the same way and
// the lists stay right.
WorldRecordWriter::ChunkWriter WorldRecordWriter::MediaChunkWriter(MediaChunk chunk) {
  return [chunk = std::move(chunk)](ChunkRecords& out) {
    for (Record& record : MediaRecords(static_cast<uint16_t>(out.NextId()), chunk))
      out.AddBytes(std::move(record.bytes));
  };
}

}  // namespace OrvaneTools
