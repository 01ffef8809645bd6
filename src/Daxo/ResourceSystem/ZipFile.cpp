/*
 * Reads a zip archive in two stages. Opening it finds the end record, loads the central directory
 * and builds two maps from it, one of entries by id and one of name lists by folder; lookups and
 * listings answer from these maps without touching the file. Reading data starts from an entry's
 * recorded offset, finds its bytes through the local header and copies or inflates them. The reads
 * move one shared file position, and whole deflated entries pass through one shared buffer, so two
 * reads must not overlap. Faults in the directory and checksum mismatches are fatal, while a
 * failed data read returns false.
 */
#include "Daxo/ResourceSystem/ZipFile.h"

#include <zlib.h>

#include <algorithm>

#include "Daxo/Memory/ByteCursor.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/OS/Path.h"

// Every structural fault names the archive; the line tells what was wrong.
#define ZIP_FAULT(line) FATAL_ERROR_FORMAT("Daxo/ResourceSystem/ZipFile", line, "%s", path_.c_str())

namespace Daxo {

namespace {

constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint32_t kLocalSignature = 0x04034B50;
constexpr uint32_t kEndRecordSize = 22;
constexpr uint32_t kLocalHeaderSize = 30;
// Sizes from 2 GiB up are refused, so each accepted size fits the 32-bit counters that zlib takes.
constexpr uint32_t kSizeLimit = 0x80000000u;
// Deflate cannot expand data more than about 1032 to 1; a larger claim is a damaged directory.
constexpr uint64_t kMaxDeflateRatio = 1032;

}  // namespace

ZipFile::ZipFile(const std::string& path) : path_(path) {
  if (!file_.OpenForReading(path)) ZIP_FAULT(13);
  ReadDirectory();
}

ZipFile::~ZipFile() {
  file_.Close();
}

// Works backwards from the end of the file: the end record gives the directory's offset, and the
// directory gives the entries. The maps are complete once this returns, and the other methods do
// not change them.
void ZipFile::ReadDirectory() {
  if (!file_.GetSize(fileSize_)) ZIP_FAULT(64);
  // The archive must end with its end record, so it has no archive comment.
  if (fileSize_ < kEndRecordSize || fileSize_ > 0xFFFFFFFFu) ZIP_FAULT(62);
  uint8_t endRecord[kEndRecordSize];
  if (!file_.SeekFromStart(static_cast<int64_t>(fileSize_ - kEndRecordSize))) ZIP_FAULT(66);
  if (!file_.Read(endRecord, kEndRecordSize)) ZIP_FAULT(69);
  ByteCursor end(endRecord, kEndRecordSize);
  uint32_t signature = 0;
  uint16_t totalEntries = 0, commentLength = 0;
  uint32_t directoryOffset = 0;
  end.Read(signature);
  end.Skip(6);
  end.Read(totalEntries);
  // The directory's stated size is passed over here; its length is worked out from the offset
  // instead.
  end.Skip(4);
  end.Read(directoryOffset);
  end.Read(commentLength);
  if (signature != kEndSignature || commentLength != 0) ZIP_FAULT(62);
  // The directory is taken to fill the space up to the end record. With a file of 1000 bytes and
  // an offset of 700 it ends at 978 and is 278 bytes long. The offset is compared first because
  // the unsigned subtraction would wrap.
  uint64_t directoryEnd = fileSize_ - kEndRecordSize;
  if (directoryOffset > directoryEnd) ZIP_FAULT(78);
  std::vector<uint8_t> directory(directoryEnd - directoryOffset);
  if (!file_.SeekFromStart(directoryOffset)) ZIP_FAULT(78);
  if (!file_.Read(directory.data(), directory.size())) ZIP_FAULT(78);

  ByteCursor cursor(directory.data(), directory.size());
  uint32_t largestDeflated = 0;
  // The count comes from the file and may promise more records than the directory holds, so every
  // step of the cursor is checked.
  for (uint32_t i = 0; i < totalEntries; ++i) {
    uint16_t method = 0, nameLength = 0, extraLength = 0, entryCommentLength = 0;
    uint32_t compressedSize = 0, uncompressedSize = 0, localHeaderOffset = 0;
    const uint8_t* name = nullptr;
    if (!cursor.Skip(10)) ZIP_FAULT(91);
    if (!cursor.Read(method)) ZIP_FAULT(94);
    if (method != 0 && method != 8) ZIP_FAULT(95);
    uint32_t crc = 0;
    if (!cursor.Skip(4) || !cursor.Read(crc)) ZIP_FAULT(97);
    if (!cursor.Read(compressedSize)) ZIP_FAULT(100);
    if (compressedSize >= kSizeLimit) ZIP_FAULT(101);
    if (!cursor.Read(uncompressedSize)) ZIP_FAULT(104);
    if (uncompressedSize >= kSizeLimit) ZIP_FAULT(105);
    // Stored data is read straight from the file by its uncompressed size, so the two sizes must
    // agree.
    if (method == 0 && compressedSize != uncompressedSize) ZIP_FAULT(106);
    if (!cursor.Read(nameLength)) ZIP_FAULT(109);
    if (!cursor.Read(extraLength)) ZIP_FAULT(112);
    if (!cursor.Read(entryCommentLength)) ZIP_FAULT(115);
    if (!cursor.Skip(8)) ZIP_FAULT(117);
    if (!cursor.Read(localHeaderOffset)) ZIP_FAULT(120);
    name = cursor.Bytes(nameLength);
    if (!name) ZIP_FAULT(123);
    // The data lies between the local header and the central directory.
    if (uint64_t{localHeaderOffset} + kLocalHeaderSize + nameLength + compressedSize > directoryOffset)
      ZIP_FAULT(125);
    // Ten compressed bytes may claim at most 10 * 1032 + 64 = 10384 bytes. The product is taken in
    // 64 bits, as it can exceed 32.
    if (method == 8 && uncompressedSize > uint64_t{compressedSize} * kMaxDeflateRatio + 64) ZIP_FAULT(126);
    // Moves over the extra field and the comment, which leaves the cursor at the next record.
    if (!cursor.Skip(size_t{extraLength} + entryCommentLength)) ZIP_FAULT(139);

    std::string nameText(reinterpret_cast<const char*>(name), nameLength);
    if (nameText.empty()) continue;  // nothing could ever name it
    // A trailing slash marks a folder record. Indexing the map creates an empty listing, so List
    // knows the folder even when no file lies in it.
    if (!nameText.empty() && nameText.back() == '/') {
      nameText.pop_back();
      folders_[nameText];
      continue;
    }
    Path entryPath(nameText);
    // The id is the path without its extension: "sounds/click.wav" gets the id "sounds/click" and
    // is listed as "click" under "sounds".
    std::string id = entryPath.RemoveExtension().Text();
    Entry entry;
    entry.name = nameText;
    entry.extension = entryPath.GetExtension().Text();
    entry.crc32 = crc;
    entry.localHeaderOffset = localHeaderOffset;
    entry.compressedSize = compressedSize;
    entry.uncompressedSize = uncompressedSize;
    entry.deflated = method == 8;
    if (entry.deflated) largestDeflated = std::max(largestDeflated, compressedSize);
    // The folder as written, so that the listing and the ids agree on folders with a '.' in the name.
    std::string folderId = entryPath.GetParentPath().Text();
    folders_[folderId].push_back(IdFileName(id));
    // Files that differ only in extension share an id. emplace leaves a present key alone, so the
    // first in directory order can be found, though the listing names both. The id is moved away
    // here and must not be used afterwards.
    entries_.emplace(std::move(id), std::move(entry));
  }
  for (auto& folder : folders_) std::stable_sort(folder.second.begin(), folder.second.end());
  // With room for the largest deflated entry set aside, the resize in Read need not allocate.
  scratch_.reserve(largestDeflated);
}

#undef ZIP_FAULT

// The pointer leads into the map, which stays unchanged after construction, so it holds as long as
// the ZipFile does.
const ZipFile::Entry* ZipFile::FindEntry(const std::string& id) const {
  auto found = entries_.find(id);
  return found == entries_.end() ? nullptr : &found->second;
}

// A folder is known through its own record or a file directly inside it. If "a/b/c.wav" is the
// sole record, "a/b" is known but "a" is not. The names are emptied in either case.
bool ZipFile::List(const std::string& folderId, std::vector<std::string>& names) const {
  names.clear();
  auto folder = folders_.find(folderId);
  if (folder == folders_.end()) return false;
  names = folder->second;
  return true;
}

// The local header's own name and extra lengths say where the data begins.
bool ZipFile::FindData(const Entry& entry, uint64_t& dataOffset) {
  uint8_t header[kLocalHeaderSize];
  if (!file_.SeekFromStart(entry.localHeaderOffset) || !file_.Read(header, kLocalHeaderSize)) return false;
  ByteCursor cursor(header, kLocalHeaderSize);
  uint32_t signature = 0;
  uint16_t nameLength = 0, extraLength = 0;
  cursor.Read(signature);
  // Four signature bytes and these 22 lead to offset 26, where the two lengths stand.
  cursor.Skip(22);
  cursor.Read(nameLength);
  cursor.Read(extraLength);
  if (signature != kLocalSignature) return false;
  // A header at 100 with a name of 9 bytes and no extra field puts the data at 100 + 30 + 9 = 139.
  // The sum is 64 bits wide so that it cannot wrap before the check against the file size.
  dataOffset = uint64_t{entry.localHeaderOffset} + kLocalHeaderSize + nameLength + extraLength;
  return dataOffset + entry.compressedSize <= fileSize_;
}

// Goes on from the current file position and from the sum passed in; 10000 remaining bytes are
// taken as 4096, 4096 and 1808. With nothing remaining the sum stays as it was.
bool ZipFile::ContinueCrc(uint64_t remaining, unsigned long& crc) {
  Bytef chunk[4096];
  while (remaining > 0) {
    const uInt count = static_cast<uInt>(remaining < sizeof(chunk) ? remaining : sizeof(chunk));
    if (!file_.Read(chunk, count)) return false;
    crc = crc32(crc, chunk, count);
    remaining -= count;
  }
  return true;
}

void ZipFile::CheckCrc(const Entry& entry, unsigned long crc) {
  if (crc != entry.crc32)
    FATAL_ERROR_FORMAT("Daxo/ResourceSystem/ZipFile", 170, "%s: %s", path_.c_str(), entry.name.c_str());
}

bool ZipFile::Read(const Entry& entry, void* buffer, uint64_t count) {
  // Also keeps the subtraction for the rest of a stored entry from wrapping.
  if (count > entry.uncompressedSize) return false;
  uint64_t dataOffset = 0;
  if (!FindData(entry, dataOffset) || !file_.SeekFromStart(static_cast<int64_t>(dataOffset))) return false;
  unsigned long crc = crc32(0L, Z_NULL, 0);
  if (!entry.deflated) {
    if (!file_.Read(buffer, count)) return false;
    if (count > 0) crc = crc32(crc, static_cast<const Bytef*>(buffer), static_cast<uInt>(count));
    // A partial read still checks the whole entry, so that damage is found wherever it lies.
    if (!ContinueCrc(entry.uncompressedSize - count, crc)) return false;
    CheckCrc(entry, crc);
    return true;
  }

  scratch_.resize(entry.compressedSize);
  if (!file_.Read(scratch_.data(), entry.compressedSize)) return false;
  z_stream stream{};
  // Negative window bits select raw deflate data, which is what a zip entry holds: no zlib header
  // and no trailing checksum.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
  stream.next_in = scratch_.data();
  stream.avail_in = entry.compressedSize;
  Bytef unused = 0;  // zlib refuses a null output even for an empty entry
  stream.next_out = buffer ? static_cast<Bytef*>(buffer) : &unused;
  // The output is limited to count, so a count below the entry's size stops inflate before
  // Z_STREAM_END and the read fails. This is why a deflated entry must be read whole.
  stream.avail_out = static_cast<uInt>(count);
  int result = inflate(&stream, Z_FINISH);
  // A stream that ends early would leave part of the buffer unwritten.
  bool complete = result == Z_STREAM_END && stream.total_out == count;
  // inflateEnd stands first in the condition so that zlib's state is released on failure too.
  if (inflateEnd(&stream) != Z_OK || !complete) return false;
  // With a count of 0 the buffer may be null and the starting sum is kept, which is the CRC-32 of
  // empty data.
  if (count > 0) crc = crc32(crc, static_cast<const Bytef*>(buffer), static_cast<uInt>(count));
  CheckCrc(entry, crc);
  return true;
}

// Feeds compressed data to zlib in chunks and stops as soon as the output is full, so a short head
// of a large entry costs few file reads. It leaves scratch_ untouched.
bool ZipFile::ReadHead(const Entry& entry, void* buffer, uint64_t count) {
  if (count > entry.uncompressedSize) return false;
  uint64_t dataOffset = 0;
  if (!FindData(entry, dataOffset) || !file_.SeekFromStart(static_cast<int64_t>(dataOffset))) return false;
  if (count == 0) return true;
  if (!entry.deflated) return file_.Read(buffer, count);

  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
  stream.next_out = static_cast<Bytef*>(buffer);
  stream.avail_out = static_cast<uInt>(count);
  Bytef chunk[4096];
  uint64_t left = entry.compressedSize;
  bool ok = true;
  while (ok && stream.avail_out > 0) {
    if (stream.avail_in == 0) {
      // The compressed data is used up while output is still wanted; the test after the loop turns
      // this into a failure.
      if (left == 0) break;
      const uInt take = static_cast<uInt>(left < sizeof(chunk) ? left : sizeof(chunk));
      if (!file_.Read(chunk, take)) {
        ok = false;
        break;
      }
      // Counting down the entry's own bytes keeps the reads from running into whatever follows it
      // in the archive.
      left -= take;
      stream.next_in = chunk;
      stream.avail_in = take;
    }
    const int result = inflate(&stream, Z_NO_FLUSH);
    // The end of the stream may come exactly as the output fills or too early; avail_out decides
    // which after the loop.
    if (result == Z_STREAM_END) break;
    ok = result == Z_OK;
  }
  const bool complete = ok && stream.avail_out == 0;
  inflateEnd(&stream);
  return complete;
}

}  // namespace Daxo
