/*
 * Draws a web as a cross panel and lets a hit tear it by setting the entry's off flag. That flag
 * switches the picture from position 0 to position 1 and ends the blocking, so a torn web stays
 * drawn but can be passed.
 */
#include "MapObjects/SMapObjectWeb.h"

#include "Core/View/ViewObject.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SExplorationHost.h"
#include "Game/SMapCell.h"
#include "Game/SMapEntry.h"

bool SMapObjectWeb::IsBlocking(const SMapEntry* entry) const {
  if (entry == nullptr) FATAL_ERROR("MapObjects/SMapObjectWeb", 10);
  return (entry->flags & kEntryVisible) != 0 && (entry->flags & kEntryOff) == 0;
}

int SMapObjectWeb::FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t&) {
  const SExplorationHost* host = Host();
  // The web is left out of the view in the player's own cell.
  if (host != nullptr && cell != nullptr && host->IsPlayerCell(cell)) return 0;
  const bool alternate = cell != nullptr && (cell->section3Extra & 1) != 0;
  const bool torn = entry != nullptr && (entry->flags & kEntryOff) != 0;
  view.kind = ViewKindCrossPanel;
  view.mode = static_cast<uint8_t>((view.mode & ~1) | (alternate ? 1 : 0));
  view.image[0] = ImageAt(torn ? 1 : 0);
  view.variant[0] = cell != nullptr ? TextureValue(cell->section3Texture) : 0;
  view.x[0] = kUnitScale;
  view.y[0] = kUnitScale;
  view.code = alternate ? 53 : 52;
  return view.code;
}

int SMapObjectWeb::OnEvent(int event, SDungeonMap*, SMapEntry* entry, SMapCell*, int, int, bool& changed) {
  if (event != kEventHit) return 0;
  if (entry != nullptr) entry->flags |= kEntryOff;
  // Reported for every hit, even on a web already torn.
  changed = true;
  return 0;
}
