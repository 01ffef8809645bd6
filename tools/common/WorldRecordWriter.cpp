#include "common/WorldRecordWriter.h"

#include <cstring>
#include <stdexcept>

#include "Core/PdbWriter.h"
#include "Core/SArchive.h"
#include "common/EmptyChunks.h"

namespace OrvaneTools {

void ChunkRecords::Add(const std::function<void(SArchive& archive)>& write) {
  SArchive archive(nullptr);
  archive.BeginWrite();
  write(archive);
  records.emplace_back(archive.GetBuffer(), archive.GetBuffer() + archive.GetSize());
}

WorldRecordWriter::WorldRecordWriter() = default;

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
  uint32_t next = WorldChunkOrder::kFirstChunkRecord;
  for (WorldChunk chunk : WorldChunkOrder::ForVersion(header.version)) {
    ChunkRecords out(header.version, next);
    auto given = writers_.find(chunk);
    if (given != writers_.end())
      given->second(out);
    else
      WriteDefault(chunk, out);
    if (next + out.records.size() > 0x10000)
      throw std::runtime_error("the chunks of world \"" + header.worldId + "\" pass record 65535");
    if (starts) (*starts)[chunk] = static_cast<uint16_t>(next);
    for (auto& bytes : out.records) records.push_back({static_cast<uint16_t>(next++), std::move(bytes)});
  }
  for (const Record& record : extra_) {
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

std::map<WorldChunk, uint16_t> WorldRecordWriter::ChunkStarts() const {
  std::map<WorldChunk, uint16_t> starts;
  Build(&starts);
  return starts;
}

std::vector<uint8_t> WorldRecordWriter::Database(const std::string& name) const {
  PdbWriter writer(nullptr, nullptr);
  writer.header.Init(false, false);
  writer.header.SetName(name.c_str());
  std::memcpy(writer.header.type, "OrvW", 4);
  std::memcpy(writer.header.creator, "Orva", 4);
  for (const Record& record : Records())
    writer.AddRecord(record.id, record.bytes.data(), static_cast<uint32_t>(record.bytes.size()));
  std::vector<uint8_t> image;
  writer.BuildImage(image);
  return image;
}

}  // namespace OrvaneTools
