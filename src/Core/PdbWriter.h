#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/PdbHeader.h"

class SGame;
class SFileStore;

// Builds a database container in memory and writes it to the user data folder.
class PdbWriter {
 public:
  PdbWriter(SGame* owner, SFileStore* fileStore);

  // Appends a copy of the data and counts it in the header.
  void AddRecord(uint16_t id, const void* data, uint32_t size);
  // The complete file: header, entries, then each record at a multiple of 4 followed by two zero bytes.
  void BuildImage(std::vector<uint8_t>& image) const;
  // Written through a temporary file renamed over the target, so a failure leaves the old file;
  // false on any failure.
  bool WriteFile(const std::string& name) const;

  SGame* GetOwner() const { return owner_; }

  // Filled by the caller before writing (name, attributes, type and creator).
  PdbHeader header;

 private:
  struct Record {
    uint16_t id;
    std::unique_ptr<uint8_t[]> data;
    uint32_t size;
  };

  SGame* owner_;
  SFileStore* fileStore_;
  std::vector<Record> records_;
};
