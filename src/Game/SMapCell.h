#pragma once

#include <cstdint>

class SArchive;
class SDungeonWorld;
class SMapObject;
class SMediaVariant;

// One cell of the exploration state's map window: map-object and media-variant indexes for its four
// sections, four sides and four side overlays (0xFFFF none), the entries of its objects and the
// state's runtime slots.
class SMapCell {
 public:
  static constexpr uint16_t kNone = 0xFFFF;
  // The flag word's bit for a layer stream after the cell stream.
  static constexpr uint16_t kHasLayer = 0x8000;
  // From this database version a section's texture is stored only when its bit says so.
  static constexpr int kFirstOptionalTextureVersion = 34;
  static constexpr int kFirstSection3ExtraVersion = 43;

  void Clear();
  // Reads one cell stream over the cleared cell, local numbers translated through the world;
  // answers the flag word (the caller reads the layer on kHasLayer).
  uint16_t Read(SArchive& archive, const SDungeonWorld& world, int version);
  // The stream form of the cell under a flag word (tools): the indexes are written as they stand.
  void Write(SArchive& archive, uint16_t flagWord, int version) const;

  // Null for kNone or an index past the map-object table.
  SMapObject* GetSection1Object() const;
  SMapObject* GetSection1Object2() const;
  SMapObject* GetSection2Object() const;
  SMapObject* GetSection2Object2() const;
  SMapObject* GetSection3Object() const;
  SMapObject* GetSection4Object() const;
  SMapObject* GetSideObject(int side, uint16_t* rawIndex = nullptr) const;
  SMapObject* GetSideOverlayObject(int side) const;

  // Null for kNone; an index past the variant table is fatal.
  SMediaVariant* GetSection1Texture() const;
  SMediaVariant* GetSection2Texture() const;
  // The section-3 variant, a flower shown by its replacement when the plant table names one.
  SMediaVariant* GetSection3Texture() const;
  SMediaVariant* GetSection4Texture() const;
  SMediaVariant* GetSideTexture(int side) const;
  SMediaVariant* GetSideOverlayTexture(int side) const;

  // Marks the sounds of every object the cell names, so the bank loads them before drawing.
  void MarkObjectsUsed() const;

  // The replacement name of a plant variant's name, or null.
  static const char* PlantReplacement(const char* name);

  uint16_t section1Object = kNone;
  uint16_t section1Texture = kNone;
  uint16_t section1Object2 = kNone;
  uint16_t section2Object = kNone;
  uint16_t section2Texture = kNone;
  uint16_t section2Object2 = kNone;
  uint16_t section3Object = kNone;
  uint16_t section3Texture = kNone;
  uint16_t section4Object = kNone;
  uint16_t section4Texture = kNone;
  uint16_t sideObject[4] = {kNone, kNone, kNone, kNone};
  uint16_t sideTexture[4] = {kNone, kNone, kNone, kNone};
  uint16_t sideOverlayObject[4] = {kNone, kNone, kNone, kNone};
  uint16_t sideOverlayTexture[4] = {kNone, kNone, kNone, kNone};
  uint32_t occupantSlots = 0;
  uint16_t pileSlot = 0;
  uint8_t sideEntry[4] = {0, 0, 0, 0};
  uint8_t section3Extra = 0;
  uint8_t section3Entry = 0;
  uint8_t runtimeByte = 0;
};
