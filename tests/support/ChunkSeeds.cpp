/*
 * Runs the world writer for one chunk and keeps only the records in that chunk's id range.
 */
#include "support/ChunkSeeds.h"

#include <utility>

namespace OrvaneTest {

ChunkFuzzInput WriterChunk(WorldChunk chunk, int version, OrvaneTools::WorldRecordWriter::ChunkWriter write) {
  OrvaneTools::WorldRecordWriter::Header header;
  header.version = static_cast<uint8_t>(version);
  header.worldId = "seed";
  OrvaneTools::WorldRecordWriter writer(header);
  writer.SetChunk(chunk, std::move(write));
  const auto starts = writer.ChunkStarts();
  const uint16_t first = starts.at(chunk);
  // Becomes the nearest larger start: with starts 4000, 4010 and 4050, chunk 4010 takes ids 4010
  // to 4049. The last chunk keeps 0xFFFF.
  uint16_t end = 0xFFFF;
  for (const auto& start : starts)
    if (start.second > first && start.second < end) end = start.second;
  ChunkFuzzInput input;
  input.chunk = chunk;
  input.version = static_cast<uint8_t>(version);
  for (const OrvaneTools::WorldRecordWriter::Record& record : writer.Records())
    if (record.id >= first && record.id < end) input.records.push_back(record.bytes);
  return input;
}

}  // namespace OrvaneTest
