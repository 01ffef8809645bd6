#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Core/SArchive.h"
#include "Game/WorldChunkOrder.h"

class PdbFile;

namespace OrvaneData {

// One chunk of a world being listed by `orvane-data world`: its inspector reads the chunk at the
// cursor with the game's own reader (moving the cursor past it, as the world loader does) and notes
// a line per record read.
struct WorldInspection {
  WorldInspection(PdbFile& file, int worldVersion) : database(file), version(worldVersion) {}

  // A record line: the table, the record's name and its fields ("key=value ...").
  void Line(const char* table, const char* name, const std::string& fields = std::string());
  // Reads a type table from the chunk at the cursor.
  void Load(auto& table) { table.LoadFromWorld(database, cursor, archive, version); }

  PdbFile& database;
  uint32_t cursor = WorldChunkOrder::kFirstChunkRecord;
  SArchive archive{nullptr};
  const int version;
  std::string surfacePrefix;
  // Of the chunk being read: its element count and record lines.
  uint32_t elements = 0;
  std::vector<std::string> lines;
};

// Reads one chunk; a broken chunk ends in the game's fatal report.
using ChunkInspector = void (*)(WorldInspection& inspection);

// Inspectors register themselves, one per chunk, each in the file of its tables.
struct RegisterChunkInspector {
  RegisterChunkInspector(WorldChunk chunk, ChunkInspector inspector);
};
// The registered inspector of a chunk, or null.
ChunkInspector FindChunkInspector(WorldChunk chunk);

// A world text for a listing, in double quotes: printable ASCII as it is (with \" and \\), any
// other byte as \xHH; a null text as (null).
std::string Quoted(const char* text);
// A name: the same escapes without the quotes; a null name as (null).
std::string Escaped(const char* text);
// `key=value` pairs: Field("grade", 9) gives " grade=9".
std::string Field(const char* key, const char* text);
std::string Field(const char* key, long long number);

}  // namespace OrvaneData
