/*
 * Fetches a chunk record for the archive to read and moves list counts through it as 16-bit
 * values, refusing counts that cannot fit.
 */
#include "Objects/STypeTable.h"

#include "Core/PdbFile.h"
#include "Daxo/Memory/FatalError.h"

std::unique_ptr<PdbRecord> STypeTable::ReadChunk(PdbFile& database, uint32_t& cursor, SArchive& archive) {
  std::unique_ptr<PdbRecord> record = database.ReadChunkRecord(cursor);
  archive.AttachRecord(*record);
  return record;
}

uint16_t STypeTable::SerializeCount(SArchive& archive, int size, uint32_t minimumSize) {
  if (archive.IsWriting()) {
    if (size > 0xFFFF) FATAL_ERROR("Objects/STypeTable", 22);
    uint16_t count = static_cast<uint16_t>(size);
    archive.SerializeShort(count);
    return count;
  }
  uint16_t count = 0;
  archive.SerializeShort(count);
  // A count that fails the check becomes 0, so SerializeList's loop reads nothing.
  return archive.CheckCount(count, minimumSize) ? count : 0;
}
