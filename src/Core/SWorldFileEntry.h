#pragma once

#include <cstdint>
#include <string>

// One world database found among the database resources.
struct SWorldFileEntry {
  std::string fileName;  // the database's name under "pdbs"
  std::string title;
  std::string worldId;  // the four-character short name
  uint32_t date = 0;    // modification date, seconds since 1904
  uint8_t kind = 0;
  uint8_t loadWithGame = 0;  // worlds with it set open with a new game or a loaded save
  uint8_t secondKind = 0;
};
