/*
 * Shows an animated cross panel that blocks and hums while its entry is on. The off flag ends all
 * three, and blocking also needs the entry to be visible. The full section view picks the panel's
 * direction, then leaves the picture to the extra view.
 */
#include "MapObjects/SMapObjectWallOfForce.h"

#include "Core/View/ViewObject.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SMapCell.h"
#include "Game/SMapEntry.h"

bool SMapObjectWallOfForce::IsBlocking(const SMapEntry* entry) const {
  if (entry == nullptr) FATAL_ERROR("MapObjects/SMapObjectWallOfForce", 9);
  return (entry->flags & kEntryVisible) != 0 && (entry->flags & kEntryOff) == 0;
}

int SMapObjectWallOfForce::FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view,
                                           uint16_t& light) {
  if (SMapObject::IsEntryOff(entry)) return 0;
  const bool alternate = cell != nullptr && (cell->section3Extra & 1) != 0;
  view.kind = ViewKindCrossPanel;
  // Only bit 0 of the mode is replaced; the other bits belong to the caller.
  view.mode = static_cast<uint8_t>((view.mode & ~1) | (alternate ? 1 : 0));
  view.code = alternate ? 51 : 50;
  // The result, 0, is dropped on purpose: the caller needs the code chosen above.
  FillSectionViewExtra(entry, cell, view, light);
  return view.code;
}

int SMapObjectWallOfForce::FillSectionViewExtra(SMapEntry* entry, SMapCell* cell, ViewObject& view,
                                                uint16_t&) {
  if (SMapObject::IsEntryOff(entry)) return 0;
  const int frame = frameCount != 0 ? static_cast<int>(Counter(2) % frameCount) : 0;
  view.image[0] = ImageAt(frame);
  view.variant[0] = cell != nullptr ? TextureValue(cell->section3Texture) : 0;
  view.x[0] = kUnitScale;
  view.y[0] = kUnitScale;
  return 0;
}

const char* SMapObjectWallOfForce::GetAmbientSound(const SMapEntry* entry, const SMapCell*) const {
  return SMapObject::IsEntryOff(entry) ? nullptr : sound1;
}
