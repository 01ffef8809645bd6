/*
 * Converts a monster between its objects and two stored forms, and keeps its hit points and
 * hostility in line with its type. The world form names the type by its number in the world's own
 * table; the save form uses the save's dictionary and a mask of the fields present. A save is read
 * by LoadState first, whose answer then goes to SettleSavedHitPoints, since the second judges it
 * against the monster's map entry.
 */
#include "Game/SMonster.h"

#include <algorithm>

#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SDungeonWorld.h"
#include "Game/SMapEntry.h"
#include "Game/SSaveManager.h"
#include "Objects/SMonsterType.h"

namespace {

// Each bit says that its field follows in the save record. The fields carry no marks of their own,
// so SaveState and LoadState must test the bits in the same order.
constexpr uint8_t kSavedHitPoints = 0x01;
constexpr uint8_t kMonsterSavedFlags = 0x02;
constexpr uint8_t kSavedEntry = 0x04;
constexpr uint8_t kMonsterSavedPile = 0x08;
constexpr uint8_t kSavedPosition = 0x10;

}  // namespace

int16_t SMonster::MaxHitPoints() const {
  return type != nullptr ? static_cast<int16_t>(type->maxHitPoints) : 0;
}

void SMonster::Serialize(SArchive& archive, int version, const SDungeonWorld& world,
                         const SMapBounds& bounds) {
  // The search starts at 1, which leaves 0 to mean that the type was not found in the local table.
  uint16_t number = 0;
  if (archive.IsWriting()) {
    const auto& local = world.localMonsterTypes;
    for (size_t i = 1; i < local.size() && number == 0; ++i)
      if (local[i] == type) number = static_cast<uint16_t>(i);
  }
  archive.SerializeShort(number);
  if (!archive.IsWriting()) {
    type = world.LocalMonsterType(number);
    if (type == nullptr)
      FATAL_ERROR_DETAIL("Game/SMonster", 92, "Monster type %u is not in the local table in \"%s\"",
                         unsigned(number), archive.GetRecordName().c_str());
  }
  // Later worlds store no hit points and start the monster at its type's maximum, so the type has
  // to be read before this step.
  if (version <= kLastStoredHitPointsVersion)
    archive.SerializeShort(hitPoints);
  else if (!archive.IsWriting())
    hitPoints = MaxHitPoints();
  archive.SerializeByte(id);
  archive.SerializeByte(flags);
  archive.SerializeByte(entryId);
  if (version >= kFirstSpareBytesVersion && version <= kLastSpareBytesVersion) {
    uint8_t spare = 0;
    archive.SerializeByte(spare);
    archive.SerializeByte(spare);
    // Clears bits 3 and 4, the facing: 0x1A becomes 0x02.
    flags &= static_cast<uint8_t>(~0x18);
  }
  uint8_t cellX = static_cast<uint8_t>(x);
  uint8_t cellY = static_cast<uint8_t>(y);
  archive.SerializeByte(cellX);
  archive.SerializeByte(cellY);
  if (version >= kFirstPileVersion) archive.SerializeByte(pileId);
  if (archive.IsWriting()) return;
  if (!bounds.Contains(cellX, cellY))
    FATAL_ERROR_DETAIL("Game/SMonster", 110, "Monster %u stands at (%u, %u) outside the map in \"%s\"",
                       unsigned(id), unsigned(cellX), unsigned(cellY), archive.GetRecordName().c_str());
  // A save keeps a monster below 0 only for a program of its entry; a world starts none there.
  if (version <= kLastStoredHitPointsVersion && hitPoints < 0)
    FATAL_ERROR_DETAIL("Game/SMonster", 96, "Monster %u has %d hit points in \"%s\"", unsigned(id),
                       int(hitPoints), archive.GetRecordName().c_str());
  x = cellX;
  y = cellY;
}

void SMonster::SaveState(SArchive& archive, SSaveManager& saveManager) {
  archive.SerializeByte(id);
  uint16_t number = type != nullptr ? saveManager.GetMonsterTypeIndex(type->name.name, type) : 0;
  archive.SerializeShort(number);
  uint8_t cellX = static_cast<uint8_t>(x);
  uint8_t cellY = static_cast<uint8_t>(y);
  uint8_t mask = 0;
  if (hitPoints != 0) mask |= kSavedHitPoints;
  if (flags != 0) mask |= kMonsterSavedFlags;
  if (entryId != 0) mask |= kSavedEntry;
  if (pileId != 0) mask |= kMonsterSavedPile;
  // One bit covers both coordinates: (0, 7) writes two bytes, while (0, 0) writes none and
  // LoadState takes zeros.
  if (cellX != 0 || cellY != 0) mask |= kSavedPosition;
  archive.SerializeByte(mask);
  if (mask & kSavedHitPoints) archive.SerializeShort(hitPoints);
  if (mask & kMonsterSavedFlags) archive.SerializeByte(flags);
  if (mask & kSavedEntry) archive.SerializeByte(entryId);
  if (mask & kMonsterSavedPile) archive.SerializeByte(pileId);
  if (mask & kSavedPosition) {
    archive.SerializeByte(cellX);
    archive.SerializeByte(cellY);
  }
}

