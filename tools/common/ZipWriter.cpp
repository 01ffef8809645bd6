/*
 * Lays out the zip format by hand, using zlib only for checksums and deflate. The Add methods all
 * end in AddRaw, which queues an entry with its final bytes, size and CRC. Finish() then writes a
 * local header and data per entry, the central directory that points back at them, and the end
 * record. Sizes and offsets are 32-bit and counts 16-bit, with no zip64 records.
 */
#include "common/ZipWriter.h"

#include <zlib.h>

#include <stdexcept>

#include "Daxo/OS/AtomicFile.h"

namespace OrvaneTools {

namespace {

// Low byte first whatever the host's order; bits above 16 are dropped.
void Put16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// Low half first, so 0x04034B50 comes out as 50 4B 03 04, the "PK" signature.
void Put32(std::string& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// 2020-01-01 00:00, so that archives of the same content are byte-identical.
constexpr uint16_t kDosTime = 0;
constexpr uint16_t kDosDate = ((2020 - 1980) << 9) | (1 << 5) | 1;

}  // namespace

uint32_t ZipWriter::Crc32(const std::string& data) {
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32_z(crc, reinterpret_cast<const Bytef*>(data.data()), data.size());
  return static_cast<uint32_t>(crc);
}

std::string ZipWriter::Deflate(const std::string& data, int level) {
  z_stream stream{};
  // Negative window bits make zlib leave out its header and trailer.
  if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2 failed");
  // The bound depends on the stream's settings, so it is asked after the init; with that much room
  // a single Z_FINISH call can complete.
  std::string out(deflateBound(&stream, data.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  // Ended before the result is checked, so that the throw does not leak zlib's state.
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("deflate failed");
  return out;
}

void ZipWriter::AddStored(const std::string& name, const std::string& data) {
  AddRaw(name, 0, data, static_cast<uint32_t>(data.size()), Crc32(data));
}

void ZipWriter::AddDeflated(const std::string& name, const std::string& data, int level) {
  // Size and CRC describe the original data, not the deflated bytes.
  AddRaw(name, 8, Deflate(data, level), static_cast<uint32_t>(data.size()), Crc32(data));
}

void ZipWriter::AddFolder(const std::string& name) {
  std::string folder = name;
  // Finish() knows a folder only by this slash; an empty name becomes "/".
  if (folder.empty() || folder.back() != '/') folder += '/';
  AddRaw(folder, 0, std::string(), 0, 0);
}

void ZipWriter::AddRaw(const std::string& name, uint16_t method, const std::string& storedBytes,
                       uint32_t uncompressedSize, uint32_t crc) {
  // Nothing is checked against the bytes, so size and CRC may contradict them.
  entries_.push_back({name, method, storedBytes, uncompressedSize, crc});
}

std::string ZipWriter::Finish() const {
  std::string out;
  std::vector<uint32_t> offsets;
  for (const Entry& entry : entries_) {
    // Taken before the header is written. A header is 30 bytes plus the name, so after a first
    // entry "a" with 5 stored bytes the second starts at 36.
    offsets.push_back(static_cast<uint32_t>(out.size()));
    Put32(out, 0x04034B50);
    Put16(out, 20);  // version needed
    Put16(out, 0);   // flags
    Put16(out, entry.method);
    Put16(out, kDosTime);
    Put16(out, kDosDate);
    Put32(out, entry.crc);
    Put32(out, static_cast<uint32_t>(entry.stored.size()));
    Put32(out, entry.uncompressedSize);
    Put16(out, static_cast<uint32_t>(entry.name.size()));
    Put16(out, 0);  // extra length
    out += entry.name;
    out += entry.stored;
  }
  uint32_t directoryOffset = static_cast<uint32_t>(out.size());
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& entry = entries_[i];
    // The directory repeats the local header's values, in the same entry order as `offsets`.
    Put32(out, 0x02014B50);
    Put16(out, 0x031E);  // made by: Unix, 3.0
    Put16(out, 20);
    Put16(out, 0);
    Put16(out, entry.method);
    Put16(out, kDosTime);
    Put16(out, kDosDate);
    Put32(out, entry.crc);
    Put32(out, static_cast<uint32_t>(entry.stored.size()));
    Put32(out, entry.uncompressedSize);
    Put16(out, static_cast<uint32_t>(entry.name.size()));
    Put16(out, 0);  // extra length
    Put16(out, 0);  // comment length
    Put16(out, 0);  // disk number start
    Put16(out, 0);  // internal attributes
    bool folder = !entry.name.empty() && entry.name.back() == '/';
    // The Unix mode sits in the high 16 bits: 0x81A40000 for a plain file, 0x41ED0010 for a
    // folder, whose 0x10 is the MS-DOS directory flag.
    Put32(out, folder ? (040755u << 16) | 0x10 : 0100644u << 16);
    Put32(out, offsets[i]);
    out += entry.name;
  }
  // Measured before the end record is appended, which is not part of the directory.
  uint32_t directorySize = static_cast<uint32_t>(out.size()) - directoryOffset;
  Put32(out, 0x06054B50);
  Put16(out, 0);
  Put16(out, 0);
  // Entries on this disk, then in total; the same for a single-disk archive.
  Put16(out, static_cast<uint32_t>(entries_.size()));
  Put16(out, static_cast<uint32_t>(entries_.size()));
  Put32(out, directorySize);
  Put32(out, directoryOffset);
  // Comment length. Without entries the archive is just this 22-byte end record.
  Put16(out, 0);
  return out;
}

bool ZipWriter::WriteTo(const std::string& path) const {
  return Daxo::AtomicFile::Write(path, Finish());
}

}  // namespace OrvaneTools
