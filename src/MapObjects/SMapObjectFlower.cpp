/*
 * Draws a plant and lets it be harvested once. A use event asks FindHarvestItem for a matching
 * item type, then marks the entry, hands the item's name to the player, plays a sound and queues a
 * message. The harvested bit lives in the entry, where it blocks later uses and selects the second
 * picture.
 */
#include "MapObjects/SMapObjectFlower.h"

#include <cstring>
#include <string>

#include "Core/View/ViewObject.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SMapCell.h"
#include "Game/SMapEntry.h"
#include "Game/SMediaVariant.h"
#include "Objects/SItemType.h"
#include "Objects/SItemTypes.h"

namespace {

constexpr const char* kYouFind = "You find ";
constexpr const char* kTearSound = "bsnd_tearflower";

// A null never matches, not even another null, so unset names cannot pair up.
bool SameText(const char* a, const char* b) {
  return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

}  // namespace

int SMapObjectFlower::FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t&) {
  const bool harvested = entry != nullptr && (entry->flags & kEntryHarvested) != 0;
  view.kind = ViewKindStanding;
  // The condition groups as (two or more names and harvested), so a plant with a single picture
  // keeps showing picture 0.
  view.image[0] = ImageAt(CountImageNames() >= 2 && harvested ? 1 : 0);
  view.variant[0] = cell != nullptr ? TextureValue(cell->section3Texture) : 0;
  view.x[0] = kUnitScale;
  view.y[0] = kUnitScale;
  view.sourcePixels = hasFrameValues;
  view.code = 18;
  return 18;
}

const SItemType* SMapObjectFlower::FindHarvestItem(const SMediaVariant* texture) const {
  if (kind != 13) FATAL_ERROR("MapObjects/SMapObject", 307);
  // Exactly one image name means the plant gives nothing; it would have no second picture to show
  // once harvested.
  if (CountImageNames() == 1 || text == nullptr || game == nullptr) return nullptr;
  const auto& types = game->itemTypes.types;
  for (int i = 0; i < types.Size(); ++i) {
    const SItemType* type = types[i];
    if (type == nullptr || type->itemClass != kIngredientClass || !SameText(type->className, text)) continue;
    // A plain plant takes the first type without an icon variant. A textured one compares base
    // image names, so an icon variant with another name still matches when both share the same
    // base image. List order decides between several matches.
    if (texture == nullptr) {
      if (type->iconVariantName == nullptr) return type;
      continue;
    }
    if (type->iconVariantName == nullptr) continue;
    const SMediaVariant* variant = game->mediaStore.FindVariant(type->iconVariantName);
    if (variant != nullptr && SameText(variant->baseImageName, texture->baseImageName)) return type;
  }
  return nullptr;
}

int SMapObjectFlower::OnEvent(int event, SDungeonMap*, SMapEntry* entry, SMapCell* cell, int, int,
                              bool& changed) {
  if (event != kEventUse || entry == nullptr || (entry->flags & kEntryHarvested) != 0 || game == nullptr)
    return 0;
  const SItemType* item = FindHarvestItem(cell != nullptr ? cell->GetSection3Texture() : nullptr);
  // Leaves before the harvested bit is set, so a plant without a matching item stays unmarked and
  // gives no sound or message.
  if (item == nullptr) return 0;
  entry->flags |= kEntryHarvested;
  game->player.FindItem(item->name.name, 1, false);
  PlaySound(kTearSound, 10);
  std::string message = kYouFind;
  std::string name;
  game->player.FormatItemName(item, 1, name);
  message += name;
  message += '.';
  if (SExplorationHost* host = Host()) host->QueueMessage(message.c_str(), 1, "");
  changed = true;
  return 0;
}
