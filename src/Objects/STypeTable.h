#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "Core/PdbRecord.h"
#include "Core/PointerArray.h"
#include "Core/SArchive.h"
#include "Objects/SNamedRecord.h"

class PdbFile;
class SGame;

// The common shape of a world's type table; one of each lives inside SGame and points back to it.
// Its records point into the world records it keeps, which live as long as the records do.
class STypeTable {
 public:
  void SetGame(SGame* owner) { game = owner; }
  // Tables without compiled-in contents only keep the game object.
  void Init(SGame* owner) { SetGame(owner); }
  // Frees the kept world records (tables with records delete those first).
  void Clear() { keptRecords.DeleteNamedItems(); }

  SGame* game = nullptr;
  PointerArray<PdbRecord> keptRecords;

  // The chunk record at the world's record cursor (which moves on by one), with the archive
  // attached to it for reading; a missing record is fatal.
  static std::unique_ptr<PdbRecord> ReadChunk(PdbFile& database, uint32_t& cursor, SArchive& archive);
  // Writes the count of a list (fatal past 65535 entries) or reads it, checked against the bytes
  // left when each element takes at least `minimumSize` bytes.
  static uint16_t SerializeCount(SArchive& archive, int size, uint32_t minimumSize);
};

// A type table of one record list read from one chunk: a u16 count and that many records, each
// read by its own two-way Serialize (archive, version); records built on SNamedRecord are followed
// by the media-variant block.
template <class Record, uint8_t ChunkTag>
class STypeTableOf : public STypeTable {
 public:
  static constexpr uint8_t kChunkTag = ChunkTag;

  // The first record of that name (the one loaded first), or null.
  Record* Find(const char* name) const { return records.FindItemByName(name); }

  // Deletes the records, keeps their storage, then frees the kept world records.
  void Clear() {
    records.DeleteNamedItems();
    STypeTable::Clear();
  }

  // Appends the records of the table's chunk at the cursor and keeps the chunk record.
  void LoadFromWorld(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
    std::unique_ptr<PdbRecord> record = ReadChunk(database, cursor, archive);
    SerializeChunk(archive, version);
    keptRecords.Add(std::move(record));
  }

  // The chunk record in both directions: the chunk tag, the count, the records and, for named
  // records, the media-variant block. Reading appends; writing writes every record.
  void SerializeChunk(SArchive& archive, int version) {
    archive.SerializeTag(kChunkTag);
    const int first = archive.IsWriting() ? 0 : records.Size();
    // Each record takes its tag or its name's NUL at the least.
    uint16_t count = SerializeCount(archive, records.Size(), 1);
    for (uint16_t i = 0; i < count; ++i) {
      if (archive.IsWriting()) {
        records[i]->Serialize(archive, version);
      } else {
        auto record = std::make_unique<Record>();
        record->Serialize(archive, version);
        records.Add(std::move(record));
      }
    }
    if constexpr (std::is_base_of_v<SNamedRecord, Record>)
      SNamedRecord::ReadMediaVariantLists(archive, records, first, version);
  }

  PointerArray<Record> records;
};
