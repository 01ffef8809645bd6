#pragma once

#include <cstdint>

#include "Core/PointerArray.h"
#include "MapObjects/SMapObject.h"
#include "Objects/STypeTable.h"

class SMapObjects : public STypeTable {
 public:
  // Keeps the game object; the compiled-in rows are added with the table's own rules.
  void Init(SGame* owner);
  // Looks up the media-store indexes of the pictures the records name.
  void ResolveImageIndexes();

  static constexpr uint16_t kNoIndex = 0xFFFF;
  // The object's position in the table: the index cells store; kNoIndex for null or a stranger.
  uint16_t IndexOf(const SMapObject* object) const;
  // The object at a cell's index; null for kNoIndex or an index past the table.
  SMapObject* ObjectAt(uint16_t index) const { return index < objects.Size() ? objects[index] : nullptr; }

  // Every loaded world's objects in load order.
  PointerArray<SMapObject> objects;
};
