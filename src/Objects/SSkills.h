#pragma once

#include <cstdint>

#include "Objects/SSkill.h"
#include "Objects/STypeTable.h"

class PdbFile;

// The twenty skills, numbered 1 to 20, with the training cost curve; a world may replace their
// texts (chunk 'P') but never their numbers.
class SSkills : public STypeTable {
 public:
  static constexpr uint8_t kChunkTag = 'P';
  static constexpr int kCount = 20;
  static constexpr int kCostPoints = 11;
  // What each skill does, by number (index 0 empty), each ending with its governing attribute.
  static const char* const skillDescriptions[kCount + 1];

  // Keeps the game object and fills the compiled-in rows.
  void Init(SGame* owner);
  // Restores the compiled-in rows (a game reset) and frees the world records they pointed into.
  void Reset();
  // Fatal outside 1..20.
  SSkill* GetSkill(int number);
  const char* GetName(int number);
  // The short name, or the name when a world left the row without one.
  const char* GetShortName(int number);
  // 1..20: the first row whose key equals the text exactly or whose name equals it ignoring case;
  // 0 when none does.
  int FindByName(const char* text) const;

  void LoadFromWorld(PdbFile& database, uint32_t& cursor, SArchive& archive, int version);
  // The chunk in both directions; true when rows were read or written.
  bool SerializeChunk(SArchive& archive, int version);

  SSkill rows[kCount + 1];  // row 0 unused
  // The training cost at skill values 0, 10, ..., 100.
  int32_t trainingCosts[kCostPoints] = {};

 private:
  void FillCompiledRows();
};
