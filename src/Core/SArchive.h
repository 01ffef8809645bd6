#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/PdbRecord.h"

class SGame;

// The one serialiser: either writes values into its own growing buffer or reads them back from a
// database record, so that every record type has one Serialize for both directions. Multi-byte
// values are little-endian; 32-bit values sit at record offsets divisible by 4 and 16-bit values
// at even offsets, with zero padding.
class SArchive {
 public:
  explicit SArchive(SGame* owner);
  ~SArchive();
  SArchive(const SArchive&) = delete;
  SArchive& operator=(const SArchive&) = delete;

  // Read mode over a record that must outlive the archive and every pointer read out of it.
  // Reading past the record's end is a fatal report naming the record.
  void AttachRecord(const PdbRecord& record);
  // Write mode into the archive's own buffer, which grows as needed.
  void BeginWrite(uint32_t initialCapacity = 0);

  // Write mode: bytes written since the buffer start; read mode: the record's size.
  uint32_t GetSize() const;
  // The first byte of the record being written (or read).
  const uint8_t* GetBuffer() const;
  // Moves the cursor back to the buffer start, so the next record is written into the same buffer.
  void Rewind();
  uint32_t GetOffset() const { return static_cast<uint32_t>(cursor_); }
  // Read mode: moves the cursor to an offset from the record start; past the end the record is
  // damaged (a failed checking read, else the fatal report).
  void Seek(uint32_t offset);
  // Read mode: the bytes left after the cursor.
  uint32_t Remaining() const {
    return static_cast<uint32_t>(cursor_ < recordSize_ ? recordSize_ - cursor_ : 0);
  }
  // "<database> record <id>" of the record being read; empty for a buffer of no database.
  const std::string& GetRecordName() const { return recordName_; }

  bool IsWriting() const { return writing_; }
  SGame* GetOwner() const { return owner_; }

  // Checking reads, for records from outside (saves) that must be vetted before anything changes:
  // a read past the end or a wrong tag marks the archive failed instead of a fatal report, and
  // every read after that gives zeros, empty texts and null buffers.
  void SetChecking(bool checking) { checking_ = checking; }
  bool HasFailed() const { return failed_; }
  bool IsChecking() const { return checking_; }
  // The record holds something its reader cannot take: fails a checking read, else the damage report.
  // The text says what (the first failure of a record is kept).
  void Reject() { Fail("it holds a value its reader cannot take"); }
  void Reject(const std::string& what) { Fail(what); }
  // What the first failure of the attached record was, with where; empty while none.
  const std::string& GetFailure() const { return failure_; }
  // Read mode: a count of elements that each take at least `minimumSize` bytes must fit in what is
  // left of the record, else the record is rejected as damaged. Answers whether it fits.
  bool CheckCount(uint32_t count, uint32_t minimumSize);

  // Read mode: how many bytes follow the cursor beyond the zero bytes a container puts after each
  // record (two, then up to three to the next multiple of four); 0 when the record ends here.
  uint32_t BytesPastEnd() const;
  static constexpr uint32_t kMostRecordPadding = 5;

  // Set by the conversation reader so that conversations stored as references are read whole.
  void SetFullRead(bool fullRead) { fullRead_ = fullRead; }
  bool IsFullRead() const { return fullRead_; }

  // Deletes the archive a holder keeps (with its buffer unless borrowed) and clears the holder.
  static void ReleaseHeld(std::unique_ptr<SArchive>& holder);

  void SerializeInt(int32_t& value);
  void SerializeUInt(uint32_t& value);
  void SerializeShort(uint16_t& value);
  void SerializeShort(int16_t& value);
  void SerializeByte(uint8_t& value);
  void SerializeByte(int8_t& value);
  void SerializeBytes(void* data, uint16_t count);
  // Read mode: the pointer is set into the record (no copy), null when the length is 0.
  void SerializeBuffer16(const uint8_t*& data, uint16_t& length);
  void SerializeBuffer32(const uint8_t*& data, uint32_t& length);
  void SerializeString(std::string& text);
  void SerializeStringInPlace(std::string& text);
  // A heap text owned by the caller's field (new[]); reading frees the old one, empty gives null.
  void SerializeOwnedCString(char*& text);
  // Read mode: the pointer is set into the record (no copy), empty gives null.
  void SerializeCString(const char*& text);
  void AlignTo(uint32_t n);

  // Writes the tag, or on reading requires it under the cursor (a different byte is fatal).
  void SerializeTag(uint8_t tag);
  // The same, but a different byte (or the record's end) answers false without moving on.
  bool CheckTag(uint8_t tag);

 private:
  void Pad(uint32_t alignment);
  void Put(const void* data, size_t count);
  void PutZeros(size_t count);
  const uint8_t* Take(size_t count);
  // The bytes of a buffer whose length has just been serialized.
  template <class Length>
  void SerializeBufferBytes(const uint8_t*& data, Length& length);
  const char* SerializeCText(const char* text);
  static constexpr size_t kNoText = ~size_t{0};
  size_t TextLength();
  [[noreturn]] void Damaged() const;
  // Damage while checking: marks the archive failed; otherwise the fatal report. `what` says what
  // was wrong and where, for the report and for GetFailure.
  void Fail(const std::string& what);
  // "at offset N": where the cursor stands.
  std::string Where() const;

  SGame* owner_;
  bool writing_ = false;
  bool fullRead_ = false;
  bool checking_ = false;
  bool failed_ = false;
  // Read mode: the borrowed record.
  const uint8_t* record_ = nullptr;
  size_t recordSize_ = 0;
  std::string recordName_;
  std::string failure_;
  // Write mode: the archive's own buffer; the cursor always sits at its end.
  std::vector<uint8_t> out_;
  size_t cursor_ = 0;
};

namespace Core {
// True when left <= x < left + width and top <= y < top + height.
bool PointInRect(int x, int y, int left, int top, int width, int height);
}  // namespace Core

namespace String {
// Frees the field's old heap text (new[]) and stores a copy of the new one; null stays null.
void ReplaceCopy(char*& field, const char* text);
}  // namespace String
