#pragma once

#include <cstdint>

class SArchive;
class SDungeonWorld;
class SMapObject;
class SMediaVariant;

// A cell's second layer, present where the cell's flag word has bit 0x8000.
class SMapCellLayer {
 public:
  static constexpr uint16_t kNone = 0xFFFF;

  void Clear();
  // Reads one layer stream over the cleared layer, local numbers translated through the world.
  void Read(SArchive& archive, const SDungeonWorld& world, int version);
  // The stream form under a flag word (tools).
  void Write(SArchive& archive, uint16_t flagWord, int version) const;

  SMapObject* GetSection1Object() const;
  SMapObject* GetSection3Object() const;
  SMapObject* GetSection4Object() const;
  SMapObject* GetSideObject(int side) const;
  SMapObject* GetSideOverlayObject(int side) const;
  SMediaVariant* GetSection3Texture() const;
  SMediaVariant* GetSection4Texture() const;
  SMediaVariant* GetSideTexture(int side) const;

  void MarkObjectsUsed() const;

  uint16_t section1Object = kNone;
  uint16_t section1Texture = kNone;
  uint16_t section3Object = kNone;
  uint16_t section3Texture = kNone;
  uint16_t section4Object = kNone;
  uint16_t section4Texture = kNone;
  uint16_t sideObject[4] = {kNone, kNone, kNone, kNone};
  uint16_t sideTexture[4] = {kNone, kNone, kNone, kNone};
  uint16_t sideOverlayObject[4] = {kNone, kNone, kNone, kNone};
  uint16_t sideOverlayTexture[4] = {kNone, kNone, kNone, kNone};
  uint8_t sideEntry[4] = {0, 0, 0, 0};
  uint8_t section3Entry = 0;
};
