/*
 * Gives checked access to a list's entries, and streams its loot specifications, which are
 * afterwards tied to a world's item types.
 */
#include "Game/SItemList.h"

#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"
#include "Objects/STypeTable.h"

namespace {
// A tag, a u16 and three bytes.
constexpr uint32_t kMinimumLootSpecSize = 6;
}  // namespace

SItemEntry* SItemList::GetEntry(int index) const {
  // Valid indexes run from 0 to Size() - 1, so index 3 in a list of three is already fatal.
  if (index < 0 || index >= entries.Size())
    FATAL_ERROR_DETAIL("Game/SItemList", 150, "Item %d of a list of %d", index, entries.Size());
  return entries[index];
}

void SItemList::SerializeLootSpecs(SArchive& archive, int version) {
  STypeTable::SerializeList(archive, version, lootSpecs, kMinimumLootSpecSize);
}

void SItemList::ResolveLootSpecs(std::span<SItemType* const> localTypes, const std::string& worldName) {
  for (SLootSpec* spec : lootSpecs) spec->Resolve(localTypes, worldName);
}
