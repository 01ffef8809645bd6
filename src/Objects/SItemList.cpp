/*
 * Keeps a container's entries and moves them between lists, the world record and the save. The
 * list owns its entries unless borrowed is set, and DeleteEntries and RemoveItems test that flag
 * before anything is freed. A world record carries loot specifications but no items, a save
 * carries items but no specifications. SaveState and LoadState must stay mirror images: both
 * follow a presence byte whose missing bits stand for default values.
 */
#include "Objects/SItemList.h"

#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SSaveManager.h"
#include "Objects/SItemType.h"
#include "Objects/STypeTable.h"

namespace {

// A tag, a u16 and three bytes.
constexpr uint32_t kMinimumLootSpecSize = 6;
// A saved entry: its type's number and its flags byte.
constexpr uint32_t kItemListMinimumSavedEntrySize = 3;

// Bits of the presence byte of a saved list, part of the save format. A byte of 5 announces flags
// and entries but no cell.
constexpr uint8_t kHasFlags = 1;
constexpr uint8_t kHasCell = 2;
constexpr uint8_t kHasEntries = 4;
// Bits of an entry's own flags byte, a set apart from the presence bits above.
constexpr uint8_t kEntryHasValue = 1;
constexpr uint8_t kEntryHasEffects = 4;

bool SameEffects(const SEnchantmentList* a, const SEnchantmentList* b) {
  // Two missing lists are equal; a missing list and a present one, even an empty one, are not.
  if (a == nullptr || b == nullptr) return a == b;
  return a->Equals(b);
}

}  // namespace

SItemList::~SItemList() {
  DeleteEntries();
}

void SItemList::DeleteEntries() {
  // Borrowed entries belong to someone else, so their pointers are released instead of deleted.
  if (borrowed) {
    while (!entries.Empty()) entries.PopBack().release();
  } else {
    entries.DeleteNamedItems();
  }
}

SItemEntry* SItemList::GetEntry(int index) const {
  if (index < 0 || index >= entries.Size())
    FATAL_ERROR_DETAIL("Game/SItemList", 150, "Item %d of a list of %d", index, entries.Size());
  return entries[index];
}

int SItemList::CountType(const SItemType* type) const {
  // Counts entries, not the quantities held in their values: one quiver of 15 counts as 1.
  int count = 0;
  for (const SItemEntry* entry : entries)
    if (entry->type == type) ++count;
  return count;
}

void SItemList::AddItems(const SItemType* type, int n) {
  if (type == nullptr) return;
  for (int i = 0; i < n; ++i) entries.Add(type->CreateItem(-1));
}

void SItemList::RemoveItems(const SItemType* type, int n) {
  if (type == nullptr || n <= 0) return;
  // Walking backwards keeps the indexes still to be visited valid after a removal.
  for (int i = entries.Size() - 1; i >= 0 && n > 0; --i) {
    if (entries[i]->type != type) continue;
    std::unique_ptr<SItemEntry> removed = entries.RemoveAt(i);
    if (borrowed) removed.release();
    --n;
  }
}

std::unique_ptr<SItemEntry> SItemList::DetachEntry(const SItemEntry* entry) {
  const int index = entries.IndexOf(entry);
  if (index < 0) return nullptr;
  return entries.RemoveAt(index);
}

void SItemList::TakeAllFrom(SItemList& other) {
  // Taking from itself would never end, since each entry taken from the front would be added again
  // at the back.
  if (&other == this) return;
  while (!other.entries.Empty()) entries.Add(other.entries.TakeAt(0));
}

SItemEntry* SItemList::FindSameEntry(const SItemType* type, const SItemEntry* entry) const {
  if (entry == nullptr) return nullptr;
  for (SItemEntry* candidate : entries) {
    // Only the entries' own effects are compared; those of the type need no test, as the type is
    // already the same.
    if (candidate->type == type && candidate->value == entry->value &&
        SameEffects(candidate->effects.get(), entry->effects.get()))
      return candidate;
  }
  return nullptr;
}

SItemEntry* SItemList::FindStackable(const SItemEntry* entry) const {
  if (entry == nullptr || entry->type == nullptr) return nullptr;
  const SItemType* type = entry->type;
  // Plain entries of a type that could be enchanted may become different items: they stay apart.
  const bool plainStacks = type->effects != nullptr || type->enchantCapacity == 0;
  for (SItemEntry* candidate : entries) {
    // The entry may itself be in this list, and it must not be offered as its own stack.
    if (candidate == entry || candidate->type != type) continue;
    if (candidate->effects == nullptr && entry->effects == nullptr && plainStacks) return candidate;
    if (candidate->effects != nullptr && candidate->effects->Equals(entry->effects.get())) return candidate;
  }
  return nullptr;
}

void SItemList::Serialize(SArchive& archive, int version, const SMapBounds& bounds) {
  archive.SerializeTag(kWorldTag);
  archive.SerializeByte(id);
  archive.SerializeByte(flags);
  archive.SerializeByte(x);
  archive.SerializeByte(y);
  SerializeLootSpecs(archive, version);
  // Checked on reading only, once the whole record has been passed.
  if (!archive.IsWriting() && !bounds.ContainsOrNone(x, y))
    FATAL_ERROR_DETAIL("Game/SItemList", 170, "Item pile %u lies at (%u, %u) outside the map in \"%s\"",
                       unsigned(id), unsigned(x), unsigned(y), archive.GetRecordName().c_str());
}

void SItemList::SerializeLootSpecs(SArchive& archive, int version) {
  STypeTable::SerializeList(archive, version, lootSpecs, kMinimumLootSpecSize);
}

