#include "Game/SDungeonMap.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "Core/PdbRecord.h"
#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SEntryIdentity.h"
#include "Game/SMapCell.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "Game/SMonsterEffectList.h"
#include "Game/SSaveManager.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"
#include "Objects/SMonsterType.h"

namespace {

// The least bytes one element of each saved list takes, for checking counts against the record.
constexpr uint32_t kDungeonMapMinimumSavedEntrySize = 2;
constexpr uint32_t kMinimumSavedMonsterSize = 4;
constexpr uint32_t kMinimumSavedPileSize = 2;
constexpr uint32_t kMinimumSavedListSize = 3;

}  // namespace

// --- Save game --------------------------------------------------------------------------------

void SDungeonMap::SaveState(SArchive& archive, SSaveManager& saveManager) {
  archive.SerializeTag(kStateTag);
  archive.SerializeUInt(lastVisit);
  archive.SerializeByte(nextMonsterId);
  archive.SerializeByte(nextPileId);
  uint16_t count = static_cast<uint16_t>(entries.size());
  archive.SerializeShort(count);
  for (const auto& entry : entries) {
    archive.SerializeByte(entry->id);
    entry->SaveState(archive);
  }
  uint8_t state = GetExploredState();
  archive.SerializeByte(state);
  if (state == 2) archive.SerializeBytes(explored.data(), static_cast<uint16_t>(explored.size()));
  if (lastVisit == 0) return;
  count = static_cast<uint16_t>(monsters.size());
  archive.SerializeShort(count);
  for (const auto& monster : monsters) monster->SaveState(archive, saveManager);
  count = static_cast<uint16_t>(itemPiles.size());
  archive.SerializeShort(count);
  for (const auto& pile : itemPiles) pile->SaveState(archive, saveManager);
  count = static_cast<uint16_t>(effectLists.size());
  archive.SerializeShort(count);
  for (const auto& list : effectLists) list->Save(archive);
}

std::vector<SEntryIdentity> SDungeonMap::EntryIdentities() const {
  std::vector<SEntryIdentity> identities;
  for (const auto& entry : entries)
    identities.push_back({entry->id, entry->GetName() != nullptr ? entry->GetName() : "", entry->x, entry->y,
                          entryKinds[entry->id]});
  return identities;
}

// A map state record read whole, before any of it reaches the map.
struct SDungeonMap::SavedState {
  uint32_t visit = 0;
  uint8_t monsterCounter = 1;
  uint8_t pileCounter = 1;
  std::vector<std::pair<uint8_t, std::unique_ptr<SMapEntry>>> entries;
  // At the map's present size.
  std::vector<uint8_t> bits;
  std::vector<std::unique_ptr<SMonster>> monsters;
  std::vector<std::unique_ptr<SItemList>> piles;
  std::vector<std::unique_ptr<SMonsterEffectList>> lists;
  // The size the state was written for, when the map had another then.
  SMapBounds written;
  bool resized = false;
  // What the world's later version no longer has or has since: entries (with the monsters and piles
  // only they held) and townsfolk saved without a goods pile.
  std::vector<uint8_t> droppedEntries;
  // Their names as the save kept them, empty when it kept none, and the piles their states held (0 none).
  std::vector<std::string> droppedEntryNames;
  std::vector<uint8_t> droppedEntryPiles;
  // What each pile that goes held, by its id: "item pile 2 (2 base_phealstrong and base_shortsword)".
  std::map<uint8_t, std::string> gonePiles;
  // Entries that hold a map object of another kind than when the save was made: their states were kept
  // for the old kind, and they start as the world sets them.
  struct KindChange {
    uint8_t id;
    uint8_t then;
    uint8_t now;
    uint8_t pile;  // the pile the saved state held, 0 none
  };
  std::vector<KindChange> kindChanges;
  // Entries that stand on another cell than when the save was made: their ids now and the saved cells.
  struct Moved {
    uint8_t id;
    uint8_t x;
    uint8_t y;
  };
  std::vector<Moved> movedEntries;
  // Monsters whose type the world changed under them since the save: the world's monster takes the
  // saved one's place as the world sets it.
  struct TypeChange {
    uint8_t savedId;
    uint8_t worldId;  // the world's monster
    uint8_t id;       // the id it takes: its own, unless a kept saved monster has that
    std::string savedType;
    uint8_t pile;  // the saved monster's own pile, 0 none
    // The saved type's index in the save's dictionary when no loaded world defines it (a later world
    // renamed it), else 0.
    uint16_t unknownType = 0;
  };
  std::vector<TypeChange> typeChanges;
  std::vector<uint8_t> droppedMonsters;
  std::vector<uint8_t> droppedPiles;
  std::vector<uint8_t> newEntries;
  std::vector<uint8_t> withoutGoods;
  // The dictionary indexes of the monster types and, by pile, of the item types no loaded world defines:
  // what they named went.
  std::vector<uint16_t> unknownMonsters;
  std::vector<std::pair<uint8_t, std::vector<uint16_t>>> unknownItems;
  // Hit points brought within what the loaded world gives, one line each.
  std::vector<std::string> changedHitPoints;
  // Monsters and piles the world placed when the game was saved and places no longer, one line each.
  std::vector<std::string> unplaced;
  // The ids of the world's monsters and piles that it places now and did not when the game was saved.
  std::vector<uint8_t> newMonsters;
  std::vector<uint8_t> newPiles;
  // For each saved entry id, the id of the entry its state went to (0 for none).
  uint8_t renumbered[256] = {};
  bool badExploredState = false;
};

