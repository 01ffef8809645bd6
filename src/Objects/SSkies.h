#pragma once

#include <cstdint>

#include "Core/PointerArray.h"
#include "Objects/SSky.h"
#include "Objects/STypeTable.h"

class PdbFile;
class SArchive;

// The world's sky presets, chunk 'B'.
class SSkies : public STypeTable {
 public:
  static constexpr uint8_t kChunkTag = 'B';

  // What a chosen preset hands to the outdoor view.
  struct Choice {
    uint8_t drifting = 0;
    uint16_t colour = 0;
    uint8_t light = 100;
    uint16_t pictureIndex = 0;
  };

  void LoadFromWorld(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
    LoadChunk(*this, database, cursor, archive, version);
  }
  void SerializeChunk(SArchive& archive, int version) {
    archive.SerializeTag(kChunkTag);
    const int first = archive.IsWriting() ? 0 : records.Size();
    // A tag, a NUL and two bytes at the least.
    SerializeList(archive, version, records, 4);
    if (!archive.IsWriting())
      for (int i = first; i < records.Size(); ++i) records[i]->source = archive.GetRecordName();
  }
  // The part of the day an hour belongs to.
  static uint8_t PeriodOfHour(int32_t hour);
  // The preset of the hour's period whose cloud level is nearest (the earlier on a tie); each
  // preset that comes nearer on the way loads its second picture. Without a preset of the period
  // the choice is left as it was.
  void SelectForHour(int32_t hour, int32_t cloudLevel, Choice& choice) const;
  // The first preset of that name; false, the choice left as it was, when there is none.
  bool SelectByName(const char* name, Choice& choice) const;
  // The sky pictures the media store lacks are fatal, naming the preset.
  void ResolveImageIndexes() const;
  void Clear() {
    records.DeleteNamedItems();
    STypeTable::Clear();
  }

  PointerArray<SSky> records;

 private:
  void Apply(const SSky& sky, Choice& choice) const;
};
