#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The built-in table of animated creature sprites: for each picture set, its frame pictures in
// animation order and the nominal sprite size. Built once, on the first load, and freed at shutdown.
class CreatureSprites {
 public:
  struct Set {
    std::vector<std::string> frames;
    int32_t width = 0;
    int32_t height = 0;
  };
  using Table = std::unordered_map<std::string, std::unique_ptr<Set>>;

  static constexpr int32_t kSetCount = 32;

  // Fills the table with every set when it is empty.
  static void BuildTable();
  static void FreeTable();
  // The set of a name, or null.
  static const Set* Find(const std::string& name);
  static const Table& GetTable();
};