namespace {

// "entry 4" or "entries 4, 7 and 9".
std::string IdsText(const char* one, const char* many, const std::vector<uint8_t>& ids) {
  std::string text = ids.size() == 1 ? one : many;
  for (size_t i = 0; i < ids.size(); ++i)
    text += (i == 0 ? " " : i + 1 == ids.size() ? " and " : ", ") + std::to_string(ids[i]);
  return text;
}

bool HoldsId(const std::vector<uint8_t>& ids, uint8_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// "entry 4", "entry 4 "door"" or "entries 4 "door", 7 and 9 "lever"": each id with its name, when it has one.
std::string EntriesText(const std::vector<uint8_t>& ids, const std::vector<std::string>& names) {
  std::string text = ids.size() == 1 ? "entry" : "entries";
  for (size_t i = 0; i < ids.size(); ++i) {
    text += (i == 0 ? " " : i + 1 == ids.size() ? " and " : ", ") + std::to_string(ids[i]);
    if (i < names.size() && !names[i].empty()) text += " \"" + names[i] + "\"";
  }
  return text;
}

// "item pile 2 (2 base_phealstrong and base_shortsword)", "item pile 3 (empty)".
std::string PileText(const SItemList& pile) {
  std::vector<std::pair<std::string, int>> types;
  for (int i = 0; i < pile.Count(); ++i) {
    const SItemType* type = pile.entries[i]->type;
    const std::string typeName = type != nullptr && type->name.name != nullptr ? type->name.name : "";
    auto found = std::find_if(types.begin(), types.end(), [&](const auto& t) { return t.first == typeName; });
    if (found == types.end())
      types.emplace_back(typeName, 1);
    else
      ++found->second;
  }
  std::vector<std::string> parts;
  for (const auto& [typeName, count] : types)
    parts.push_back((count > 1 ? std::to_string(count) + " " : "") + typeName);
  return "item pile " + std::to_string(pile.id) + " (" +
         (parts.empty() ? "empty" : SSaveManager::JoinedText(parts)) + ")";
}

std::string KindText(uint8_t kind) {
  return kind == SDungeonMap::kNoMapObject ? "no map object" : "a map object of kind " + std::to_string(kind);
}

std::string PlaceText(uint8_t x, uint8_t y) {
  if (x == SMapBounds::kNone) return "on no cell";
  return "at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

}  // namespace

SWorldPlacement SDungeonMap::WorldPlacement() const {
  SWorldPlacement placement;
  for (const WorldMonster& monster : worldMonsters) placement.monsters.push_back(monster.id);
  placement.piles = worldPiles;
  std::sort(placement.monsters.begin(), placement.monsters.end());
  std::sort(placement.piles.begin(), placement.piles.end());
  placement.ownKnown = true;
  // A map never visited saves no monsters or piles: the world places them afresh.
  if (lastVisit == 0) return placement;
  // A restock places again what the world's records hold, which may be more than the map opened with.
  for (const auto& monster : monsters)
    if (monster->worldPlaced && HoldsId(placement.monsters, monster->id))
      placement.ownMonsters.push_back(monster->id);
  for (const auto& pile : itemPiles)
    if (pile->worldPlaced && HoldsId(placement.piles, pile->id)) placement.ownPiles.push_back(pile->id);
  std::sort(placement.ownMonsters.begin(), placement.ownMonsters.end());
  std::sort(placement.ownPiles.begin(), placement.ownPiles.end());
  return placement;
}

std::vector<uint8_t> SDungeonMap::MatchIdentities(const std::vector<SEntryIdentity>& identities) const {
  std::vector<uint8_t> target(identities.size(), 0);
  bool taken[256] = {};
  // First the entries that kept their id: a name is the same entry's only when it is the same, and an
  // entry without one is known by its cell too.
  for (size_t i = 0; i < identities.size(); ++i) {
    const SEntryIdentity& saved = identities[i];
    const SMapEntry* entry = FindEntryById(saved.id);
    if (entry == nullptr || taken[entry->id] || !SameName(saved.name, entry->GetName())) continue;
    if (saved.name.empty() && (entry->x != saved.x || entry->y != saved.y)) continue;
    target[i] = entry->id;
    taken[entry->id] = true;
  }
  // Then a named entry the world numbers otherwise now: the one entry of its name, when there is one.
  for (size_t i = 0; i < identities.size(); ++i) {
    if (target[i] != 0 || identities[i].name.empty()) continue;
    const SMapEntry* only = nullptr;
    int named = 0;
    for (const auto& entry : entries) {
      if (entry->id == 0 || !SameName(identities[i].name, entry->GetName())) continue;
      only = entry.get();
      ++named;
    }
    if (named != 1 || taken[only->id]) continue;
    target[i] = only->id;
    taken[only->id] = true;
  }
  return target;
}

bool SDungeonMap::ReadState(SArchive& archive, int saveVersion, SSaveManager& saveManager, SavedState& saved,
                            bool fits, const std::vector<SEntryIdentity>* identities,
                            const SWorldPlacement* placement) const {
  // The record does not say the size of the map it was written for: a map that is a surface tile now
  // may have been a dungeon level when the save was made, or the other way round. The state is read
  // at the present size first, then at the other one; a record neither takes is damaged.
  const SMapBounds present = Bounds();
  const int otherSize = width == kSurfaceSize ? kDungeonSize : kSurfaceSize;
  const SMapBounds sizes[] = {present, SMapBounds{otherSize, otherSize}};
  PdbRecord copy;
  copy.size = archive.GetSize();
  copy.data = std::make_unique<uint8_t[]>(copy.size ? copy.size : 1);
  if (copy.size != 0) std::memcpy(copy.data.get(), archive.GetBuffer(), copy.size);
  copy.name = archive.GetRecordName();
  const uint32_t start = archive.GetOffset();
  std::string failure;
  bool badExploredState = false;
  for (const SMapBounds& size : sizes) {
    SArchive trial(archive.GetOwner());
    trial.SetChecking(true);
    trial.AttachRecord(copy);
    trial.Seek(start);
    SavedState attempt;
    if (ReadStateAt(trial, saveVersion, saveManager, attempt, fits, size, identities, placement)) {
      saved = std::move(attempt);
      archive.Seek(copy.size);
      return true;
    }
    if (failure.empty()) {
      failure = trial.GetFailure();
      badExploredState = attempt.badExploredState;
    }
  }
  if (badExploredState && !archive.IsChecking()) FATAL_ERROR("Game/SDungeonMap", 1429);
  archive.Reject(failure);
  return false;
}

// What reading one map state record takes besides the record, and what each part read tells the parts
// after it.
struct SDungeonMap::StateReading {
  SArchive& archive;
  int saveVersion;
  SSaveManager& saveManager;
  bool fits;
  // The map's size when the state was written, and now.
  SMapBounds size;
  SMapBounds present;
  const std::vector<SEntryIdentity>* identities;
  const SWorldPlacement* placement;
  const std::string& mapName;
  // What the world places is known of a map its world's records made.
  bool placesKnown = false;
  // The entry ids the record holds states of.
  bool entrySaved[256] = {};
  // The entries a saved state reached, and those that keep the world's values though one did: their
  // kind changed.
  bool reached[256] = {};
  bool worldKept[256] = {};
  // The monsters the record holds, and those the map keeps.
  bool monsterSeen[256] = {};
  bool monsterKept[256] = {};
  bool pileSeen[256] = {};
  // The world's monsters now that a saved one is, by their ids.
  bool worldMatched[256] = {};

  // Says what does not fit, naming the map; false.
  bool Refuse(const std::string& what) const {
    archive.Reject("the state of map \"" + mapName + "\" " + what);
    return false;
  }
};

bool SDungeonMap::ReadStateAt(SArchive& archive, int saveVersion, SSaveManager& saveManager,
                              SavedState& saved, bool fits, const SMapBounds& size,
                              const std::vector<SEntryIdentity>* identities,
                              const SWorldPlacement* placement) const {
  StateReading r{archive, saveVersion, saveManager, fits, size, Bounds(), identities, placement, name};
  r.placesKnown = fits && database != nullptr;
  saved.written = size;
  saved.resized = size.width != r.present.width || size.height != r.present.height;
  if (!ReadStateHeader(r, saved) || !ReadStateEntries(r, saved) || !ReadStateExplored(r, saved)) return false;
  if (saved.visit != 0) {
    if (!ReadStateMonsters(r, saved) || !ReadStatePiles(r, saved) || !ReadStateEffects(r, saved))
      return false;
    SettleState(r, saved);
  }
  if (archive.HasFailed()) return false;
  // The writer names as held as placed only what the state holds.
  if (placement != nullptr) {
    for (const uint8_t id : placement->ownMonsters)
      if (!r.monsterSeen[id])
        return r.Refuse("lacks monster " + std::to_string(id) + ", which record " +
                        std::to_string(SSaveManager::kEntryIdentitiesRecord) +
                        " holds as the world placed it");
    for (const uint8_t id : placement->ownPiles)
      if (!r.pileSeen[id])
        return r.Refuse("lacks item pile " + std::to_string(id) + ", which record " +
                        std::to_string(SSaveManager::kEntryIdentitiesRecord) +
                        " holds as the world placed it");
  }
  // More than the container's padding is a state written for a map of another size.
  if (const uint32_t left = archive.BytesPastEnd())
    return r.Refuse("holds " + std::to_string(left) + " bytes more than the map takes");
  return !archive.HasFailed();
}

bool SDungeonMap::ReadStateHeader(StateReading& r, SavedState& saved) const {
  SArchive& archive = r.archive;
  archive.SerializeTag(kStateTag);
  archive.SerializeUInt(saved.visit);
  // The clock only goes forward: a visit it has not reached would keep the map from ever restocking.
  if (!archive.HasFailed() && saved.visit > r.saveManager.saveClock)
    return r.Refuse("was visited at minute " + std::to_string(saved.visit) + ", after the save's clock at " +
                    std::to_string(r.saveManager.saveClock));
  saved.monsterCounter = nextMonsterId;
  saved.pileCounter = nextPileId;
  if (r.saveVersion >= kFirstStateCountersVersion) {
    archive.SerializeByte(saved.monsterCounter);
    archive.SerializeByte(saved.pileCounter);
  }
  return true;
}

bool SDungeonMap::ReadStateEntries(StateReading& r, SavedState& saved) const {
  SArchive& archive = r.archive;
  const std::vector<SEntryIdentity>* identities = r.identities;
  uint16_t count = 0;
  archive.SerializeShort(count);
  if (!archive.CheckCount(count, kDungeonMapMinimumSavedEntrySize)) return false;
  // The writer keeps the identities of the entries it saves, in their order.
  if (identities != nullptr && identities->size() != count)
    return r.Refuse("holds " + std::to_string(count) + " entries, where record " +
                    std::to_string(SSaveManager::kEntryIdentitiesRecord) + " names " +
                    std::to_string(identities->size()));
  // The game saves every entry of its map, once each. The ids are read first: which entry of the map
  // takes a state depends on them all.
  std::vector<uint8_t> ids;
  std::vector<uint32_t> forms;  // where each save form starts after its id
  for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) {
    uint8_t id = 0;
    archive.SerializeByte(id);
    if (r.entrySaved[id]) return r.Refuse("names entry " + std::to_string(id) + " twice");
    r.entrySaved[id] = true;
    if (identities != nullptr && (*identities)[i].id != id)
      return r.Refuse("names entry " + std::to_string(id) + " where record " +
                      std::to_string(SSaveManager::kEntryIdentitiesRecord) + " names entry " +
                      std::to_string((*identities)[i].id));
    forms.push_back(archive.GetOffset());
    ids.push_back(id);
    SMapEntry skipped;
    skipped.LoadState(archive);
  }
  if (archive.HasFailed()) return false;
  const uint32_t afterEntries = archive.GetOffset();
  // The entry of the map each saved state goes to, 0 for none: by identity when the save kept them, else
  // by id. An entry the map lacks was taken out of the world since: its state goes; an entry no state
  // goes to is new and keeps the world's values.
  std::vector<uint8_t> target(ids.size(), 0);
  if (identities != nullptr && r.fits) {
    target = MatchIdentities(*identities);
  } else {
    for (size_t i = 0; i < ids.size(); ++i)
      target[i] = FindEntryById(ids[i]) != nullptr || !r.fits ? ids[i] : 0;
  }
  for (size_t i = 0; i < ids.size(); ++i) {
    saved.renumbered[ids[i]] = target[i];
    r.reached[target[i]] = target[i] != 0;
    const SMapEntry* current = FindEntryById(target[i]);
    const SEntryIdentity* identity = identities != nullptr && r.fits ? &(*identities)[i] : nullptr;
    if (current != nullptr && identity != nullptr && (identity->x != current->x || identity->y != current->y))
      saved.movedEntries.push_back({current->id, identity->x, identity->y});
    // Fields the save leaves out keep the entry's values.
    auto entry = std::make_unique<SMapEntry>();
    if (current != nullptr) {
      entry->state = current->state;
      entry->pileId = current->pileId;
      entry->flags = current->flags;
      entry->scriptByte = current->scriptByte;
    }
    archive.Seek(forms[i]);
    entry->LoadState(archive);
    if (target[i] == 0) {
      saved.droppedEntries.push_back(ids[i]);
      saved.droppedEntryNames.push_back(identities != nullptr ? (*identities)[i].name : std::string());
      saved.droppedEntryPiles.push_back(entry->pileId);
      // Its pile, if it kept one, may go with it (below).
      if (entry->pileId != 0) saved.droppedPiles.push_back(entry->pileId);
      continue;
    }
    // The flags and state of one kind of map object mean something else to another: a plaque's "open"
    // would be a door's. An entry whose object the world took away keeps its state: nothing reads it.
    const uint8_t kindNow = entryKinds[target[i]];
    if (identity != nullptr && identity->kind != SEntryIdentity::kUnknownKind &&
        kindNow != SEntryIdentity::kUnknownKind && kindNow != kNoMapObject && identity->kind != kindNow) {
      const uint8_t pile = entry->pileId != current->pileId ? entry->pileId : 0;
      saved.kindChanges.push_back({target[i], identity->kind, kindNow, pile});
      r.worldKept[target[i]] = true;
      if (pile != 0) saved.droppedPiles.push_back(pile);
      continue;
    }
    saved.entries.emplace_back(target[i], std::move(entry));
  }
  archive.Seek(afterEntries);
  if (archive.HasFailed()) return false;
  if (r.fits)
    for (const auto& entry : entries)
      if (entry->id != 0 && !r.reached[entry->id]) saved.newEntries.push_back(entry->id);
  return true;
}

bool SDungeonMap::ReadStateExplored(StateReading& r, SavedState& saved) const {
  SArchive& archive = r.archive;
  const SMapBounds& size = r.size;
  uint8_t state = 0;
  archive.SerializeByte(state);
  const int rowBytes = (size.width + 7) / 8;
  std::vector<uint8_t> written(size_t(rowBytes * size.height), 0);
  if (state == 1) {
    std::fill(written.begin(), written.end(), 0xFF);
  } else if (state == 2) {
    archive.SerializeBytes(written.data(), static_cast<uint16_t>(written.size()));
  } else if (state != 0) {
    saved.badExploredState = true;
    return r.Refuse("has the explored state " + std::to_string(state));
  }
  if (archive.HasFailed()) return false;
  // The game saves what it explored as it stands: nothing before the first visit (a visit at minute 0
  // counts as none), "partly" only for a part, and never a cell beyond the map's edge.
  if (state != 0 && saved.visit == 0) return r.Refuse("has explored cells but was never visited");
  if (state == 2) {
    bool any = false, all = true;
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < rowBytes * 8; ++x) {
        const bool bit = (written[size_t(y * rowBytes + x / 8)] >> (x % 8)) & 1;
        if (x >= size.width && bit) return r.Refuse("has cells explored beyond its edge");
        if (x < size.width) {
          any = any || bit;
          all = all && bit;
        }
      }
    }
    if (!any || all)
      return r.Refuse(std::string("is partly explored with ") + (any ? "every cell" : "no cell"));
  }
  if (!saved.resized) {
    saved.bits = std::move(written);
  } else if (state == 1) {
    saved.bits.assign(explored.size(), 0xFF);
  } else {
    // What lies inside the map as it is now.
    saved.bits.assign(explored.size(), 0);
    const int presentRow = RowBytes();
    for (int y = 0; y < std::min(size.height, height); ++y)
      for (int x = 0; x < std::min(size.width, width); ++x)
        if ((written[size_t(y * rowBytes + x / 8)] >> (x % 8)) & 1)
          saved.bits[size_t(y * presentRow + x / 8)] |= static_cast<uint8_t>(1 << (x % 8));
  }
  return true;
}

