#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace OrvaneTools {

// Builds zip archives with libzip, so that the game's reader is checked against an archiver other
// than itself: stored, deflated or bzip2 entries and folder records, in the order added. Every record
// carries one fixed time, so that the same content always gives the same archive.
class ZipArchive {
 public:
  void AddStored(const std::string& name, const std::string& data);
  void AddDeflated(const std::string& name, const std::string& data, int level = 9);
  // bzip2, which the game does not read.
  void AddBzip2(const std::string& name, const std::string& data);
  // A folder record: the name with a trailing '/' and no data.
  void AddFolder(const std::string& name);
  // The game refuses archives with a comment.
  void SetComment(const std::string& comment) { comment_ = comment; }

  // The whole archive; throws std::runtime_error when libzip fails. An archive without entries
  // has no bytes at all: libzip writes nothing for it.
  std::string Bytes() const;
  // Writes the archive whole (temporary file and rename); false on failure.
  bool WriteTo(const std::string& path) const;

 private:
  struct Entry {
    std::string name;
    std::string data;
    int32_t method;
    uint32_t level;
    bool folder;
  };
  std::vector<Entry> entries_;
  std::string comment_;
};

}  // namespace OrvaneTools
