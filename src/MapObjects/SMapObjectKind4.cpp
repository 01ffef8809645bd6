/*
 * Draws an animated floor decal, picks its sound and lets scripts change the item pile in the
 * player's cell. FillSectionView sets the parts that stay fixed and then calls
 * FillSectionViewExtra, which writes just the current picture and its texture. The script ids 138
 * to 141 are handled here, and other ids go on to SMapObject.
 */
#include "MapObjects/SMapObjectKind4.h"

#include "Core/View/ViewObject.h"
#include "Game/SDungeonMap.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SMapCell.h"
#include "Game/SMapEntry.h"
#include "Objects/SItemList.h"

int SMapObjectKind4::FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) {
  view.kind = ViewKindFloorDecal;
  view.x[0] = kUnitScale;
  view.y[0] = kUnitScale;
  view.sourcePixels = hasFrameValues;
  FillSectionViewExtra(entry, cell, view, light);
  return 38;
}

int SMapObjectKind4::FillSectionViewExtra(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t&) {
  const bool on = entry == nullptr || (entry->flags & kEntryOff) == 0;
  // An object that is off, or has fewer than two frames, stays on picture 0, which also keeps the
  // remainder from dividing by zero. With 4 frames and a counter of 10 the picture is 2. A missing
  // entry counts as on.
  const int frame = on && frameCount >= 2 ? static_cast<int>(Counter(0) % frameCount) : 0;
  view.image[0] = ImageAt(frame);
  view.variant[0] = cell != nullptr ? TextureValue(cell->section3Texture) : 0;
  return 0;
}

const char* SMapObjectKind4::GetAmbientSound(const SMapEntry* entry, const SMapCell* cell) const {
  if (entry != nullptr && (entry->flags & kEntryOff) != 0) return nullptr;
  // The frame count tested is that of the cell's section-3 object, not this object's own, so
  // without a cell there is no sound.
  const SMapObject* centre = cell != nullptr ? cell->GetSection3Object() : nullptr;
  return centre != nullptr && centre->frameCount > 1 ? sound1 : nullptr;
}

int SMapObjectKind4::ScriptMethod(SDungeonMap* map, SMapEntry* entry, int x, int y, int id,
                                  SScriptValue& first, SScriptValue& second, SScriptValue& third,
                                  std::optional<SScriptValue>& result, bool& changed) {
  if (id < 138 || id > 141)
    return SMapObject::ScriptMethod(map, entry, x, y, id, first, second, third, result, changed);
  // Set before the checks below, so a count still gives the script 0 when there is no pile or the
  // item type is unknown.
  if (id == 141) result = SScriptValue(0);
  if (entry == nullptr || map == nullptr || game == nullptr) return 0;
  SExplorationHost* host = Host();
  const SMapCell* cell = host != nullptr ? host->GetPlayerMapCell() : nullptr;
  SItemList* pile = cell != nullptr && cell->pileSlot != 0 ? map->FindItemPileById(cell->pileSlot) : nullptr;
  const SItemType* type = game->FindItemType(first.GetText().c_str());
  // No pile is made here: an add to a cell without one does nothing. Ids 138 and 139 both add.
  if (pile == nullptr || type == nullptr) return 0;
  if (id == 138 || id == 139)
    pile->AddItems(type, second.GetInt());
  else if (id == 140)
    pile->RemoveItems(type, second.GetInt());
  else
    result = SScriptValue(pile->CountType(type));
  return 0;
}