bool SDungeonMap::ReadStateMonsters(StateReading& r, SavedState& saved) const {
  SArchive& archive = r.archive;
  const std::vector<SEntryIdentity>* identities = r.identities;
  uint16_t count = 0;
  archive.SerializeShort(count);
  if (!archive.CheckCount(count, kMinimumSavedMonsterSize)) return false;
  for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) {
    auto monster = std::make_unique<SMonster>();
    archive.SerializeByte(monster->id);
    uint16_t number = 0;
    archive.SerializeShort(number);
    monster->type = static_cast<const SMonsterType*>(
        SSaveManager::ResolveSavedIndex(r.saveManager.monsterTypes, number, archive));
    const int16_t hitPoints = monster->LoadState(archive, r.size);
    if (archive.HasFailed()) return false;
    if (monster->id == 0 || r.monsterSeen[monster->id])
      return r.Refuse("holds monster " + std::to_string(monster->id) + (monster->id == 0 ? "" : " twice"));
    r.monsterSeen[monster->id] = true;
    bool drop = false;
    if (monster->entryId != 0) {
      // The writer saves the state of every entry, the monsters' own among them: a monster goes with
      // its entry's state, to the entry that took it, or away with it when none did.
      const bool held = r.entrySaved[monster->entryId];
      if (!held && (identities != nullptr || (r.fits && FindEntryById(monster->entryId) == nullptr)))
        return r.Refuse("has monster " + std::to_string(monster->id) + " of entry " +
                        std::to_string(monster->entryId) + ", which " +
                        (identities != nullptr ? "its state lacks" : "the map lacks"));
      if (held && r.fits && saved.renumbered[monster->entryId] == 0) {
        saved.droppedMonsters.push_back(monster->id);
        drop = true;
      } else if (held && r.fits) {
        monster->entryId = saved.renumbered[monster->entryId];
      }
    }
    // Beyond the edge of a map that is smaller now.
    if (!drop && !r.present.Contains(monster->x, monster->y)) drop = true;
    const bool placedThen = WasPlacedThen(r, saved, *monster);
    // The world's monster in its place now: the one its entry holds, else the one of its id.
    const WorldMonster* now = WorldMonsterFor(*monster);
    if (placedThen && now != nullptr) r.worldMatched[now->id] = true;
    if (monster->type == nullptr) {
      // A type no loaded world defines: a later world may have renamed it. The world's monster in the
      // place of one it placed then starts as the world sets it; any other goes.
      if (!drop && placedThen && now != nullptr && now->type != nullptr) {
        const uint8_t pile = monster->pileId != now->pileId ? monster->pileId : 0;
        const char* savedName = SSaveManager::SavedName(r.saveManager.monsterTypes, number);
        saved.typeChanges.push_back({monster->id, now->id, now->id, savedName, pile, number});
        if (pile != 0) saved.droppedPiles.push_back(pile);
        continue;
      }
      saved.unknownMonsters.push_back(number);
      continue;
    }
    // A monster of another kind may keep a pile too: the world gives every monster one.
    if (drop && monster->pileId != 0) saved.droppedPiles.push_back(monster->pileId);
    if (drop) continue;
    std::string change;
    const SMapEntry* own = r.fits && monster->entryId != 0 ? FindEntryById(monster->entryId) : nullptr;
    if (!monster->SettleSavedHitPoints(hitPoints, own, change))
      return r.Refuse("holds monster " + std::to_string(monster->id) + ", which has no entry, at " +
                      std::to_string(hitPoints) + " hit points");
    const std::string savedType = monster->type->name.name != nullptr ? monster->type->name.name : "";
    if (placedThen && now != nullptr && now->type != monster->type && now->type != nullptr) {
      // The saved state was kept for another type: the monster starts as the world sets it, and what
      // only the saved one held goes with it.
      const uint8_t pile = monster->pileId != now->pileId ? monster->pileId : 0;
      saved.typeChanges.push_back({monster->id, now->id, now->id, savedType, pile});
      if (pile != 0) saved.droppedPiles.push_back(pile);
      continue;
    }
    if (!change.empty())
      saved.changedHitPoints.push_back("monster " + std::to_string(monster->id) + " of the map \"" + name +
                                       "\", a " + savedType + ", " + change);
    // A later world may have taken it out of the map: it is kept, and named as the map's text names it.
    if (placedThen && now == nullptr) {
      std::string heldBy;
      if (const SMapEntry* entry = monster->entryId != 0 ? FindEntryById(monster->entryId) : nullptr)
        heldBy =
            " held by " + EntriesText({entry->id}, {entry->GetName() != nullptr ? entry->GetName() : ""});
      saved.unplaced.push_back("monster " + std::to_string(monster->id) + " of the map \"" + name + "\", a " +
                               savedType + heldBy + ", is none the world places now: it was kept as saved");
    }
    // It stays the world's while the world places it under its id.
    monster->worldPlaced = placedThen && now != nullptr && now->id == monster->id;
    r.monsterKept[monster->id] = true;
    saved.monsters.push_back(std::move(monster));
  }
  return true;
}

