#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Daxo {

class Resource;
class ResourceSystem;

// One file of a location: a file below a resource folder or an entry of an archive.
// Entries are owned by their location.
class ResourceEntry {
 public:
  virtual ~ResourceEntry() = default;

  // The id the entry was found under.
  virtual const std::string& GetId() const = 0;
  // The file extension, dot included (".dds").
  virtual std::string GetExtension() const = 0;
  virtual bool GetSize(uint64_t& size) = 0;
  // Reads exactly count bytes from the entry's start.
  virtual bool Read(void* buffer, uint64_t count) = 0;
  // Reads the entry's first count bytes, and no more of it than that takes: a look at a header. An
  // archive checks its entry's bytes only when they are read whole.
  virtual bool ReadHead(void* buffer, uint64_t count) { return Read(buffer, count); }
  // Resizes the vector to the entry's size plus extra zero bytes and reads the entry into it.
  virtual bool ReadAll(std::vector<uint8_t>& bytes, uint64_t extra) = 0;
  virtual ResourceSystem* GetSystem() const = 0;
  // Where the entry was read from, for reports: the file, or the archive and the entry inside it.
  virtual std::string Describe() const { return GetId() + GetExtension(); }
  // A resource the entry already holds, handed over to the system; null makes the system use the
  // factory of the extension.
  virtual Resource* GetResource() { return nullptr; }
};

}  // namespace Daxo
