/*
 * Moves values between memory and a packed record in the direction the mode selects, so one
 * sequence of calls serves both writing and reading. AttachRecord or BeginWrite picks the mode;
 * the Serialize calls then end in Put, which appends to out_, or in Take, which hands out a
 * pointer into the borrowed record. A reader has to make the same calls in the same order as the
 * writer, because the bytes carry no types. Damage stops with the fatal report or, in checking
 * mode, sets failed_, which AttachRecord clears for the next record.
 */
#include "Core/SArchive.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Daxo/Memory/FatalError.h"

SArchive::SArchive(SGame* owner) : owner_(owner) {}

SArchive::~SArchive() = default;

// The checking and full-read settings carry over from one record to the next; only the failure
// state is reset. A record without data gets size 0, so the first read of a byte from it counts as
// damage.
void SArchive::AttachRecord(const PdbRecord& record) {
  writing_ = false;
  record_ = record.data.get();
  recordSize_ = record_ ? record.size : 0;
  recordName_ = record.name;
  cursor_ = 0;
  failed_ = false;
  failure_.clear();
  out_.clear();
}

void SArchive::BeginWrite(uint32_t initialCapacity) {
  writing_ = true;
  record_ = nullptr;
  recordSize_ = 0;
  recordName_.clear();
  out_.clear();
  out_.reserve(initialCapacity);
  cursor_ = 0;
}

uint32_t SArchive::GetSize() const {
  return static_cast<uint32_t>(writing_ ? out_.size() : recordSize_);
}

const uint8_t* SArchive::GetBuffer() const {
  return writing_ ? out_.data() : record_;
}

// Clearing keeps the vector's capacity, so the next record reuses the allocation. Alignment counts
// from the new start, since Pad works from the cursor.
void SArchive::Rewind() {
  out_.clear();
  cursor_ = 0;
}

void SArchive::ReleaseHeld(std::unique_ptr<SArchive>& holder) {
  holder.reset();
}

void SArchive::Damaged() const {
  FATAL_ERROR_DETAIL("Core/SArchive", 152, "Damaged record \"%s\": %s",
                     recordName_.empty() ? "(unnamed)" : recordName_.c_str(), failure_.c_str());
}

std::string SArchive::Where() const {
  return "at offset " + std::to_string(cursor_);
}

// Without checking, Damaged does not return, so the last two lines run for checking reads only.
// Moving the cursor to the end makes Remaining 0, and a CheckCount or loop bounded by it cannot go
// on.
void SArchive::Fail(const std::string& what) {
  if (failure_.empty()) failure_ = what;
  if (!checking_) Damaged();
  failed_ = true;
  cursor_ = recordSize_;
}

void SArchive::Put(const void* data, size_t count) {
  if (count == 0) return;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  out_.insert(out_.end(), bytes, bytes + count);
  // While writing, the cursor has to equal the buffer size, because Pad computes the alignment
  // from it.
  cursor_ = out_.size();
}

void SArchive::PutZeros(size_t count) {
  out_.insert(out_.end(), count, 0);
  cursor_ = out_.size();
}

void SArchive::Seek(uint32_t offset) {
  if (writing_ || failed_) return;
  // The end itself is a valid position: in a record of 10 bytes, offset 10 is accepted and leaves
  // nothing to read, while 11 is damage.
  if (offset > recordSize_) {
    Fail("offset " + std::to_string(offset) + " lies past its end at " + std::to_string(recordSize_));
    return;
  }
  cursor_ = offset;
}

bool SArchive::CheckCount(uint32_t count, uint32_t minimumSize) {
  if (writing_ || failed_) return !failed_;
  // The product needs 64 bits: a count of 0x40000000 with 4 bytes each is 2^32, which would wrap
  // to 0 in 32 bits and appear to fit.
  if (static_cast<uint64_t>(count) * minimumSize <= Remaining()) return true;
  Fail("a count of " + std::to_string(count) + " (of " + std::to_string(minimumSize) +
       (minimumSize == 1 ? " byte" : " bytes") + " or more each) does not fit in the " +
       std::to_string(Remaining()) + " bytes left after offset " + std::to_string(cursor_));
  return false;
}

// The answer is all or nothing: 3 zero bytes give 0, 3 bytes with one nonzero give 3, and 6 bytes
// give 6 even when all are zero, being more than padding can explain.
uint32_t SArchive::BytesPastEnd() const {
  if (writing_ || failed_) return 0;
  const uint32_t left = Remaining();
  if (left > kMostRecordPadding) return left;
  const uint8_t* rest = record_ + cursor_;
  return std::all_of(rest, rest + left, [](uint8_t byte) { return byte == 0; }) ? 0 : left;
}