bool SDungeonMap::WasPlacedThen(const StateReading& r, const SavedState& saved,
                                const SMonster& monster) const {
  if (!r.placesKnown) return false;
  // The save names those it holds as the world placed them. Before it did, the world's placing was
  // taken for them, and before that a monster held by an entry (play ties none to one). Play numbers
  // every monster it makes from the counter and moves the counter past it, so one at or past the saved
  // counter is none play made either.
  const SWorldPlacement* placement = r.placement;
  if (placement != nullptr && placement->ownKnown) return HoldsId(placement->ownMonsters, monster.id);
  const bool counted = r.saveVersion >= kFirstStateCountersVersion && saved.monsterCounter != 255 &&
                       monster.id >= saved.monsterCounter;
  return counted || (placement != nullptr ? HoldsId(placement->monsters, monster.id) : monster.entryId != 0);
}

const SDungeonMap::WorldMonster* SDungeonMap::WorldMonsterFor(const SMonster& monster) const {
  const WorldMonster* now = nullptr;
  for (const WorldMonster& placed : worldMonsters)
    if (monster.entryId != 0 && placed.entryId == monster.entryId) now = &placed;
  for (const WorldMonster& placed : worldMonsters)
    if (now == nullptr && placed.id == monster.id) now = &placed;
  return now;
}

