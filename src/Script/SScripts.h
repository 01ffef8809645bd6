#pragma once

#include <cstdint>
#include <string>

#include "Core/PointerArray.h"
#include "Objects/STypeTable.h"
#include "Script/SScriptProgram.h"

class PdbFile;
class SArchive;
class SEngineManager;
class SEngineRun;
class SGame;

// The named script programs of the loaded worlds.
class SScripts : public STypeTable {
 public:
  static constexpr uint8_t kChunkTag = 39;

  // Keeps the game object, its interpreter and its manager (both must exist).
  void Init(SGame* owner);
  // Appends the programs of the chunk at the world's record cursor: a header record with the count,
  // then one record per program. The cursor moves past them; the records are kept.
  void Load(PdbFile& database, uint32_t& cursor, SArchive& archive, int version);
  // Runs the first program of that name: -1 when there is none, 0 when it has no code, else 1 when
  // it ended normally and 0 when it failed.
  int Run(const char* name);
  // Deletes the programs, then frees their records.
  void Clear();

  // The chunk's header record in both directions: the chunk tag, a pad byte and the count.
  static void SerializeHeader(SArchive& archive, uint16_t& count);
  // "\"NAME\" (DATABASE record ID)": the program and its world, for reports.
  static std::string Label(const SScriptProgram& program);

  SEngineRun* engineRun = nullptr;
  SEngineManager* engineManager = nullptr;
  PointerArray<SScriptProgram> programs;
};
