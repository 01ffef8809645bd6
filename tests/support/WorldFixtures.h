#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/PdbFile.h"
#include "Core/PdbRecord.h"
#include "Core/SArchive.h"
#include "Core/SFileStore.h"

namespace OrvaneTest {

using Bytes = std::vector<uint8_t>;

// A record as a database would hand it out, named as the fatal reports name it.
PdbRecord RecordOf(const Bytes& bytes, const std::string& name = "OrvaneTest record 4000");

// The bytes an archive in write mode receives from the function.
Bytes Written(const std::function<void(SArchive&)>& write);

// A world database image opened as the game opens one; the file lives as long as this object.
class OpenedWorld {
 public:
  explicit OpenedWorld(const Bytes& image, const std::string& name = "OrvaneTest");
  PdbFile& file() { return file_; }

 private:
  SFileStore store_;
  PdbFile file_;
};

// A database "OrvaneTest" of type "OrvW" holding the records at 4000 on.
Bytes DatabaseImage(const std::vector<Bytes>& records);

// Runs a chunk reader on records laid out by hand, as records 4000 on of a database "OrvaneTest";
// answers the cursor after the reader.
uint32_t ReadChunkFixture(const std::vector<Bytes>& records,
                          const std::function<void(PdbFile&, uint32_t&, SArchive&)>& read);

}  // namespace OrvaneTest
