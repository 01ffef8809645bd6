#pragma once

#include <cstdint>
#include <string>

#include "Objects/SRace.h"
#include "Objects/STypeTable.h"

class PdbFile;

// The six races, numbered 0 (the creature race) to 5; race 1 is the undead race. A world may replace
// their texts (chunk 'N'); a game reset frees the chunk records but the rows keep their copies.
class SRaces : public STypeTable {
 public:
  static constexpr uint8_t kChunkTag = 'N';
  static constexpr int kCount = 6;
  static constexpr int kUndead = 1;

  // Keeps the game object and fills the compiled-in rows.
  void Init(SGame* owner);
  // Null outside 0..5.
  SRace* GetRace(int number);
  // Fatal outside 0..5.
  SRace& Get(int number);
  // The display name; fatal outside 0..5 (a race coming back from character creation's picker).
  const std::string& GetName(int number);

  void LoadFromWorld(PdbFile& database, uint32_t& cursor, SArchive& archive, int version);
  // The chunk in both directions; true when rows were read or written.
  bool SerializeChunk(SArchive& archive, int version);

  SRace rows[kCount];
};
