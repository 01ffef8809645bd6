#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace OrvaneTools {

// Writes zip archives that the game's reader takes: stored or deflated entries, folder records, no
// archive comment. Tests also forge damaged archives with AddRaw.
class ZipWriter {
 public:
  void AddStored(const std::string& name, const std::string& data);
  void AddDeflated(const std::string& name, const std::string& data, int level = 9);
  // A folder record: the name with a trailing '/' and no data.
  void AddFolder(const std::string& name);
  // An entry exactly as given: method, the bytes as stored, and the uncompressed size claimed.
  void AddRaw(const std::string& name, uint16_t method, const std::string& storedBytes,
              uint32_t uncompressedSize, uint32_t crc);

  // The whole archive.
  std::string Finish() const;
  // Writes the archive whole (temporary file and rename); false on failure.
  bool WriteTo(const std::string& path) const;

  static uint32_t Crc32(const std::string& data);
  // Raw deflate (no zlib header), as zip entries hold it.
  static std::string Deflate(const std::string& data, int level = 9);

 private:
  struct Entry {
    std::string name;
    uint16_t method;
    std::string stored;
    uint32_t uncompressedSize;
    uint32_t crc;
  };
  std::vector<Entry> entries_;
};

}  // namespace OrvaneTools
