/*
 * Collects records in memory and lays them out as a container: header, table of 8-byte entries,
 * then the data. Records keep the order in which they were added, and nothing reaches the disk
 * until WriteFile builds the full image and passes it on in one piece.
 */
#include "Core/PdbWriter.h"

#include <cstring>

#include "Core/SFileStore.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/OS/AtomicFile.h"

PdbWriter::PdbWriter(SGame* owner, SFileStore* fileStore) : owner_(owner), fileStore_(fileStore) {}

// Copies the data, so the caller may release its own at once. A size of 0 is allowed, and data is
// then not read. Ids are not checked for duplicates.
void PdbWriter::AddRecord(uint16_t id, const void* data, uint32_t size) {
  // The header counts records in 16 bits; one more would make the table lie.
  if (records_.size() >= 0xFFFF) FATAL_ERROR_DETAIL("Core/PdbWriter", 47, "Too many records");
  Record record{id, std::make_unique<uint8_t[]>(size ? size : 1), size};
  if (size) std::memcpy(record.data.get(), data, size);
  records_.push_back(std::move(record));
  header.recordCount = static_cast<uint16_t>(records_.size());
}

void PdbWriter::BuildImage(std::vector<uint8_t>& image) const {
  image.clear();
  // Only an estimate: 8 table bytes and 2 trailing zeros per record, with the 20000 as room for
  // the header and alignment.
  size_t reserve = 20000;
  for (const Record& record : records_) reserve += record.size + 10;
  image.reserve(reserve);

  // Works on a copy because the method is const, and takes the count from the records themselves.
  PdbHeader out = header;
  out.recordCount = static_cast<uint16_t>(records_.size());
  image.resize(PdbHeader::kSize);
  out.Encode(image.data());

  // Each record starts at a multiple of 4 and is followed by two zero bytes.
  std::vector<uint32_t> offsets;
  offsets.reserve(records_.size());
  uint64_t offset = PdbHeader::kSize + 8ull * records_.size();
  for (const Record& record : records_) {
    // Rounds up to a multiple of 4. Two records of 5 and 6 bytes have a table ending at 94: the
    // first starts at 96 and ends with its zeros at 103, so the second starts at 104 and the image
    // is 112 bytes long.
    offset = (offset + 3) & ~uint64_t{3};
    offsets.push_back(static_cast<uint32_t>(offset));
    offset += record.size + 2ull;
  }
  for (size_t i = 0; i < records_.size(); ++i) {
    uint32_t at = offsets[i];
    const uint8_t entry[8] = {static_cast<uint8_t>(at >> 24),
                              static_cast<uint8_t>(at >> 16),
                              static_cast<uint8_t>(at >> 8),
                              static_cast<uint8_t>(at),
                              0,
                              0,
                              static_cast<uint8_t>(records_[i].id >> 8),
                              static_cast<uint8_t>(records_[i].id)};
    image.insert(image.end(), entry, entry + 8);
  }
  for (size_t i = 0; i < records_.size(); ++i) {
    // Fills the alignment gap with zeros. It must follow the same sums as the offset loop, so that
    // the image never has to shrink here.
    image.resize(offsets[i], 0);
    image.insert(image.end(), records_[i].data.get(), records_[i].data.get() + records_[i].size);
    image.insert(image.end(), 2, 0);
  }
}

bool PdbWriter::WriteFile(const std::string& name) const {
  std::vector<uint8_t> image;
  BuildImage(image);
  return Daxo::AtomicFile::Write(fileStore_->GetPath(name), image.data(), image.size());
}
