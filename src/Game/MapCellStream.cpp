/*
 * Moves the object and texture numbers of map cells between an archive and memory, and resolves
 * the stored indexes to objects. Reading translates each number through the world into a table
 * index, while writing passes it on unchanged. Io picks the direction by whether it has a world,
 * so one sequence of calls can serve both.
 */
#include "Game/MapCellStream.h"

#include "Core/SArchive.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMediaStore.h"
#include "MapObjects/SMapObjects.h"

namespace MapCellStream {

uint16_t ReadObject(SArchive& archive, const SDungeonWorld& world) {
  uint16_t number = 0;
  archive.SerializeShort(number);
  return world.MapObjectIndex(number, archive);
}

uint16_t ReadTexture(SArchive& archive, const SDungeonWorld& world) {
  uint16_t number = 0;
  archive.SerializeShort(number);
  return world.MediaVariantIndex(number, archive);
}

void Write(SArchive& archive, uint16_t number) {
  archive.SerializeShort(number);
}

SMapObject* Object(uint16_t index) {
  const SMapObjects* table = SGame::mapObjectTable;
  return table != nullptr ? table->ObjectAt(index) : nullptr;
}

// The no-index value is filtered out before the lookup, which would otherwise take it as a
// position.
SMediaVariant* Variant(uint16_t index) {
  if (index == SMediaStore::kNoIndex || SGame::mediaStoreTable == nullptr) return nullptr;
  return SGame::mediaStoreTable->GetVariant(index);
}

void MarkObject(uint16_t index) {
  if (SMapObject* object = Object(index)) object->MarkSounds();
}

void Io::Object(uint16_t& field) {
  if (world != nullptr)
    field = ReadObject(archive, *world);
  else
    Write(archive, field);
}

void Io::Texture(uint16_t& field) {
  if (world != nullptr)
    field = ReadTexture(archive, *world);
  else
    Write(archive, field);
}

// A byte needs no translation, so the archive's own direction is enough.
void Io::Byte(uint8_t& field) {
  archive.SerializeByte(field);
}

}  // namespace MapCellStream
