/*
 * Reads and writes the recolouring data of a media variant and keeps its palette without copying
 * it. SerializeEntry handles the short directory entry, which supplies the record id and the
 * palette length; Load needs both, and a database, before it can fetch the full record. The
 * Serialize methods run in either direction, the archive deciding which. After a read the palette
 * pointer aims into the kept record, so Load and Unload change the two together.
 */
#include "Game/SMediaVariant.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Core/PdbFile.h"
#include "Core/PdbRecord.h"
#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"

SMediaVariant::SMediaVariant() {
  ranges.enabled[0] = 1;
  for (uint8_t& high : ranges.high) high = 255;
}

SMediaVariant::~SMediaVariant() = default;

void SMediaVariant::Load() {
  // Without a database the call does nothing and the variant keeps the ranges it has.
  if (record != nullptr || database == nullptr) return;
  std::unique_ptr<PdbRecord> loaded = database->ReadRecord(recordId);
  if (loaded == nullptr)
    FATAL_ERROR_DETAIL("Game/SMediaStore", 228, "Variant record %u is missing from \"%s\"",
                       unsigned(recordId), database->GetName().c_str());
  SArchive archive(nullptr);
  archive.AttachRecord(*loaded);
  SerializeRecord(archive);
  // Moving the unique_ptr leaves the PdbRecord where it is, so the palette pointer just set stays
  // valid.
  record = std::move(loaded);
}

void SMediaVariant::Unload() {
  // Cleared first because it aims into the record freed next; the ranges stay as read.
  data = nullptr;
  record.reset();
}

void SMediaVariant::SerializeRanges(SArchive& archive) {
  archive.SerializeTag(kRangesTag);
  for (int i = 0; i < 3; ++i) {
    // Through locals: the fields of the packed record cannot be bound to references.
    int16_t a = ranges.shiftA[i];
    int16_t b = ranges.shiftB[i];
    int16_t c = ranges.shiftC[i];
    uint8_t enabled = ranges.enabled[i];
    uint8_t low = ranges.low[i];
    uint8_t high = ranges.high[i];
    archive.SerializeShort(a);
    archive.SerializeShort(b);
    archive.SerializeShort(c);
    archive.SerializeByte(enabled);
    archive.SerializeByte(low);
    archive.SerializeByte(high);
    ranges.shiftA[i] = a;
    ranges.shiftB[i] = b;
    ranges.shiftC[i] = c;
    ranges.enabled[i] = enabled;
    ranges.low[i] = low;
    ranges.high[i] = high;
  }
}

void SMediaVariant::SerializeRecord(SArchive& archive) {
  if (!archive.CheckTag(kRecordTag))
    FATAL_ERROR_DETAIL("Game/SMediaStore", 230, "Variant record %u of \"%s\" has no variant tag",
                       unsigned(recordId), database != nullptr ? database->GetName().c_str() : "");
  for (int i = 0; i < 3; ++i) {
    uint8_t spare = 0;
    archive.SerializeByte(spare);
  }
  // The palette words stay in the record: reading only steps over them, in pieces the archive takes.
  const uint32_t bytes = uint32_t(dataLength) * 2;
  // An even piece size of at most 0x8000 keeps each count within 16 bits: 65535 words are 131070
  // bytes, passed as three full pieces and one of 32766.
  std::vector<uint8_t> piece(std::min<uint32_t>(bytes, 0x8000));
  const uint8_t* start = archive.GetBuffer() + archive.GetOffset();
  for (uint32_t done = 0; done < bytes;) {
    const uint16_t count = uint16_t(std::min<uint32_t>(bytes - done, uint32_t(piece.size())));
    // Without palette data the zero-filled piece is written, so the record still has the length
    // dataLength promises.
    if (archive.IsWriting() && data != nullptr)
      std::memcpy(piece.data(), reinterpret_cast<const uint8_t*>(data) + done, count);
    archive.SerializeBytes(piece.data(), count);
    done += count;
  }
  SerializeRanges(archive);
  // Set only once the whole record has been read: a damaged one leaves nothing pointing into it.
  if (!archive.IsWriting()) data = dataLength != 0 ? reinterpret_cast<const uint16_t*>(start) : nullptr;
}

void SMediaVariant::SerializeEntry(SArchive& archive) {
  archive.SerializeCString(name);
  archive.SerializeCString(baseImageName);
  archive.SerializeShort(dataLength);
  archive.SerializeShort(recordId);
}
