#pragma once

#include <cstdint>
#include <memory>

#include "Core/PointerArray.h"
#include "MapObjects/SMapObject.h"
#include "Objects/STypeTable.h"

class PdbFile;
class SArchive;
class SExplorationHost;
class SMediaStore;

// One row of the compiled-in kinds table.
struct SMapObjectKindInfo {
  int32_t kind = 0;
  uint32_t propertyBits = 0;
  uint32_t defaultFlags = 0;
  uint32_t imageSlots = 0;
  uint32_t reserved = 0;
  const char* texts[3] = {nullptr, nullptr, nullptr};
  uint32_t eventMask = 0;
};

// The map objects of every loaded world (chunk 25), with the kinds table and the factory by kind.
class SMapObjects : public STypeTable {
 public:
  static constexpr uint8_t kChunkTag = 25;
  static constexpr int kKindCount = 44;
  static constexpr uint16_t kNoIndex = 0xFFFF;

  SMapObjects();
  ~SMapObjects();
  SMapObjects(const SMapObjects&) = delete;
  SMapObjects& operator=(const SMapObjects&) = delete;

  // Keeps the game object and builds the kinds table (a row out of order is fatal).
  void Init(SGame* owner);
  // Builds the kinds table from the given rows (the start-up passes the compiled-in ones).
  void BuildKinds(const SMapObjectKindInfo* rows, int count);
  static const SMapObjectKindInfo* CompiledKinds();

  // A new object of the kind (1..43, anything else is fatal) with the kind's bits and default flags.
  std::unique_ptr<SMapObject> CreateObject(int kind);

  // Reads chunk 25 at the cursor and appends its objects.
  void LoadFromWorld(PdbFile& database, uint32_t& cursor, SArchive& archive, int version);
  // The chunk in both directions (writing writes every object; tools).
  void SerializeChunk(SArchive& archive, int version);

  SMapObject* Find(const char* name) const { return objects.FindItemByName(name); }
  // The object's position in the table: the index cells store; kNoIndex for null or a stranger.
  uint16_t IndexOf(const SMapObject* object) const;
  // The same through the process-wide table.
  static uint16_t GlobalIndexOf(const SMapObject* object);
  // The object at a cell's index; null for kNoIndex or an index past the table.
  SMapObject* ObjectAt(uint16_t index) const { return index < objects.Size() ? objects[index] : nullptr; }
  int CountKind3() const;
  // The first wall texture in load order; null without one.
  SMapObject* FindFirstTexture() const;
  // The same; fatal without one.
  SMapObject* GetFirstTexture() const;

  // Turns every object's picture names into media indexes, writes the per-picture values, and sets
  // the frame counts and animated flags. Uses the game's media store.
  void ResolveImageIndexes();
  void ResolveImageIndexes(const SMediaStore& store, uint16_t* pictureValues, size_t valueCount);
  void MarkAmbientObjects();

  // The pictures a kind reads unconditionally: fewer image names is broken data.
  static int MinimumImageNames(int kind);

  // Deletes every object, then frees the kept world records.
  void Clear();

  SMapObjectKindInfo kinds[kKindCount];
  uint16_t defaultFlags[kKindCount] = {};
  // Every loaded world's objects in load order.
  PointerArray<SMapObject> objects;
  // The exploration state the objects talk to when it is not the game's (tools and tests).
  SExplorationHost* exploration = nullptr;
};
