/*
 * Queues named entries in memory and turns the queue into zip bytes through libzip. The Add
 * methods only append to the list, so libzip's errors first show up in Bytes(), as
 * std::runtime_error. Bytes() builds the archive anew on each call, in a memory source that
 * outlives the closed archive and is then read back.
 */
#include "common/ZipArchive.h"

#include <zip.h>

#include <stdexcept>

#include "Daxo/OS/AtomicFile.h"

namespace OrvaneTools {

namespace {

// 2020-01-01 00:00 in MS-DOS form.
constexpr uint16_t kDosTime = 0;
// Year since 1980 from bit 9, month from bit 5, day below: 40 << 9 | 1 << 5 | 1 = 0x5021.
constexpr uint16_t kDosDate = ((2020 - 1980) << 9) | (1 << 5) | 1;

[[noreturn]] void Fail(const std::string& what, const char* reason) {
  throw std::runtime_error("libzip: " + what + ": " + reason);
}

// Reads a closed in-memory source whole; frees it either way.
std::string TakeBytes(zip_source_t* source) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  std::string bytes;
  bool read = zip_source_stat(source, &stat) == 0 && zip_source_open(source) == 0;
  if (read) {
    bytes.resize(stat.size);
    read = zip_source_read(source, bytes.data(), bytes.size()) == static_cast<zip_int64_t>(bytes.size());
    zip_source_close(source);
  }
  // Copied before the source is freed, since the error text belongs to it.
  const std::string reason = read ? "" : zip_error_strerror(zip_source_error(source));
  zip_source_free(source);
  if (!read) Fail("reading the archive back", reason.c_str());
  return bytes;
}

}  // namespace

void ZipArchive::AddStored(const std::string& name, const std::string& data) {
  entries_.push_back({name, data, ZIP_CM_STORE, 0, false});
}

void ZipArchive::AddDeflated(const std::string& name, const std::string& data, int level) {
  entries_.push_back({name, data, ZIP_CM_DEFLATE, static_cast<uint32_t>(level), false});
}

void ZipArchive::AddBzip2(const std::string& name, const std::string& data) {
  entries_.push_back({name, data, ZIP_CM_BZIP2, 9, false});
}

void ZipArchive::AddFolder(const std::string& name) {
  std::string folder = name;
  // zip_dir_add appends the slash itself: "maps/" is queued as "maps" and recorded as "maps/".
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  entries_.push_back({folder, std::string(), ZIP_CM_STORE, 0, true});
}

std::string ZipArchive::Bytes() const {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* archive = memory ? zip_open_from_source(memory, ZIP_TRUNCATE, &error) : nullptr;
  if (!archive) {
    const std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    // A failed open does not take the source over, so it is still freed here.
    if (memory) zip_source_free(memory);
    Fail("in-memory archive", reason.c_str());
  }
  zip_error_fini(&error);
  zip_source_keep(memory);  // closing the archive releases it once; its bytes are read afterwards
  // Does not return, as Fail throws. The message is copied before zip_discard destroys the archive
  // that holds it; the last free drops the reference kept above.
  auto failInArchive = [&](const std::string& what) {
    const std::string reason = zip_strerror(archive);
    zip_discard(archive);
    zip_source_free(memory);
    Fail(what, reason.c_str());
  };

  for (const Entry& entry : entries_) {
    zip_int64_t index = -1;
    if (entry.folder) {
      index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_GUESS);
    } else {
      // Read when the archive closes, from the entry, which outlives it.
      zip_source_t* data = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
      if (!data) failInArchive(entry.name);
      index = zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_GUESS);
      // libzip owns the data source only once the add succeeds.
      if (index < 0) zip_source_free(data);
    }
    if (index < 0) failInArchive(entry.name);
    const auto at = static_cast<zip_uint64_t>(index);
    // Level 0 stands for the method's default level.
    if (!entry.folder && zip_set_file_compression(archive, at, entry.method, entry.level) < 0)
      failInArchive(entry.name);
    if (zip_file_set_dostime(archive, at, kDosTime, kDosDate, 0) < 0) failInArchive(entry.name);
  }
  if (!comment_.empty() &&
      zip_set_archive_comment(archive, comment_.data(), static_cast<zip_uint16_t>(comment_.size())) < 0)
    failInArchive("archive comment");
  // Entry data is read and compressed here. A failed close leaves the archive open, so it can
  // still be discarded.
  if (zip_close(archive) < 0) failInArchive("writing");
  return TakeBytes(memory);
}

// A libzip failure leaves as an exception before the file is touched; false comes only from the
// file write.
bool ZipArchive::WriteTo(const std::string& path) const {
  return Daxo::AtomicFile::Write(path, Bytes());
}

}  // namespace OrvaneTools
