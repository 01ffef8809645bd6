#pragma once

#include <cstdint>
#include <span>
#include <string>

class SArchive;
class SItemType;

// What a monster or a world's item pile yields: a named type or a random item of a level, so many
// times, each with a chance and a quality.
class SLootSpec {
 public:
  static constexpr uint8_t kTag = 24;
  // Worlds from this version store the quality.
  static constexpr int kFirstQualityVersion = 28;
  // The random tables have levels 0 to 6; a level past them is fatal on reading, naming the record.
  static constexpr int kLastLevel = 6;

  // The world form in both directions: tag, the type's number in the world's local item-type table
  // (0 for a random item), count, level, chance and, from version 28, quality. The number is
  // resolved to a name by Resolve once that table exists.
  void Serialize(SArchive& archive, int version);
  // Names the type of the spec's number in the world's local item-type table (entry 0 stands for
  // none); a number without a type is fatal, naming the world record the spec was read from.
  void Resolve(std::span<SItemType* const> localTypes, const std::string& recordName);

  uint16_t typeNumber = 0;
  const char* typeName = nullptr;  // null: a random item
  uint8_t count = 1;
  uint8_t level = 1;
  uint8_t chance = 100;   // per cent per item
  uint8_t quality = 100;  // per cent of the maximum condition
};
