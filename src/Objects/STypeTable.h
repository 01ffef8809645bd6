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

  // A u16 count and that many elements, each by its own Serialize (archive, version), in both
  // directions: reading appends new elements, writing writes them all.
  template <class Element>
  static void SerializeList(SArchive& archive, int version, PointerArray<Element>& list,
                            uint32_t minimumSize) {
    uint16_t count = SerializeCount(archive, list.Size(), minimumSize);
    for (uint16_t i = 0; i < count; ++i) {
      if (archive.IsWriting()) {
        list[i]->Serialize(archive, version);
      } else {
        auto element = std::make_unique<Element>();
        element->Serialize(archive, version);
        list.Add(std::move(element));
      }
    }
  }

  // A chunk of compiled-in rows that a world may overwrite in place, in both directions: the chunk
  // tag and a count. On reading a count of 0 changes nothing and any other count reads all rows,
  // whatever it says; writing writes every row. True when rows were read or written.
  template <class Row>
  static bool SerializeRows(SArchive& archive, int version, uint8_t chunkTag, Row* rows, int rowCount,
                            uint32_t minimumSize) {
    archive.SerializeTag(chunkTag);
    uint16_t count = static_cast<uint16_t>(rowCount);
    archive.SerializeShort(count);
    if (count == 0 || !archive.CheckCount(static_cast<uint32_t>(rowCount), minimumSize)) return false;
    for (int i = 0; i < rowCount; ++i) rows[i].Serialize(archive, version);
    return true;
  }

  // Reads the table's chunk at the cursor through its SerializeChunk (archive, version) and keeps
  // the record, unless SerializeChunk answers false (rows left unchanged): then it is freed.
  template <class Table>
  static void LoadChunk(Table& table, PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
    std::unique_ptr<PdbRecord> record = ReadChunk(database, cursor, archive);
    if constexpr (std::is_same_v<decltype(table.SerializeChunk(archive, version)), bool>) {
      if (!table.SerializeChunk(archive, version)) return;
    } else {
      table.SerializeChunk(archive, version);
    }
    table.keptRecords.Add(std::move(record));
  }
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
    LoadChunk(*this, database, cursor, archive, version);
  }

  // The chunk record in both directions: the chunk tag, the count, the records and, for named
  // records, the media-variant block. Reading appends; writing writes every record.
  void SerializeChunk(SArchive& archive, int version) {
    archive.SerializeTag(kChunkTag);
    const int first = archive.IsWriting() ? 0 : records.Size();
    // Each record takes its tag or its name's NUL at the least.
    SerializeList(archive, version, records, 1);
    if constexpr (std::is_base_of_v<SNamedRecord, Record>)
      SNamedRecord::ReadMediaVariantLists(archive, records, first, version);
  }

  PointerArray<Record> records;
};
