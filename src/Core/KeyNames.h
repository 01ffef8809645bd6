#pragma once

#include <cstddef>
#include <cstdint>

// The virtual-key codes a key binding may hold, with the names the key-binding screens show.
class KeyNames {
 public:
  struct Entry {
    int32_t code;
    const char* name;
  };

  // The entry of a code, or null when that key cannot be bound.
  static const Entry* Find(int32_t code);
  static size_t Count();
  // Entry i of the table, 0 <= i < Count().
  static const Entry& At(size_t index);
};
