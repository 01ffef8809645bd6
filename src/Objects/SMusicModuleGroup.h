#pragma once

#include <cstdint>

class SArchive;

// The header record of a music module of the second form in a world's sound chunk: a module-header
// record and `count` further records follow it. Read only to step over them.
class SMusicModuleGroup {
 public:
  // Both directions.
  void Serialize(SArchive& archive, int version);
  // The database records after this one.
  uint32_t FollowingRecords() const { return 1u + count; }

  const char* name = nullptr;
  const char* text = nullptr;
  uint16_t count = 0;
  uint16_t values[2] = {0, 0};
};