bool SDungeonMap::ReadStatePiles(StateReading& r, SavedState& saved) const {
  SArchive& archive = r.archive;
  uint16_t count = 0;
  archive.SerializeShort(count);
  if (!archive.CheckCount(count, kMinimumSavedPileSize)) return false;
  for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) {
    auto pile = std::make_unique<SItemList>();
    std::vector<uint16_t> unknown;
    pile->LoadState(archive, r.saveManager, r.size, &unknown);
    if (archive.HasFailed()) return false;
    if (!unknown.empty()) saved.unknownItems.emplace_back(pile->id, std::move(unknown));
    if (pile->id == 0 || r.pileSeen[pile->id])
      return r.Refuse("holds item pile " + std::to_string(pile->id) + (pile->id == 0 ? "" : " twice"));
    r.pileSeen[pile->id] = true;
    if (!r.present.ContainsOrNone(pile->x, pile->y)) continue;
    saved.piles.push_back(std::move(pile));
  }
  return true;
}

bool SDungeonMap::ReadStateEffects(StateReading& r, SavedState& saved) const {
  if (r.saveVersion < kFirstStateEffectsVersion) return true;
  SArchive& archive = r.archive;
  uint16_t count = 0;
  archive.SerializeShort(count);
  if (!archive.CheckCount(count, kMinimumSavedListSize)) return false;
  bool listSeen[256] = {};
  for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) {
    auto list = std::make_unique<SMonsterEffectList>();
    list->Load(archive, r.saveVersion);
    if (archive.HasFailed()) return false;
    // One list for each monster the state holds.
    if (!r.monsterSeen[list->monsterId] || listSeen[list->monsterId])
      return r.Refuse("holds effects of monster " + std::to_string(list->monsterId) +
                      (r.monsterSeen[list->monsterId] ? " twice" : ", which it lacks"));
    listSeen[list->monsterId] = true;
    // A dropped monster's effects go with it.
    if (r.monsterKept[list->monsterId]) saved.lists.push_back(std::move(list));
  }
  return true;
}

