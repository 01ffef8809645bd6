/*
 * Fills a database header with defaults and converts it to and from its 78 file bytes. Each number
 * is assembled or split byte by byte, which gives the same file on a host of either byte order.
 */
#include "Core/PdbHeader.h"

#include <cstring>
#include <ctime>

namespace {

uint16_t Get16(const uint8_t* at) {
  return static_cast<uint16_t>(at[0] << 8 | at[1]);
}

void Put16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value >> 8);
  at[1] = static_cast<uint8_t>(value);
}

void Put32(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value >> 24);
  at[1] = static_cast<uint8_t>(value >> 16);
  at[2] = static_cast<uint8_t>(value >> 8);
  at[3] = static_cast<uint8_t>(value);
}

}  // namespace

// The constructor runs this too, so a new header has no indeterminate fields. The type and creator
// codes are four spaces without a terminator.
void PdbHeader::Init(bool firstFlag, bool secondFlag) {
  std::memset(name, 0, sizeof(name));
  std::memcpy(name, "db", 2);
  attributes = static_cast<uint16_t>((firstFlag ? 0x0001 : 0) | (secondFlag ? 0x0008 : 0));
  version = 1;
  // Moves the clock's 1970 count to 1904: the start of 1970 itself would be stored as 2082844800.
  creationDate = static_cast<uint32_t>(std::time(nullptr)) + kEpochOffset;
  modificationDate = creationDate;
  lastBackupDate = 0;
  modificationNumber = 0;
  appInfoId = 0;
  sortInfoId = 0;
  std::memcpy(type, "    ", 4);
  std::memcpy(creator, "    ", 4);
  uniqueIdSeed = 0;
  nextRecordListId = 0;
  recordCount = 0;
}

void PdbHeader::SetName(const char* text) {
  std::memset(name, 0, sizeof(name));
  // Copies at most 31 characters, so the last byte stays zero from the memset and the name is
  // always terminated.
  std::strncpy(name, text, sizeof(name) - 1);
}

// The caller must supply at least kSize bytes. Fields are read at fixed offsets instead of copying
// the whole struct, whose size in memory can be padded beyond 78. The name is taken as it is, so
// it may lack a terminator.
void PdbHeader::Decode(const uint8_t* bytes) {
  std::memcpy(name, bytes, 32);
  attributes = Get16(bytes + 32);
  version = Get16(bytes + 34);
  creationDate = PdbHeader::ReadBig32(bytes + 36);
  modificationDate = PdbHeader::ReadBig32(bytes + 40);
  lastBackupDate = PdbHeader::ReadBig32(bytes + 44);
  modificationNumber = PdbHeader::ReadBig32(bytes + 48);
  appInfoId = PdbHeader::ReadBig32(bytes + 52);
  sortInfoId = PdbHeader::ReadBig32(bytes + 56);
  std::memcpy(type, bytes + 60, 4);
  std::memcpy(creator, bytes + 64, 4);
  uniqueIdSeed = PdbHeader::ReadBig32(bytes + 68);
  nextRecordListId = PdbHeader::ReadBig32(bytes + 72);
  recordCount = Get16(bytes + 76);
}

// The offsets must stay the same as in Decode, or headers would not survive a round trip.
void PdbHeader::Encode(uint8_t* bytes) const {
  std::memcpy(bytes, name, 32);
  Put16(bytes + 32, attributes);
  Put16(bytes + 34, version);
  Put32(bytes + 36, creationDate);
  Put32(bytes + 40, modificationDate);
  Put32(bytes + 44, lastBackupDate);
  Put32(bytes + 48, modificationNumber);
  Put32(bytes + 52, appInfoId);
  Put32(bytes + 56, sortInfoId);
  std::memcpy(bytes + 60, type, 4);
  std::memcpy(bytes + 64, creator, 4);
  Put32(bytes + 68, uniqueIdSeed);
  Put32(bytes + 72, nextRecordListId);
  Put16(bytes + 76, recordCount);
}
