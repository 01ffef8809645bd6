#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Game/SDungeonMap.h"

class PdbFile;

// A loaded world: its id, title and maps.
class SDungeonWorld {
 public:
  SDungeonWorld();
  ~SDungeonWorld();

  // Reads the header record 3999: id, title, kinds and the surface; a missing record or a wrong tag is
  // fatal. Answers true.
  bool ReadInfo(PdbFile& database);

  char id[4] = {0, 0, 0, 0};
  std::string title;
  std::vector<std::unique_ptr<SDungeonMap>> maps;
  SDungeonMap* currentMap = nullptr;
  uint8_t startLocation = 0;  // 1, 2 or another value
  uint8_t version = 0;
  uint8_t secondKind = 0;
  uint16_t surfaceWidth = 0;
  uint16_t surfaceHeight = 0;
  std::string surfacePrefix;
  std::unique_ptr<PdbFile> database;  // kept open: maps read their records on demand
};
