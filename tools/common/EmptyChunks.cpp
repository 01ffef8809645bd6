#include "common/EmptyChunks.h"

#include "Core/SArchive.h"
#include "Objects/SNamedRecord.h"

namespace OrvaneTools {

int EmptyChunks::CountsAfter(uint8_t tag, int version) {
  switch (tag) {
    case '$':  // topics and named conversations
      return 2;
    case '5':  // the scene names come first from version 101
      return version >= 101 ? 2 : 1;
    case ',':  // two module forms and the sounds
      return 3;
    default:
      return 1;
  }
}

bool EmptyChunks::HasVariantBlock(uint8_t tag, int version) {
  if (version < SNamedRecord::kFirstMediaVariantVersion) return false;
  return tag == 22 || tag == 56 || tag == 25 || tag == 28 || tag == '0';
}

void EmptyChunks::Serialize(SArchive& archive, uint8_t tag, int version, std::vector<uint16_t>& counts) {
  archive.SerializeTag(tag);
  if (tag == 1) {
    // The maps record: default floor object and texture, then a byte count of maps.
    counts.resize(3);
    archive.SerializeShort(counts[0]);
    archive.SerializeShort(counts[1]);
    uint8_t maps = static_cast<uint8_t>(counts[2]);
    archive.SerializeByte(maps);
    counts[2] = maps;
    return;
  }
  counts.resize(static_cast<size_t>(CountsAfter(tag, version)));
  for (uint16_t& count : counts) archive.SerializeShort(count);
  if (HasVariantBlock(tag, version)) {
    uint16_t listed = 0;
    archive.SerializeShort(listed);
    counts.push_back(listed);
  }
}

}  // namespace OrvaneTools
