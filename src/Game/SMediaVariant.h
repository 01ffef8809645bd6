#pragma once

#include <cstdint>
#include <memory>

#include "Core/SName.h"

class PdbFile;
class SArchive;
struct PdbRecord;

// Three colour ranges: hue, saturation and lightness shifts, active flags and hue bounds (27 bytes).
struct __attribute__((packed)) SColourRanges {
  int16_t shiftA[3];
  int16_t shiftB[3];
  int16_t shiftC[3];
  uint8_t enabled[3];
  uint8_t low[3];
  uint8_t high[3];
};
static_assert(sizeof(SColourRanges) == 27, "the colour-range record is 27 bytes");

// A media variant: a named recolouring of a base picture (its colour ranges) and, for raw pictures,
// a replacement RGB565 palette. The names point into the world's '=' record; the '?' record with the
// palette and the ranges is read on first use.
class SMediaVariant : public SName {
 public:
  static constexpr uint8_t kRecordTag = '?';
  static constexpr uint8_t kRangesTag = 64;

  // The variant's media-table index, 0 without one.
  static uint16_t IndexOf(const SMediaVariant* variant) {
    return variant != nullptr ? variant->tableIndex : 0;
  }

  // Only the first range is on; every range covers the whole hue circle and shifts nothing.
  SMediaVariant();
  ~SMediaVariant() override;

  // Reads the '?' record once: a missing record, a wrong tag or a record too short for its palette
  // and ranges is fatal, naming the database and the record.
  void Load();
  bool IsLoaded() const { return record != nullptr; }
  // Frees the loaded '?' record; the next Load reads it again.
  void Unload();
  // The colour-range record, either way.
  void SerializeRanges(SArchive& archive);
  // The whole '?' record, either way: tag, three spare bytes, dataLength palette words, the ranges.
  // Reading leaves `data` pointing into the archive's record (null when dataLength is 0).
  void SerializeRecord(SArchive& archive);
  // The variant's entry in its world's '=' record, either way: name, base picture name, dataLength
  // and the id of its '?' record.
  void SerializeEntry(SArchive& archive);

  const uint16_t* data = nullptr;  // dataLength palette words in `record`, or null
  const char* baseImageName = nullptr;
  std::unique_ptr<PdbRecord> record;
  PdbFile* database = nullptr;  // not owned
  uint16_t recordId = 0;
  uint16_t dataLength = 0;
  uint16_t tableIndex = 0;
  SColourRanges ranges{};
};