void SDungeonMap::SettleState(const StateReading& r, SavedState& saved) const {
  const SWorldPlacement* placement = r.placement;
  // A pile that only a dropped entry or monster held, and that lies on no cell, goes with it.
  std::erase_if(saved.droppedPiles, [&](uint8_t id) {
    for (const auto& monster : saved.monsters)
      if (monster->pileId == id) return true;
    for (const auto& [entryId, entry] : saved.entries)
      if (entry->pileId == id) return true;
    for (const auto& entry : entries)
      if (entry->pileId == id && (!r.reached[entry->id] || r.worldKept[entry->id])) return true;
    for (const auto& pile : saved.piles)
      if (pile->id == id) return pile->x != SMapBounds::kNone;
    return true;
  });
  for (const auto& pile : saved.piles)
    if (HoldsId(saved.droppedPiles, pile->id)) saved.gonePiles[pile->id] = PileText(*pile);
  std::erase_if(saved.piles, [&](const auto& pile) { return HoldsId(saved.droppedPiles, pile->id); });
  // A pile the world placed when the game was saved and places no longer is kept, and named; one the save
  // does not name as held as placed is told as its monsters are.
  for (const auto& pile : saved.piles) {
    bool placedThen = false;
    if (placement != nullptr && placement->ownKnown) {
      placedThen = r.placesKnown && HoldsId(placement->ownPiles, pile->id);
    } else {
      const bool counted = r.saveVersion >= kFirstStateCountersVersion && saved.pileCounter != 255 &&
                           pile->id >= saved.pileCounter;
      placedThen =
          r.placesKnown && (counted || (placement != nullptr && HoldsId(placement->piles, pile->id)));
    }
    pile->worldPlaced = placedThen && HoldsId(worldPiles, pile->id);
    if (placedThen && !HoldsId(worldPiles, pile->id))
      saved.unplaced.push_back(PileText(*pile) + " of the map \"" + name + "\", " +
                               PlaceText(pile->x, pile->y) +
                               ", is none the world places now: it was kept as saved");
  }
  // Two saved monsters cannot both take one id: the world's monster takes the saved one's then.
  for (SavedState::TypeChange& change : saved.typeChanges)
    if (std::any_of(saved.monsters.begin(), saved.monsters.end(),
                    [&](const auto& kept) { return kept->id == change.worldId; }))
      change.id = change.savedId;
  // A townsperson's goods pile is made with it and goes with it; the tile loader needs it. One whose
  // type was of another kind when the save was made has none yet.
  for (const auto& monster : saved.monsters) {
    if (monster->type->category != SMonsterType::kCategoryPerson) continue;
    const bool named = monster->pileId != 0;
    // One still held by its entry needs its goods as much: a script may release it.
    if (!named && !r.fits) continue;
    const bool found = std::any_of(saved.piles.begin(), saved.piles.end(),
                                   [&](const auto& pile) { return pile->id == monster->pileId && named; });
    if (!found) saved.withoutGoods.push_back(monster->id);
  }
  FindNewSince(r, saved);
}

void SDungeonMap::FindNewSince(const StateReading& r, SavedState& saved) const {
  // What the world placed when the game was saved is known from the save, and what it places now of a
  // map its records made.
  const SWorldPlacement* placement = r.placement;
  if (placement == nullptr || !r.placesKnown) return;
  // An entry as it loads: its saved state, else the world's.
  const auto entryNow = [&](uint8_t id) -> const SMapEntry* {
    for (const auto& [target, entry] : saved.entries)
      if (target == id) return entry.get();
    return FindEntryById(id);
  };
  for (const WorldMonster& placed : worldMonsters) {
    if (HoldsId(placement->monsters, placed.id) || r.worldMatched[placed.id]) continue;
    // One its entry holds arrives with the entry: not once the entry is dead, nor while it holds another.
    if (placed.entryId != 0) {
      const SMapEntry* entry = entryNow(placed.entryId);
      if (entry == nullptr || (entry->flags & SMapEntry::kFlagDead) != 0) continue;
      if (std::any_of(saved.monsters.begin(), saved.monsters.end(),
                      [&](const auto& kept) { return kept->entryId == placed.entryId; }))
        continue;
    }
    saved.newMonsters.push_back(placed.id);
  }
  for (const uint8_t id : worldPiles) {
    if (HoldsId(placement->piles, id)) continue;
    if (std::any_of(saved.piles.begin(), saved.piles.end(),
                    [&](const auto& kept) { return kept->id == id && kept->worldPlaced; }))
      continue;
    // A pile a monster or an entry holds comes with its holder as it loads: the goods of a monster new
    // since, a chest the entry holds as it loads.
    bool held = false, comes = false;
    for (const WorldMonster& placed : worldMonsters) {
      if (placed.pileId != id) continue;
      held = true;
      comes = comes || HoldsId(saved.newMonsters, placed.id);
    }
    for (const auto& entry : entries) {
      if (entry->pileId != id) continue;
      held = true;
      const SMapEntry* loaded = entryNow(entry->id);
      comes = comes || (loaded != nullptr && loaded->pileId == id);
    }
    if (!held || comes) saved.newPiles.push_back(id);
  }
}

bool SDungeonMap::CheckState(SArchive& archive, int saveVersion, SSaveManager& saveManager, bool fits,
                             const std::vector<SEntryIdentity>* identities,
                             const SWorldPlacement* placement) const {
  SavedState saved;
  return ReadState(archive, saveVersion, saveManager, saved, fits, identities, placement);
}