int16_t SMonster::LoadState(SArchive& archive, const SMapBounds& bounds) {
  uint8_t mask = 0;
  archive.SerializeByte(mask);
  // A field whose bit is clear keeps what the object holds; in a newly built monster that is 0,
  // the value for which SaveState leaves the bit clear.
  if (mask & kSavedHitPoints) archive.SerializeShort(hitPoints);
  if (mask & kMonsterSavedFlags) archive.SerializeByte(flags);
  if (mask & kSavedEntry) archive.SerializeByte(entryId);
  if (mask & kMonsterSavedPile) archive.SerializeByte(pileId);
  uint8_t cellX = 0, cellY = 0;
  if (mask & kSavedPosition) {
    archive.SerializeByte(cellX);
    archive.SerializeByte(cellY);
  }
  if (!bounds.Contains(cellX, cellY))
    archive.Reject("monster " + std::to_string(id) + " stands at (" + std::to_string(cellX) + ", " +
                   std::to_string(cellY) + "), outside its map");
  x = cellX;
  y = cellY;
  // Taken before the maximum is applied so that the caller can tell the two apart: 50 saved for a
  // type with 40 leaves 40 here and answers 50.
  const int16_t saved = hitPoints;
  if (hitPoints > MaxHitPoints()) hitPoints = MaxHitPoints();
  // Anyone but a person keeps just the three low flags, so facing and display action are dropped:
  // 0xE6 becomes 0x06.
  if (type != nullptr && type->category != SMonsterType::kCategoryPerson) flags &= 0x07;
  return saved;
}

bool SMonster::SettleSavedHitPoints(int16_t saved, const SMapEntry* entry, std::string& change) {
  change.clear();
  if (saved < 0) {
    if (entryId == 0) return false;
    const char* program = entry != nullptr && entry->names != nullptr ? entry->names->scriptProgram : nullptr;
    // With the entry unknown nothing can be judged, so the negative value stands without a change
    // being reported.
    if (entry == nullptr || (program != nullptr && program[0] != 0)) return true;
    // The world's earlier version ran a program for the entry; without one the monster stands at 0.
    hitPoints = 0;
    change = "had " + std::to_string(saved) +
             " hit points, which only a program of its entry keeps, and its entry runs none: it has 0";
  } else if (hitPoints != saved) {
    change = "had " + std::to_string(saved) + " hit points, more than its type's " +
             std::to_string(hitPoints) + ": it has " + std::to_string(hitPoints);
  }
  return true;
}

void SMonster::SetHealth(int32_t value) {
  const int16_t wanted = static_cast<int16_t>(value);
  hitPoints = std::max<int16_t>(0, std::min(wanted, MaxHitPoints()));
}

void SMonster::AddHealth(int32_t delta) {
  // In 32 bits: a large heal never wraps round to a kill.
  const int32_t sum = int32_t(hitPoints) + delta;
  // std::clamp needs its upper bound to be no less than the lower, hence the inner max for a
  // maximum below 0.
  hitPoints = static_cast<int16_t>(std::clamp<int32_t>(sum, 0, std::max<int16_t>(0, MaxHitPoints())));
}

int SMonster::GetHealthPercent() const {
  const int32_t maximum = MaxHitPoints();
  // Also keeps the division below away from a maximum of 0.
  if (maximum <= 0 || hitPoints <= 0) return 0;
  // The division truncates, so 1 of 300 hit points gives 0 percent.
  return std::min(100, int(hitPoints) * 100 / maximum);
}

bool SMonster::IsAggressive() const {
  if (type == nullptr || type->category == SMonsterType::kCategoryPerson) return false;
  return IsAggressiveByFlags();
}

bool SMonster::IsAggressiveByFlags() const {
  if (flags & kFlagAggressive) return true;
  return (flags & kFlagAggressionFromType) && type != nullptr &&
         (type->flags & SMonsterType::kFlagAggressive);
}
