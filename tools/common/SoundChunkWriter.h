#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/WorldRecordWriter.h"

namespace OrvaneTools {

// A sound of a world's sound chunk: its name and WAVE image, or an external sound that only names
// its resource.
struct WorldSound {
  std::string name;
  bool external = false;
  std::vector<uint8_t> wave;
};

// The sound chunk: the counts record (no music modules), then a record per sound written by the
// game's own sound-record serializer, followed by its WAVE image.
WorldRecordWriter::ChunkWriter SoundChunk(std::vector<WorldSound> sounds);

}  // namespace OrvaneTools
