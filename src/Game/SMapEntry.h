#pragma once

#include <cstdint>
#include <memory>

#include "Core/SMapBounds.h"
#include "Game/SMapEntryNames.h"

class SArchive;

// A named place or occupant of a map that scripts address: a door's or lever's state, a monster's or
// townsperson's identity, the player.
class SMapEntry {
 public:
  static constexpr int kFirstLeadingStateVersion = 53;
  static constexpr int kFirstPositionVersion = 54;
  static constexpr uint8_t kFlagReleased = 0x01;
  static constexpr uint8_t kFlagDead = 0x02;
  static constexpr uint8_t kFlagMapObject = 0x04;
  static constexpr uint8_t kFlagMonster = 0x08;
  static constexpr uint8_t kFlagPlayer = 0x10;

  SMapEntry() = default;
  virtual ~SMapEntry();
  SMapEntry(const SMapEntry&) = delete;
  SMapEntry& operator=(const SMapEntry&) = delete;

  // The world form either way (reading keeps pointers into the record, which must outlive the
  // entry). A position outside the bounds other than (255, 255) is fatal, naming the record.
  void Serialize(SArchive& archive, int version, const SMapBounds& bounds);
  // The save form after the id, which the map writes and reads itself.
  void SaveState(SArchive& archive);
  void LoadState(SArchive& archive);

  // No entry, or one released into the map.
  static bool IsPresent(const SMapEntry* entry) {
    return entry == nullptr || (entry->flags & kFlagReleased) != 0;
  }

  const char* GetName() const { return names != nullptr ? names->name : nullptr; }

  std::unique_ptr<SMapEntryNames> names;
  uint16_t state = 0;
  uint8_t id = 0;
  uint8_t pileId = 0;
  uint8_t flags = kFlagReleased;
  uint8_t x = SMapBounds::kNone;
  uint8_t y = SMapBounds::kNone;
  int8_t scriptByte = 0;

  // The values the world database gave: a field that play set back to 0 is saved when it differs
  // from them, so a load cannot bring the world's value back.
  struct WorldValues {
    uint16_t state = 0;
    uint8_t pileId = 0;
    uint8_t flags = 0;
  } world;
};
