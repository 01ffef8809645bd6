#pragma once

#include "common/WorldRecordWriter.h"
#include "support/ChunkFuzzInput.h"

namespace OrvaneTest {

// The records the world writer gives one chunk of a world of that version, as a seed of the
// chunk-reader fuzz target.
ChunkFuzzInput WriterChunk(WorldChunk chunk, int version, OrvaneTools::WorldRecordWriter::ChunkWriter write);

}  // namespace OrvaneTest
