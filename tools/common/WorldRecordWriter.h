#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Game/SMediaVariant.h"

namespace OrvaneTools {

// Writes the records of a world database with the game's own archive and container code.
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
  };

  static constexpr uint16_t kHeaderRecord = 3999;

  // The header record (3999): tags 0x9E, 0x49, 0x11, the version and the texts.
  static std::vector<uint8_t> HeaderRecord(const Header& header);

  // A whole world database (type "OrvW", creator "Orva") holding the header record and the given
  // further records, in order.
  struct Record {
    uint16_t id;
    std::vector<uint8_t> bytes;
  };
  static std::vector<uint8_t> Database(const std::string& name, const Header& header,
                                       const std::vector<Record>& records = {});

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
};

}  // namespace OrvaneTools