// The record is read whole first: a record the map cannot take changes nothing.
void SDungeonMap::LoadState(SArchive& archive, int saveVersion, SSaveManager& saveManager,
                            const std::vector<SEntryIdentity>* identities, const SWorldPlacement* placement) {
  SavedState saved;
  if (!ReadState(archive, saveVersion, saveManager, saved, true, identities, placement)) return;
  stateSource = archive.GetRecordName();
  lastVisit = saved.visit;
  nextMonsterId = saved.monsterCounter;
  nextPileId = saved.pileCounter;
  for (auto& [id, entry] : saved.entries) {
    if (SMapEntry* target = FindEntryById(id)) {
      target->state = entry->state;
      target->pileId = entry->pileId;
      target->flags = entry->flags;
      target->scriptByte = entry->scriptByte;
    }
  }
  explored = std::move(saved.bits);
  const std::string where = " of the map \"" + name + "\"";
  if (!saved.droppedEntries.empty()) {
    std::string what = "the state of " + EntriesText(saved.droppedEntries, saved.droppedEntryNames) + where;
    const char* their = saved.droppedEntries.size() == 1 ? "its " : "their ";
    if (!saved.droppedMonsters.empty())
      what += " with " + IdsText("its monster", "their monsters", saved.droppedMonsters);
    // What a chest of the entry held goes with it.
    std::vector<std::string> piles;
    for (uint8_t pile : saved.droppedEntryPiles)
      if (const auto found = saved.gonePiles.find(pile); found != saved.gonePiles.end())
        piles.push_back(found->second);
    if (!piles.empty())
      what += std::string(saved.droppedMonsters.empty() ? " with " : " and ") + their +
              SSaveManager::JoinedText(piles);
    saveManager.NoteDropped(what);
  }
  if (!saved.newEntries.empty()) {
    const bool one = saved.newEntries.size() == 1;
    std::vector<std::string> names;
    for (uint8_t id : saved.newEntries) {
      const char* entryName = FindEntryById(id)->GetName();
      names.push_back(entryName != nullptr ? entryName : "");
    }
    saveManager.NoteChanged(EntriesText(saved.newEntries, names) + where +
                            (one ? " is new since: it starts as the world sets it"
                                 : " are new since: they start as the world sets them"));
  }
  for (const SavedState::KindChange& change : saved.kindChanges) {
    const SMapEntry* entry = FindEntryById(change.id);
    std::string what = EntriesText({change.id}, {entry->GetName() != nullptr ? entry->GetName() : ""}) +
                       where + " holds " + KindText(change.now) + " now, where the save kept the state of " +
                       KindText(change.then) + ": it starts as the world sets it";
    if (const auto found = saved.gonePiles.find(change.pile);
        change.pile != 0 && found != saved.gonePiles.end())
      what += ", and its saved " + found->second + " was dropped";
    saveManager.NoteChanged(what);
  }
  for (const SavedState::Moved& moved : saved.movedEntries) {
    const SMapEntry* entry = FindEntryById(moved.id);
    saveManager.NoteChanged(EntriesText({moved.id}, {entry->GetName() != nullptr ? entry->GetName() : ""}) +
                            where + " was saved " + PlaceText(moved.x, moved.y) + " and stands " +
                            PlaceText(entry->x, entry->y) + " now");
  }
  if (saved.resized)
    saveManager.NoteChanged(
        "the map \"" + name + "\" is " + std::to_string(width) + " x " + std::to_string(height) +
        " cells now, no longer " + std::to_string(saved.written.width) + " x " +
        std::to_string(saved.written.height) + ": what the save held beyond them was dropped");
  if (saved.visit == 0) return;
  for (const uint16_t number : saved.unknownMonsters)
    saveManager.CountDropped(saveManager.monsterTypes, number, "on the map \"" + name + "\"");
  for (const auto& [pile, numbers] : saved.unknownItems)
    for (const uint16_t number : numbers)
      saveManager.CountDropped(saveManager.itemTypes, number,
                               "in item pile " + std::to_string(pile) + " of the map \"" + name + "\"");
  for (const std::string& change : saved.changedHitPoints) saveManager.NoteChanged(change);
  for (const std::string& change : saved.unplaced) saveManager.NoteChanged(change);
  // The monsters whose type changed start as the world sets them, with the goods the world gives them
  // unless the save holds a pile of that id.
  std::vector<std::unique_ptr<SMonster>> started;
  std::vector<std::unique_ptr<SItemList>> startedPiles;
  for (const SavedState::TypeChange& change : saved.typeChanges) {
    std::string what =
        "monster " + std::to_string(change.savedId) + where + ", a " + change.savedType + " when saved, ";
    // The map holds the world's monsters as it opened until the state is in.
    SMonster* fresh = FindMonsterById(change.worldId);
    if (fresh == nullptr || fresh->type == nullptr) {
      saveManager.NoteChanged(what + "is of another type now: it was dropped");
      continue;
    }
    std::unique_ptr<SMonster> monster = DetachMonster(fresh);
    monster->id = change.id;
    monster->worldPlaced = change.id == change.worldId;
    what += (change.id != change.savedId ? "is monster " + std::to_string(change.id) + ", " : "is ") + "a " +
            (monster->type->name.name != nullptr ? monster->type->name.name : "") +
            " now: it starts as the world sets it";
    if (const auto found = saved.gonePiles.find(change.pile);
        change.pile != 0 && found != saved.gonePiles.end())
      what += ", and its saved " + found->second + " was dropped";
    saveManager.NoteChanged(what);
    if (change.unknownType != 0) saveManager.CountReplaced(saveManager.monsterTypes, change.unknownType);
    const bool pileSaved = std::any_of(saved.piles.begin(), saved.piles.end(),
                                       [&](const auto& pile) { return pile->id == monster->pileId; });
    int index = 0;
    if (monster->pileId != 0 && !pileSaved && FindItemPileById(monster->pileId, &index) != nullptr) {
      startedPiles.push_back(std::move(itemPiles[size_t(index)]));
      itemPiles.erase(itemPiles.begin() + index);
    }
    started.push_back(std::move(monster));
  }
  // What the world places now and did not then comes as the world sets it.
  std::vector<std::unique_ptr<SMonster>> added;
  for (const uint8_t id : saved.newMonsters)
    if (SMonster* monster = FindMonsterById(id)) added.push_back(DetachMonster(monster));
  std::vector<std::unique_ptr<SItemList>> addedPiles;
  for (const uint8_t id : saved.newPiles) {
    int index = 0;
    if (FindItemPileById(id, &index) == nullptr) continue;
    addedPiles.push_back(std::move(itemPiles[size_t(index)]));
    itemPiles.erase(itemPiles.begin() + index);
  }
  DeleteAllMonsters();
  itemPiles.clear();
  for (auto* list : {&saved.monsters, &started})
    for (auto& monster : *list) {
      RaiseCounter(nextMonsterId, monster->id);
      monsters.push_back(std::move(monster));
    }
  for (auto* list : {&saved.piles, &startedPiles})
    for (auto& pile : *list) {
      RaiseCounter(nextPileId, pile->id);
      itemPiles.push_back(std::move(pile));
    }
  for (auto& list : saved.lists) effectLists.push_back(std::move(list));
  PlaceNewSince(added, addedPiles, saved.newEntries, saveManager, saved.withoutGoods);
  BringOntoCells(saveManager);
  // A townsperson without goods is given what a new game gives it: a pile its type's goods fill when
  // the tile is entered.
  for (uint8_t id : saved.withoutGoods) {
    SMonster* monster = FindMonsterById(id);
    if (monster == nullptr) continue;
    const std::string what = "monster " + std::to_string(id) + where + ", a " +
                             (monster->type->name.name != nullptr ? monster->type->name.name : "");
    if (EnsureGoods(*monster)) {
      saveManager.NoteChanged(what + ", had no goods pile: it was given new goods");
      continue;
    }
    DeleteMonster(id);
    saveManager.NoteChanged(what + ", had no goods pile, and no pile was free for new goods: it was dropped");
  }
}

