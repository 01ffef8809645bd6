#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/WorldRecordWriter.h"

namespace OrvaneTools {

// Writes the chunk of named script programs (tag 39) with the game's own two-way serializers: a
// header record with the count, then one record per program.
class ScriptChunkWriter {
 public:
  struct Program {
    std::string name;
    std::string source;  // assembled where the program lands in its record
    uint8_t kind = 5;
  };

  static std::vector<uint8_t> HeaderRecord(uint16_t count);
  // Where the program bytes of a record with this name start.
  static uint32_t ProgramOffset(const std::string& name, int version, uint8_t kind = 5);
  // A program record around compiled bytes (laid out for ProgramOffset).
  static std::vector<uint8_t> ProgramRecord(const std::string& name, int version,
                                            const std::vector<uint8_t>& code, uint8_t kind = 5);
  // The whole chunk, in order: the header record, then the programs' records. A source the assembler
  // refuses throws its error with the program's name.
  static std::vector<std::vector<uint8_t>> Records(const std::vector<Program>& programs, int version);
  // The chunk for the world writer, at the world's version.
  static WorldRecordWriter::ChunkWriter Chunk(std::vector<Program> programs);
};

}  // namespace OrvaneTools
