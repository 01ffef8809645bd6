#pragma once

#include <cstdint>
#include <string>

class SItemEntry;
class SItemType;
class SMediaObject;
class SMediaVariant;

// One cell of an item grid: the first item put into it and how many share it.
struct SItemGridEntry {
  static constexpr uint8_t kEquipped = 0x01;
  static constexpr uint8_t kMagic = 0x02;
  static constexpr uint8_t kTypeFlag4 = 0x04;
  static constexpr uint8_t kWearable = 0x08;
  static constexpr uint8_t kWorn = 0x10;
  static constexpr uint8_t kNotUsable = 0x20;

  const SItemType* type = nullptr;
  const SItemEntry* item = nullptr;
  uint32_t price = 0;
  SMediaObject* picture = nullptr;
  SMediaVariant* variant = nullptr;
  int32_t nameKey = 0;
  int16_t count = 1;
  uint8_t itemClass = 0;
  uint8_t itemSubclass = 0;
  uint8_t flags = 0;
  // The price and count in number glyphs, made when the cell is filled, not at every frame.
  std::string priceText;
  std::string countText;
};
