#include "Script/SScripts.h"

#include <memory>
#include <utility>

#include "Core/PdbFile.h"
#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Script/SEngineRun.h"

namespace {

// The record at the world's running cursor, which moves on by one; the archive reads it.
std::unique_ptr<PdbRecord> NextRecord(PdbFile& database, uint32_t& cursor, SArchive& archive) {
  std::unique_ptr<PdbRecord> record =
      cursor <= 0xFFFF ? database.ReadRecord(static_cast<uint16_t>(cursor)) : nullptr;
  if (record == nullptr)
    FATAL_ERROR_DETAIL("Script/SScripts", 47, "The world \"%s\" has no record %u", database.GetName().c_str(),
                       unsigned(cursor));
  ++cursor;
  archive.AttachRecord(*record);
  return record;
}

}  // namespace

void SScripts::Init(SGame* owner) {
  if (owner->engineRun == nullptr || owner->engineManager == nullptr) FATAL_ERROR("Script/SScripts", 31);
  game = owner;
  engineRun = owner->engineRun.get();
  engineManager = owner->engineManager.get();
}

void SScripts::SerializeHeader(SArchive& archive, uint16_t& count) {
  archive.SerializeTag(kChunkTag);
  archive.SerializeShort(count);
}

void SScripts::Load(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
  uint16_t count = 0;
  {
    std::unique_ptr<PdbRecord> header = NextRecord(database, cursor, archive);
    SerializeHeader(archive, count);
  }
  for (uint16_t i = 0; i < count; ++i) {
    std::unique_ptr<PdbRecord> record = NextRecord(database, cursor, archive);
    auto program = std::make_unique<SScriptProgram>();
    program->Serialize(archive, version);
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
  keptRecords.DeleteNamedItems();
}

std::string SScripts::Label(const SScriptProgram& program) {
  std::string label = "\"";
  label += program.name.name ? program.name.name : "";
  label += "\"";
  if (program.record != nullptr) label += " (" + program.record->name + ")";
  return label;
}
