/*
 * Turns named script sources into the byte records of a chunk: a header record with the count,
 * then a record for each program. Every source is assembled for the offset its code gets inside
 * its own record, found by first serializing that record without code, so name, version and kind
 * must be the same in both passes. Sizes are checked before they are narrowed to 16 bits.
 */
#include "common/ScriptChunkWriter.h"

#include <stdexcept>
#include <utility>

#include "Core/SArchive.h"
#include "Script/SScriptProgram.h"
#include "Script/SScripts.h"
#include "common/ScriptAssembler.h"

namespace OrvaneTools {

namespace {

std::vector<uint8_t> Bytes(const SArchive& archive) {
  return std::vector<uint8_t>(archive.GetBuffer(), archive.GetBuffer() + archive.GetSize());
}

}  // namespace

std::vector<uint8_t> ScriptChunkWriter::HeaderRecord(uint16_t count) {
  SArchive archive(nullptr);
  archive.BeginWrite();
  SScripts::SerializeHeader(archive, count);
  return Bytes(archive);
}

std::vector<uint8_t> ScriptChunkWriter::ProgramRecord(const std::string& name, int version,
                                                      const std::vector<uint8_t>& code, uint8_t kind) {
  // The length is written as 16 bits: 65535 bytes still fit, while 65536 would be stored as 0.
  if (code.size() > 0xFFFF) throw std::runtime_error("program \"" + name + "\" is longer than 65535 bytes");
  SScriptProgram program;
  program.name.SetName(name.c_str());
  program.kind = kind;
  // The pointer borrows the caller's vector, which stays alive until Serialize has written the
  // bytes.
  program.code = code.empty() ? nullptr : code.data();
  program.length = uint16_t(code.size());
  SArchive archive(nullptr);
  archive.BeginWrite();
  program.Serialize(archive, version);
  return Bytes(archive);
}

uint32_t ScriptChunkWriter::ProgramOffset(const std::string& name, int version, uint8_t kind) {
  // The length's position does not depend on its value.
  return uint32_t(ProgramRecord(name, version, {}, kind).size());
}

std::vector<std::vector<uint8_t>> ScriptChunkWriter::Records(const std::vector<Program>& programs,
                                                             int version) {
  if (programs.size() > 0xFFFF) throw std::runtime_error("more than 65535 script programs");
  std::vector<std::vector<uint8_t>> records;
  records.push_back(HeaderRecord(uint16_t(programs.size())));
  for (const Program& program : programs) {
    std::vector<uint8_t> code;
    try {
      // The offset differs between programs because it depends on the name, so it is worked out
      // anew for each.
      code = ScriptAssembler::Assemble(program.source, ProgramOffset(program.name, version, program.kind));
    } catch (const ScriptAssembler::Error& error) {
      throw std::runtime_error("script \"" + program.name + "\" " + error.what());
    }
    records.push_back(ProgramRecord(program.name, version, code, program.kind));
  }
  return records;
}

WorldRecordWriter::ChunkWriter ScriptChunkWriter::Chunk(std::vector<Program> programs) {
  // The lambda owns the programs, and a refused source throws only when the writer runs it.
  return [programs = std::move(programs)](ChunkRecords& out) {
    for (std::vector<uint8_t>& record : Records(programs, out.version)) out.AddBytes(std::move(record));
  };
}

}  // namespace OrvaneTools
