#pragma once

#include <cstdint>
#include <vector>

class SGame;
class SMediaObject;
class SMediaVariant;

// All pictures and media variants of the loaded worlds, addressed by 16-bit indexes (0 none, 0xffff
// none in world records).
class SMediaStore {
 public:
  static constexpr uint16_t kInitialImages = 15000;
  static constexpr uint16_t kInitialVariants = 10000;
  // Indexes are 16-bit with 0xffff meaning none: a table never grows past this.
  static constexpr uint32_t kMaxEntries = 0xfffe;

  // Keeps the game object and sizes the tables.
  void Init(SGame* owner);
  // Grows the picture table and its parallel arrays by n entries; existing entries stay.
  void GrowImages(uint16_t n);
  // The first picture from index 1 with that name, or null.
  SMediaObject* FindImage(const char* name) const;
  // The picture or variant in a slot (null when empty); an index outside the table is fatal.
  SMediaObject* GetImage(uint32_t index) const;
  SMediaVariant* GetVariant(uint32_t index) const;
  // The resource id of a picture file that replaces the game database's record, or null.
  static const char* FindControlImageOverride(uint16_t recordId);
  // Lets the driver drop its textures (keyed by our pixel buffers) before the records go.
  void Release();
  // Publishes the per-index tables the first-person view reads and numbers the records.
  void PublishTables();

  SGame* game = nullptr;
  std::vector<SMediaObject*> images;
  std::vector<const void*> rawHeaders;
  std::vector<uint8_t> imageFlags;
  uint16_t imageCount = 0;
  uint16_t imageCapacity = 0;
  std::vector<SMediaVariant*> variants;
  uint16_t variantCount = 0;
  uint16_t variantCapacity = 0;
};
