/*
 * Keeps the script programs of the loaded worlds and starts them by name on the interpreter. Init
 * must come before Run, which uses the interpreter pointer it stores. Programs point into the
 * records they were read from, so Load keeps those records and Clear drops the programs first.
 */
#include "Script/SScripts.h"

#include <memory>
#include <utility>

#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SEngineManager.h"
#include "Game/SGameContext.h"
#include "Script/SEngineRun.h"

void SScripts::Init(SGame* owner) {
  const SGameContext context(owner);
  if (context.EngineRun() == nullptr || context.EngineManager() == nullptr)
    FATAL_ERROR("Script/SScripts", 31);
  game = owner;
  engineRun = context.EngineRun();
  engineManager = context.EngineManager();
}

void SScripts::SerializeHeader(SArchive& archive, uint16_t& count) {
  archive.SerializeTag(kChunkTag);
  archive.SerializeShort(count);
}

void SScripts::Load(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
  uint16_t count = 0;
  {
    // The header is freed at the end of this block since just its count is needed, unlike the
    // program records below.
    std::unique_ptr<PdbRecord> header = ReadChunk(database, cursor, archive);
    SerializeHeader(archive, count);
  }
  for (uint16_t i = 0; i < count; ++i) {
    std::unique_ptr<PdbRecord> record = ReadChunk(database, cursor, archive);
    auto program = std::make_unique<SScriptProgram>();
    program->Serialize(archive, version);
    // The raw pointer stays valid after the move into keptRecords, which hands over ownership
    // without relocating the record.
    program->record = record.get();
    programs.Add(std::move(program));
    keptRecords.Add(std::move(record));
  }
}

int SScripts::Run(const char* name) {
  SScriptProgram* program = programs.FindItemByName(name);
  if (program == nullptr) return -1;
  if (program->code == nullptr) return 0;
  engineRun->Load(program->code, program->length, program->recordOffset, Label(*program));
  return engineRun->Run() ? 1 : 0;
}

void SScripts::Clear() {
  programs.DeleteNamedItems();
  STypeTable::Clear();
}

std::string SScripts::Label(const SScriptProgram& program) {
  std::string label = "\"";
  label += program.name.name ? program.name.name : "";
  label += "\"";
  if (program.record != nullptr) label += " (" + program.record->name + ")";
  return label;
}
