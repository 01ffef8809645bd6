#pragma once

#include <cstdint>

// The 78-byte header of a database container: big-endian in the file, host order in memory.
struct PdbHeader {
  static constexpr uint32_t kSize = 78;
  // Seconds from 1 January 1904 to 1 January 1970.
  static constexpr uint32_t kEpochOffset = 2082844800u;

  char name[32];
  uint16_t attributes;
  uint16_t version;
  uint32_t creationDate;  // seconds since 1904
  uint32_t modificationDate;
  uint32_t lastBackupDate;
  uint32_t modificationNumber;
  uint32_t appInfoId;
  uint32_t sortInfoId;
  char type[4];
  char creator[4];
  uint32_t uniqueIdSeed;
  uint32_t nextRecordListId;
  uint16_t recordCount;

  PdbHeader() { Init(false, false); }

  // The big-endian 32-bit number at the bytes.
  static uint32_t ReadBig32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 |
           static_cast<uint32_t>(at[2]) << 8 | at[3];
  }

  // Name "db", attributes 0x0001 and/or 0x0008 by the flags, version 1, both dates now, blank codes.
  void Init(bool firstFlag, bool secondFlag);

  // Between the file's byte order and this record.
  void Decode(const uint8_t* bytes);
  void Encode(uint8_t* bytes) const;

  // Sets the NUL-padded name, cut to 31 characters.
  void SetName(const char* text);
};