// Null only after a failed checking read.
const uint8_t* SArchive::Take(size_t count) {
  if (failed_) return nullptr;
  // The cursor can already stand past the end, because Pad skips without a check: at offset 5 of a
  // 6-byte record, Pad(4) moves it to 8. The first test keeps the subtraction from wrapping, and
  // subtracting rather than adding keeps a huge count from overflowing.
  if (cursor_ > recordSize_ || count > recordSize_ - cursor_) {
    Fail(std::to_string(count) + (count == 1 ? " byte " : " bytes ") + Where() +
         (count == 1 ? " runs" : " run") + " past its end at " + std::to_string(recordSize_));
    return nullptr;
  }
  const uint8_t* at = record_ + cursor_;
  cursor_ += count;
  return at;
}

// Alignment is relative to the record start, not to a memory address. At offset 6 with alignment 4
// the remainder is 2, so 2 bytes are added and the cursor reaches 8.
void SArchive::Pad(uint32_t alignment) {
  size_t misalignment = cursor_ % alignment;
  if (misalignment == 0) return;
  size_t count = alignment - misalignment;
  if (writing_) {
    PutZeros(count);
  } else {
    // Padding is skipped unchecked; the next read finds a record that ends too soon.
    cursor_ += count;
  }
}

// An n of 0 would divide by zero in Pad, and 1 never needs padding.
void SArchive::AlignTo(uint32_t n) {
  if (n > 1) Pad(n);
}

// Bytes are shifted one by one, so the stored order does not depend on the machine: 0x12345678 is
// stored as 78 56 34 12. After a failed checking read the value is 0, not what the caller had
// there.
void SArchive::SerializeUInt(uint32_t& value) {
  Pad(4);
  if (writing_) {
    uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    Put(bytes, 4);
  } else {
    const uint8_t* bytes = Take(4);
    if (!bytes) {
      value = 0;
      return;
    }
    value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
            static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  }
}

void SArchive::SerializeInt(int32_t& value) {
  // The caller's value is read only when writing: a reader may pass an unset field.
  uint32_t bits = writing_ ? static_cast<uint32_t>(value) : 0;
  SerializeUInt(bits);
  value = static_cast<int32_t>(bits);
}

void SArchive::SerializeShort(uint16_t& value) {
  Pad(2);
  if (writing_) {
    uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    Put(bytes, 2);
  } else {
    const uint8_t* bytes = Take(2);
    value = bytes ? static_cast<uint16_t>(bytes[0] | bytes[1] << 8) : 0;
  }
}

void SArchive::SerializeShort(int16_t& value) {
  // The caller's value is read only when writing: a reader may pass an unset field.
  uint16_t bits = writing_ ? static_cast<uint16_t>(value) : 0;
  SerializeShort(bits);
  value = static_cast<int16_t>(bits);
}

void SArchive::SerializeByte(uint8_t& value) {
  if (writing_) {
    Put(&value, 1);
  } else {
    const uint8_t* at = Take(1);
    value = at ? *at : 0;
  }
}

void SArchive::SerializeByte(int8_t& value) {
  // The caller's value is read only when writing: a reader may pass an unset field.
  uint8_t bits = writing_ ? static_cast<uint8_t>(value) : 0;
  SerializeByte(bits);
  value = static_cast<int8_t>(bits);
}

// Neither the count nor any padding is stored, so the reader must pass the same count as the
// writer. A failed checking read zeroes the destination, so no unset bytes remain in it.
void SArchive::SerializeBytes(void* data, uint16_t count) {
  if (writing_) {
    Put(data, count);
  } else if (count > 0) {
    const uint8_t* at = Take(count);
    if (at)
      std::memcpy(data, at, count);
    else
      std::memset(data, 0, count);
  }
}

// The length is already in the record, so a null pointer with a nonzero length writes that many
// zeros to keep the two in step. After a failed read the length becomes 0, which keeps callers
// from walking a null pointer.
template <class Length>
void SArchive::SerializeBufferBytes(const uint8_t*& data, Length& length) {
  if (writing_) {
    if (data)
      Put(data, length);
    else
      PutZeros(length);
  } else {
    const uint8_t* at = Take(length);
    if (!at) length = 0;
    data = length ? at : nullptr;
  }
}

void SArchive::SerializeBuffer16(const uint8_t*& data, uint16_t& length) {
  SerializeShort(length);
  SerializeBufferBytes(data, length);
}

void SArchive::SerializeBuffer32(const uint8_t*& data, uint32_t& length) {
  SerializeUInt(length);
  SerializeBufferBytes(data, length);
}

