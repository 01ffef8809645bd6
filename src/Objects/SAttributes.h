#pragma once

#include <cstdint>

#include "Objects/SAttribute.h"
#include "Objects/STypeTable.h"

class PdbFile;

// The five attributes, numbered 1 (strength) to 5 (personality); a world may replace their texts
// (chunk 'R') but never their numbers.
class SAttributes : public STypeTable {
 public:
  static constexpr uint8_t kChunkTag = 'R';
  static constexpr int kCount = 5;
  // What each attribute modifies, by number (index 0 empty).
  static const char* const attributeDescriptions[kCount + 1];

  // Keeps the game object and restores the compiled-in rows (also on a game reset), freeing the
  // world records the rows pointed into.
  void Init(SGame* owner);
  // Null outside 1..5.
  SAttribute* GetAttribute(int number);
  const char* GetName(int number);
  // 1..5: the first row whose key equals the text exactly, or whose name or abbreviation equals it
  // ignoring case; 0 when none does.
  int FindByName(const char* text) const;

  void LoadFromWorld(PdbFile& database, uint32_t& cursor, SArchive& archive, int version);
  // The chunk in both directions; true when rows were read or written.
  bool SerializeChunk(SArchive& archive, int version);

  SAttribute rows[kCount + 1];  // row 0 unused
};