void SItemList::ResolveLootSpecs(std::span<SItemType* const> localTypes, const std::string& recordName) {
  for (SLootSpec* spec : lootSpecs) spec->Resolve(localTypes, recordName);
}

void SItemList::SaveState(SArchive& archive, SSaveManager& saveManager) {
  archive.SerializeByte(id);
  uint8_t presence = 0;
  if (flags != 0) presence |= kHasFlags;
  // One coordinate other than kNone is enough to store both.
  if (x != SMapBounds::kNone || y != SMapBounds::kNone) presence |= kHasCell;
  if (!entries.Empty()) presence |= kHasEntries;
  archive.SerializeByte(presence);
  if (presence & kHasFlags) archive.SerializeByte(flags);
  if (presence & kHasCell) {
    archive.SerializeByte(x);
    archive.SerializeByte(y);
  }
  // An empty list ends here without a count, which LoadState takes as 0.
  if (!(presence & kHasEntries)) return;
  STypeTable::SerializeCount(archive, entries.Size(), kItemListMinimumSavedEntrySize);
  for (SItemEntry* entry : entries) {
    uint16_t number =
        saveManager.GetItemTypeIndex(entry->type != nullptr ? entry->type->name.name : nullptr, entry->type);
    archive.SerializeShort(number);
    uint8_t entryFlags = 0;
    if (entry->value != 0) entryFlags |= kEntryHasValue;
    if (entry->effects != nullptr) entryFlags |= kEntryHasEffects;
    archive.SerializeByte(entryFlags);
    // A value of 0 is left out; LoadState gets it back from the default of a new entry.
    if (entryFlags & kEntryHasValue) archive.SerializeShort(entry->value);
    if (entryFlags & kEntryHasEffects) entry->effects->SerializeSaved(archive);
  }
}

void SItemList::LoadState(SArchive& archive, SSaveManager& saveManager, const SMapBounds& bounds,
                          std::vector<uint16_t>* unknown) {
  // The empty spans mean that no equipment slots are filled. The list has already been replaced
  // when the cell is tested, so a refused record leaves the new contents behind.
  LoadState(archive, saveManager, {}, {}, unknown);
  if (!bounds.ContainsOrNone(x, y))
    archive.Reject("item pile " + std::to_string(id) + " lies at (" + std::to_string(x) + ", " +
                   std::to_string(y) + "), outside its map");
}

void SItemList::LoadState(SArchive& archive, SSaveManager& saveManager, std::span<uint16_t> slotPositions,
                          std::span<SItemEntry*> slots, std::vector<uint16_t>* unknown) {
  // An owning list frees its old entries here, so pointers to them, such as a caller's slots, are
  // invalid from now on.
  DeleteEntries();
  archive.SerializeByte(id);
  uint8_t presence = 0;
  archive.SerializeByte(presence);
  // The record omits default values, so they must be set before the optional fields are read, or a
  // reused list would keep its old ones.
  flags = 0;
  x = y = SMapBounds::kNone;
  if (presence & kHasFlags) archive.SerializeByte(flags);
  if (presence & kHasCell) {
    archive.SerializeByte(x);
    archive.SerializeByte(y);
  }
  const uint16_t count =
      presence & kHasEntries ? STypeTable::SerializeCount(archive, 0, kItemListMinimumSavedEntrySize) : 0;
  for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) {
    auto entry = std::make_unique<SItemEntry>();
    uint16_t number = 0;
    archive.SerializeShort(number);
    entry->type = static_cast<const SItemType*>(
        SSaveManager::ResolveSavedIndex(saveManager.itemTypes, number, archive));
    uint8_t entryFlags = 0;
    archive.SerializeByte(entryFlags);
    if (entryFlags & kEntryHasValue) archive.SerializeShort(entry->value);
    if (entryFlags & kEntryHasEffects) {
      entry->effects = std::make_unique<SEnchantmentList>();
      entry->effects->SerializeSaved(archive);
    }
    // Read in full either way, so the entries after an unknown type stay in step.
    if (archive.HasFailed()) continue;
    // A dropped entry still uses up its number i, so slot positions refer to the record and not to
    // the list. If entry 1 of 3 is dropped, position 2 still finds the last entry, now at index 1.
    if (entry->type == nullptr) {
      if (unknown != nullptr) unknown->push_back(number);
      continue;
    }
    // Wear and repair keep a condition within its type's maximum, which a later version of the worlds
    // may have lowered.
    if (entry->type->HasCondition() && entry->value > entry->type->maxCondition) {
      saveManager.NoteChanged("the item \"" +
                              std::string(entry->type->name.name != nullptr ? entry->type->name.name : "") +
                              "\" in condition " + std::to_string(entry->value) +
                              " is brought to its type's most, " + std::to_string(entry->type->maxCondition));
      entry->value = entry->type->maxCondition;
    }
    for (size_t slot = 0; slot < slots.size() && slot < slotPositions.size(); ++slot) {
      if (slotPositions[slot] != i) continue;
      // The raw pointer stays good after the move below, which hands over ownership but leaves the
      // entry where it is.
      slots[slot] = entry.get();
      slotPositions[slot] = 0xFFFF;
    }
    entries.Add(std::move(entry));
  }
  // An equipped place names an entry of the list; one past its end was never written.
  for (uint16_t position : slotPositions) {
    // A position below count that was not cleared belongs to a dropped entry and is accepted. With
    // 3 entries, position 3 is refused.
    if (position != 0xFFFF && position >= count)
      archive.Reject("an item worn is number " + std::to_string(position) + " of " + std::to_string(count) +
                     " carried");
  }
}
