#pragma once

#include <cstdint>
#include <string>

#include "Core/SMapBounds.h"

class SArchive;
class SDungeonWorld;
class SMapEntry;
class SMonsterType;
class SSaveManager;

// One monster or townsperson standing on a map.
class SMonster {
 public:
  static constexpr int kLastStoredHitPointsVersion = 70;
  static constexpr int kFirstSpareBytesVersion = 65;
  static constexpr int kLastSpareBytesVersion = 69;
  static constexpr int kFirstPileVersion = 89;
  static constexpr uint8_t kFlagCreatedByScript = 0x01;
  static constexpr uint8_t kFlagAggressionFromType = 0x02;
  static constexpr uint8_t kFlagAggressive = 0x04;
  // ---- The display action in the flags: both walk bits walking, 0x20 alone the wind-up before an
  // attack, 0x40 alone the strike; 0x80 hurt. Bits 3 and 4 hold the facing 0..3.
  static constexpr uint8_t kActionWindUp = 0x20;
  static constexpr uint8_t kActionStrike = 0x40;
  static constexpr uint8_t kActionWalk = kActionWindUp | kActionStrike;
  static constexpr uint8_t kActionHurt = 0x80;
  static constexpr int kFacingShift = 3;
  bool IsWalking() const { return (flags & kActionWalk) == kActionWalk; }
  bool IsHurt() const { return (flags & kActionHurt) != 0; }
  bool IsWindingUp() const { return (flags & kActionWalk) == kActionWindUp; }
  bool IsStriking() const { return (flags & kActionWalk) == kActionStrike; }
  int32_t GetFacing() const { return (flags >> kFacingShift) & 3; }
  // ---- End of the display action.

  // The world form either way: the type by the world's local monster-type number (a number without a
  // type is fatal) and a position that must lie on the map (fatal otherwise, naming the record).
  void Serialize(SArchive& archive, int version, const SDungeonWorld& world, const SMapBounds& bounds);
  // The save form: id, the type's number in the save's dictionary, the mask and the fields not 0.
  void SaveState(SArchive& archive, SSaveManager& saveManager);
  // The save form after the id and type number, which the map reads itself; the type must be set.
  // A position outside the bounds refuses the record; hit points above the type's maximum are lowered
  // to it. Answers the hit points as saved.
  int16_t LoadState(SArchive& archive, const SMapBounds& bounds);
  // The saved hit points (LoadState's answer) against the loaded world. A spell may leave them below
  // 0, and then only a program of the monster's entry, which handles its death, keeps it standing: a
  // monster without an entry answers false (no writer gives it such hit points), and one whose entry
  // runs no program in the loaded world is raised to 0. `entry` is the map's entry of the monster, null
  // when the map's entries are not known. `change` says what changed, empty when nothing did.
  bool SettleSavedHitPoints(int16_t saved, const SMapEntry* entry, std::string& change);

  // Clamped to 0 .. the type's maximum.
  void SetHealth(int32_t value);
  void AddHealth(int32_t delta);
  // 0 .. 100; 0 for a type without hit points.
  int GetHealthPercent() const;
  // Townsfolk never are; others by their own flag or, when told to, by their type's nature.
  bool IsAggressive() const;
  // The flags' own word on hostility, persons not set apart: flag 0x04, or flag 0x02 with the type's
  // aggressive nature.
  bool IsAggressiveByFlags() const;

  int16_t MaxHitPoints() const;

  const SMonsterType* type = nullptr;
  uint16_t displaySlot = 0;
  int16_t hitPoints = 0;
  uint8_t id = 0;
  uint8_t flags = 0;
  uint8_t entryId = 0;
  uint8_t pileId = 0;
  uint32_t actionTimer = 0;
  int32_t x = 0;
  int32_t y = 0;
  // The level (1..10) of the attack sound, as near as the player was when the attack began.
  int32_t attackSoundLevel = 0;
  uint8_t runtimeByte = 0;
  // Placed by its map's world records under its id, and the same monster since: a save tells it from
  // one play made on the id of one it took away.
  bool worldPlaced = false;
};
