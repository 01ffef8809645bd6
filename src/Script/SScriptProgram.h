#pragma once

#include <cstdint>

#include "Core/SName.h"

class SArchive;
struct PdbRecord;

// One named compiled program of a world, pointing into the database record that holds it.
class SScriptProgram {
 public:
  static constexpr uint8_t kRecordTag = 40;
  // Worlds before this version store no kind byte.
  static constexpr int kFirstKindVersion = 52;
  static constexpr uint8_t kDefaultKind = 5;

  const char* GetName() const { return name.name; }

  // The program record in both directions: the tag, the name, the kind byte from version 52 on,
  // then the length at the next even offset and the program bytes. On reading every pointer goes
  // into the archive's record.
  void Serialize(SArchive& archive, int version);

  SName name;                     // null for an empty name
  const uint8_t* code = nullptr;  // null when the length is 0
  uint16_t length = 0;
  uint8_t kind = kDefaultKind;  // kept, never used
  // Where the program starts in its record: operands are aligned by their offset in the record.
  uint32_t recordOffset = 0;
  // The record it lies in, named in reports about the program.
  const PdbRecord* record = nullptr;
};
