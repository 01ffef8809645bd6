#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "Daxo/OS/FileHandle.h"
#include "Daxo/ResourceSystem/IdHash.h"

namespace Daxo {

// A zip archive without archive comment whose entries are stored or deflated. The central directory is
// read once at opening, and every fault in it is a fatal report naming the archive; entry data is read
// on demand.
class ZipFile {
 public:
  struct Entry {
    std::string name;       // as stored, for reports
    std::string extension;  // dot included
    uint32_t crc32 = 0;     // of the uncompressed data
    uint32_t localHeaderOffset = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    bool deflated = false;
  };

  explicit ZipFile(const std::string& path);
  ~ZipFile();
  ZipFile(const ZipFile&) = delete;
  ZipFile& operator=(const ZipFile&) = delete;

  const Entry* FindEntry(const std::string& id) const;
  // The names (no folder, no extension) directly inside the folder, sorted; false for an unknown folder.
  bool List(const std::string& folderId, std::vector<std::string>& names) const;
  // Reads the first count bytes of the entry. A deflated entry must be read whole. Not reentrant.
  // Data that does not match the entry's CRC-32 (an archive damaged in place) is a fatal report
  // naming the archive and the entry.
  bool Read(const Entry& entry, void* buffer, uint64_t count);
  // Reads the first count bytes of the entry, inflating no further than they take and without the
  // CRC-32 check, which needs the whole entry. Not reentrant.
  bool ReadHead(const Entry& entry, void* buffer, uint64_t count);

  size_t EntryCount() const { return entries_.size(); }
  // Every id, in no particular order (for tools and fuzzing).
  std::vector<std::string> GetIds() const {
    std::vector<std::string> ids;
    for (const auto& entry : entries_) ids.push_back(entry.first);
    return ids;
  }
  const std::string& GetPath() const { return path_; }

 private:
  void ReadDirectory();
  bool FindData(const Entry& entry, uint64_t& dataOffset);
  // The CRC-32 of the rest of a stored entry, read after its first bytes.
  bool ContinueCrc(uint64_t remaining, unsigned long& crc);
  void CheckCrc(const Entry& entry, unsigned long crc);

  std::string path_;
  FileHandle file_;
  uint64_t fileSize_ = 0;
  std::vector<uint8_t> scratch_;
  std::unordered_map<std::string, Entry, IdHash> entries_;
  std::unordered_map<std::string, std::vector<std::string>, IdHash> folders_;
};

}  // namespace Daxo