// Length of the NUL-terminated text under the cursor; a text without its NUL inside the record
// is damage (kNoText after a failed checking read).
size_t SArchive::TextLength() {
  if (failed_) return kNoText;
  // The search stops at the record's end, and the cursor test comes first because padding may have
  // moved the cursor beyond it.
  const void* nul =
      cursor_ < recordSize_ ? std::memchr(record_ + cursor_, 0, recordSize_ - cursor_) : nullptr;
  if (!nul) {
    Fail("the text " + Where() + " runs past its end at " + std::to_string(recordSize_));
    return kNoText;
  }
  return static_cast<size_t>(static_cast<const uint8_t*>(nul) - (record_ + cursor_));
}

void SArchive::SerializeString(std::string& text) {
  if (writing_) {
    Put(text.c_str(), text.size() + 1);
  } else {
    size_t length = TextLength();
    if (length == kNoText) {
      text.clear();
      return;
    }
    // TextLength has found the NUL inside the record, so this Take cannot fail and needs no null
    // test. The extra byte steps over the NUL, which assign leaves out.
    text.assign(reinterpret_cast<const char*>(Take(length + 1)), length);
  }
}

void SArchive::SerializeStringInPlace(std::string& text) {
  SerializeString(text);
}

// Writes a C text (null as empty); reads one back as a pointer into the record, null when it is
// empty or damaged.
const char* SArchive::SerializeCText(const char* text) {
  if (writing_) {
    const char* value = text ? text : "";
    Put(value, std::strlen(value) + 1);
    return text;
  }
  size_t length = TextLength();
  if (length == kNoText) return nullptr;
  const char* at = reinterpret_cast<const char*>(Take(length + 1));
  return length ? at : nullptr;
}

// Writing leaves the field alone. Reading copies the text, so the field does not depend on the
// record's lifetime as the pointer from SerializeCString does.
void SArchive::SerializeOwnedCString(char*& text) {
  const char* at = SerializeCText(text);
  if (!writing_) String::ReplaceCopy(text, at);
}

void SArchive::SerializeCString(const char*& text) {
  const char* at = SerializeCText(text);
  if (!writing_) text = at;
}

void SArchive::SerializeTag(uint8_t tag) {
  if (writing_) {
    Put(&tag, 1);
    return;
  }
  // Both are saved before Take, which at the record's end moves the cursor, sets failed_ and
  // records its own message.
  const size_t offset = cursor_;
  const bool failedBefore = failed_;
  const uint8_t* at = Take(1);
  if (at && *at == tag) return;
  // The report says which tag was wanted and what stood there instead.
  auto describe = [](uint8_t byte) {
    char text[16];
    if (byte >= 0x21 && byte <= 0x7E)
      std::snprintf(text, sizeof(text), "'%c' (0x%02X)", byte, byte);
    else
      std::snprintf(text, sizeof(text), "0x%02X", byte);
    return std::string(text);
  };
  const std::string found = at != nullptr ? describe(*at) : "the end of the record";
  if (!checking_)
    FATAL_ERROR_DETAIL("Core/SArchive", 140, "%s%sexpected tag %s, found %s", recordName_.c_str(),
                       recordName_.empty() ? "" : ": ", describe(tag).c_str(), found.c_str());
  // An earlier failure keeps its message; one that Take has just recorded is replaced by this more
  // exact one, such as "expected tag 'A' (0x41) at offset 12, found 'B' (0x42)".
  if (!failedBefore)
    failure_ = "expected tag " + describe(tag) + " at offset " + std::to_string(offset) + ", found " + found;
  failed_ = true;
  cursor_ = recordSize_;
}

// A mismatch is no failure here, so a reader can probe for an optional part and try something else
// at the same offset. Writing answers true, as a match does, so shared code takes the branch that
// writes the part.
bool SArchive::CheckTag(uint8_t tag) {
  if (writing_) {
    Put(&tag, 1);
    return true;
  }
  if (failed_ || cursor_ >= recordSize_ || record_[cursor_] != tag) return false;
  ++cursor_;
  return true;
}

namespace Core {
// The right and bottom edges are outside: left 10 with width 5 covers 10 to 14. A width or height
// of 0 or less contains no point.
bool PointInRect(int x, int y, int left, int top, int width, int height) {
  // 64-bit sums: a rectangle at the edge of the int range must not wrap.
  int64_t right = static_cast<int64_t>(left) + width;
  int64_t bottom = static_cast<int64_t>(top) + height;
  return left <= x && x < right && top <= y && y < bottom;
}
}  // namespace Core

namespace String {
void ReplaceCopy(char*& field, const char* text) {
  char* copy = nullptr;
  if (text) {
    size_t size = std::strlen(text) + 1;
    copy = new char[size];
    std::memcpy(copy, text, size);
  }
  // The old text is freed only after the copy is made, so the new text may point into the old one.
  delete[] field;
  field = copy;
}
}  // namespace String
