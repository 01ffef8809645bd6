#pragma once

#include <cstddef>
#include <cstdint>

#include "Core/PointerArray.h"
#include "Core/SName.h"
#include "Objects/SScene.h"
#include "Objects/STypeTable.h"

class PdbFile;

// The cut-scenes of the loaded worlds (chunk '5'), found by name.
class SScenes : public STypeTable {
 public:
  static constexpr uint8_t kChunkTag = '5';
  static constexpr int kFirstNamesVersion = 101;

  // The first scene of that name, or null.
  SScene* Find(const char* name) const { return scenes.FindItemByName(name); }
  // How many first pages of the scene of that name the cut-scene screen shows as its compiled-in
  // animations, whose own pictures are then never drawn; 0 for any other scene.
  static size_t AnimatedPages(const char* sceneName);

  void LoadFromWorld(PdbFile& database, uint32_t& cursor, SArchive& archive, int version);
  // The chunk in both directions: tag, the name list (version 101 on), the scenes. Reading appends;
  // writing writes everything.
  void SerializeChunk(SArchive& archive, int version);
  void Clear();

  PointerArray<SName> names;  // kept; no rule reads them
  PointerArray<SScene> scenes;
};
