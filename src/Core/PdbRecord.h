#pragma once

#include <cstdint>
#include <memory>
#include <string>

// A record loaded from a database: a heap copy that its receiver owns. Pointers that an archive
// reads out of it (texts, buffers, names) live as long as the record.
struct PdbRecord {
  std::unique_ptr<uint8_t[]> data;
  uint32_t size = 0;
  // "<database> record <id>", named by fatal reports on damaged records.
  std::string name;
};
