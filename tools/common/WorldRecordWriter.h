#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Game/SMediaVariant.h"
#include "Game/WorldChunkOrder.h"

class SArchive;

namespace OrvaneTools {

// The records one chunk of a world adds, numbered on from the chunk's first record id.
class ChunkRecords {
 public:
  ChunkRecords(int version, uint32_t firstId) : version(version), firstId(firstId) {}

  // One record, filled by the function through an archive in write mode.
  void Add(const std::function<void(SArchive& archive)>& write);
  void AddBytes(std::vector<uint8_t> bytes) { records.push_back(std::move(bytes)); }
  // The id the next record gets (chunks that name their own records need it).
  uint32_t NextId() const { return firstId + static_cast<uint32_t>(records.size()); }

  const int version;
  const uint32_t firstId;
  std::vector<std::vector<uint8_t>> records;
};

// Writes a whole world database with the game's own archive and container code: the header record
// 3999, then every chunk of the header's version in the game's reading order from record 4000, each
// empty unless a writer is given for it, then any records added by id (the maps' record blocks).
class WorldRecordWriter {
 public:
  struct Header {
    int32_t headerValue = 0;
    uint8_t version = 133;
    uint8_t byteA = 1;
    uint8_t byteB = 40;
    std::string title;
    std::string worldId;  // four characters
    std::string furtherText;
    uint8_t kind = 1;        // written from version 119
    uint8_t secondKind = 0;  // written from version 122
    uint16_t surfaceWidth = 0;
    uint16_t surfaceHeight = 0;
    std::string surfacePrefix;
    // The world-map name of the 'L' record from version 131 (with a surface).
    std::string worldMapName;
  };

  struct Record {
    uint16_t id;
    std::vector<uint8_t> bytes;
  };

  // Writes a chunk's records; it runs when the database is built, at the chunk's place.
  using ChunkWriter = std::function<void(ChunkRecords& out)>;

  static constexpr uint16_t kHeaderRecord = 3999;

  WorldRecordWriter();
  explicit WorldRecordWriter(Header header) : header(std::move(header)) {}

  // Replaces the chunk's empty form (a later call for the same chunk replaces an earlier one).
  void SetChunk(WorldChunk chunk, ChunkWriter writer) { writers_[chunk] = std::move(writer); }
  // A record outside the chunks, at its own id.
  void AddRecord(uint16_t id, std::vector<uint8_t> bytes) { extra_.push_back({id, std::move(bytes)}); }

  // Every record in id order; throws std::runtime_error when the chunks would pass record 65535 or
  // an added record takes an id that a chunk uses.
  std::vector<Record> Records() const;
  // The first record id of each chunk written (as Records() numbers them).
  std::map<WorldChunk, uint16_t> ChunkStarts() const;
  // The database image: type "OrvW", creator "Orva"; with `starts`, the first record id of each chunk
  // written, as ChunkStarts() gives them.
  std::vector<uint8_t> Database(const std::string& name,
                                std::map<WorldChunk, uint16_t>* starts = nullptr) const;

  // The header record (3999): tags 0x9E, 0x49, 0x11, the version and the texts.
  static std::vector<uint8_t> HeaderRecord(const Header& header);
  // The media chunk: pictures from picture files (named "worlds/<id>/<rest>" by their name) or from a
  // raw picture record, and the media variants that recolour them.
  struct MediaPicture {
    std::string name;
    float scale = 1.0f;        // a picture file's
    std::vector<uint8_t> raw;  // the raw picture of a record picture; empty for a picture file
  };
  struct MediaVariant {
    std::string name;
    std::string baseName;
    std::vector<uint16_t> data;  // a replacement palette, or empty
    SColourRanges ranges = SMediaVariant().ranges;
  };
  struct MediaChunk {
    std::vector<MediaPicture> pictures;
    std::vector<MediaVariant> variants;
  };
  // The chunk's records from `first` on: '<', a '>' record per record picture, '=', a '?' record per
  // variant. Written with the game's own entry and record serializers.
  static std::vector<Record> MediaRecords(uint16_t first, const MediaChunk& chunk);
  static ChunkWriter MediaChunkWriter(MediaChunk chunk);
  // The chunk of a table written by the table's own two-way serializer (its SerializeChunk).
  template <class Table>
  static ChunkWriter TableChunk(Table& table) {
    return [&table](ChunkRecords& out) {
      out.Add([&](SArchive& archive) { table.SerializeChunk(archive, out.version); });
    };
  }

  Header header;

 private:
  std::vector<Record> Build(std::map<WorldChunk, uint16_t>* starts) const;
  void WriteDefault(WorldChunk chunk, ChunkRecords& out) const;

  std::map<WorldChunk, ChunkWriter> writers_;
  std::vector<Record> extra_;
};

}  // namespace OrvaneTools