void SDungeonMap::RaiseCounter(uint8_t& counter, uint8_t id) {
  if (counter != 255 && counter <= id) counter = id == 255 ? 255 : static_cast<uint8_t>(id + 1);
}

void SDungeonMap::PlaceNewSince(std::vector<std::unique_ptr<SMonster>>& added,
                                std::vector<std::unique_ptr<SItemList>>& piles,
                                const std::vector<uint8_t>& newEntries, SSaveManager& saveManager,
                                std::vector<uint8_t>& withoutGoods) {
  const std::string where = " of the map \"" + name + "\"";
  // Piles first: the goods of a monster new since go with their pile's id.
  for (auto& pile : piles) {
    const uint8_t id = pile->id;
    std::string what =
        "item pile " + std::to_string(id) + where + ", " + PlaceText(pile->x, pile->y) + ", is new since: ";
    if (FindItemPileById(id) != nullptr) {
      // The save holds a pile of its id. What else holds that id holds the saved pile.
      const bool heldByEntry = std::any_of(entries.begin(), entries.end(), [&](const auto& entry) {
        return entry->pileId == id && !HoldsId(newEntries, entry->id);
      });
      const bool heldByMonster = std::any_of(monsters.begin(), monsters.end(),
                                             [&](const auto& monster) { return monster->pileId == id; });
      const uint8_t fresh = heldByEntry || heldByMonster ? 0 : NextItemPileId();
      if (fresh == 0) {
        saveManager.NoteChanged(what + "the save's item pile " + std::to_string(id) +
                                " holds its id, so it was not placed");
        continue;
      }
      for (const auto& entry : entries)
        if (entry->pileId == id && HoldsId(newEntries, entry->id)) entry->pileId = fresh;
      for (const auto& monster : added)
        if (monster->pileId == id) monster->pileId = fresh;
      pile->id = fresh;
      pile->worldPlaced = false;
      what += "it starts as the world sets it, as item pile " + std::to_string(fresh);
    } else {
      RaiseCounter(nextPileId, id);
      what += "it starts as the world sets it";
    }
    saveManager.NoteChanged(what);
    itemPiles.push_back(std::move(pile));
  }
  for (auto& monster : added) {
    const uint8_t id = monster->id;
    std::string what = "monster " + std::to_string(id) + where + ", a " +
                       (monster->type->name.name != nullptr ? monster->type->name.name : "") +
                       ", is new since: ";
    if (FindMonsterById(id) != nullptr) {
      // The save holds a monster of its id: it takes the next one free.
      const uint8_t fresh = NextMonsterId();
      if (fresh == 0) {
        saveManager.NoteChanged(what + "no monster id was free for it, so it was not placed");
        continue;
      }
      monster->id = fresh;
      what += "it starts as the world sets it, as monster " + std::to_string(fresh);
    } else {
      RaiseCounter(nextMonsterId, id);
      monster->worldPlaced = true;
      what += "it starts as the world sets it";
    }
    saveManager.NoteChanged(what);
    if (IsTownsperson(*monster) && FindItemPileById(monster->pileId) == nullptr)
      withoutGoods.push_back(monster->id);
    monsters.push_back(std::move(monster));
  }
}

void SDungeonMap::BringOntoCells(SSaveManager& saveManager) {
  // A map whose cells cannot be read has none to judge by.
  if ((monsters.empty() && itemPiles.empty()) || !HasStoredCells()) return;
  const std::vector<SMapCell> cells = ReadStoredCells();
  const auto cellAt = [&](int x, int y) -> const SMapCell& {
    return cells[size_t(y) * size_t(width) + size_t(x)];
  };
  // Where the cell loaders would place one: not in rock, and nothing stands in an object that blocks.
  const auto open = [&](int x, int y) {
    return RockFault(cellAt(x, y), x, y).empty() && !IsCentreBlocking(cellAt(x, y));
  };
  auto cellText = [](int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; };
  const auto whereText = [&](int x, int y, const char* verb) {
    return IsStoredCell(x, y) ? " on a cell of the map \"" + name + "\" it cannot " + verb + " on now: "
                              : " beyond the cells of the map \"" + name + "\" now: ";
  };
  std::vector<uint8_t> gone;
  for (const auto& monster : monsters) {
    if (RockFault(cellAt(monster->x, monster->y), monster->x, monster->y).empty()) continue;
    std::string what = "monster " + std::to_string(monster->id) + ", a " +
                       (monster->type->name.name != nullptr ? monster->type->name.name : "") + ", stood at " +
                       cellText(monster->x, monster->y) + whereText(monster->x, monster->y, "stand");
    int x = 0, y = 0;
    if (FindNearestStoredCell(monster->x, monster->y, open, x, y)) {
      monster->x = x;
      monster->y = y;
      saveManager.NoteChanged(what + "it stands at " + cellText(x, y));
    } else {
      gone.push_back(monster->id);
      saveManager.NoteChanged(what + "it was dropped");
    }
  }
  for (uint8_t id : gone) DeleteMonster(id);
  gone.clear();
  // A pile that an entry or a monster holds is reached through its holder, wherever it lies on the map.
  bool held[256] = {};
  for (const auto& entry : entries) held[entry->pileId] = true;
  for (const auto& monster : monsters) held[monster->pileId] = true;
  for (const auto& pile : itemPiles) {
    if (pile->x == SMapBounds::kNone) continue;
    if (held[pile->id] ? IsStoredCell(pile->x, pile->y)
                       : RockFault(cellAt(pile->x, pile->y), pile->x, pile->y).empty())
      continue;
    std::string what = "item pile " + std::to_string(pile->id) + " lay at " + cellText(pile->x, pile->y) +
                       whereText(pile->x, pile->y, "lie");
    // A cell shows one pile: one brought onto another's cell could never be taken.
    const auto free = [&](int cx, int cy) {
      return open(cx, cy) && std::none_of(itemPiles.begin(), itemPiles.end(), [&](const auto& other) {
               return other != pile && other->x == cx && other->y == cy;
             });
    };
    int x = 0, y = 0;
    if (FindNearestStoredCell(pile->x, pile->y, free, x, y)) {
      pile->x = uint8_t(x);
      pile->y = uint8_t(y);
      saveManager.NoteChanged(what + "it lies at " + cellText(x, y));
    } else {
      gone.push_back(pile->id);
      saveManager.NoteChanged(what + "it was dropped with what it held");
    }
  }
  for (uint8_t id : gone) DeleteItemPile(id);
}
