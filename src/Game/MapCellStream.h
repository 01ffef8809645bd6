#pragma once

#include <cstdint>

class SArchive;
class SDungeonWorld;
class SMapObject;
class SMediaVariant;

// What cells and their layers share: their stream's numbers and their indexes' lookups.
namespace MapCellStream {

// A local map-object or media-variant number read and turned into a table index.
uint16_t ReadObject(SArchive& archive, const SDungeonWorld& world);
uint16_t ReadTexture(SArchive& archive, const SDungeonWorld& world);
void Write(SArchive& archive, uint16_t number);

// The object at a map-object index of the running game's table, or null.
SMapObject* Object(uint16_t index);
// The variant at an index of the running game's media store; null for 0xFFFF, fatal past its end.
SMediaVariant* Variant(uint16_t index);
// Marks the sounds of the object at the index, when there is one.
void MarkObject(uint16_t index);

// The stream's numbers either way: with a world they are read and translated, without one the
// fields are written as they stand.
struct Io {
  SArchive& archive;
  const SDungeonWorld* world;

  void Object(uint16_t& field);
  void Texture(uint16_t& field);
  void Byte(uint8_t& field);
};

}  // namespace MapCellStream
