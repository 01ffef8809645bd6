/*
 * Draws a two-state switch on a wall side and flips it on use, reading the state from the entry's
 * off flag. Unlike SMapObjectLargeSwitch it writes neither kStandsOut nor record.code, so a code
 * already in the slot stays.
 */
#include "MapObjects/SMapObjectSecretSwitch.h"

#include "Core/View/ViewSide.h"
#include "Game/SMapCell.h"
#include "Game/SMapEntry.h"

// Drawn as part of the wall, and never named on the automap.
void SMapObjectSecretSwitch::FillSideView(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                                          uint16_t&) {
  const int seen = (side + 2) & 3;
  const bool on = entry != nullptr && (entry->flags & kEntryOff) == 0;
  // The order is the reverse of the large switch: on is picture 1, off or no entry is picture 0.
  // The panel is the same in both states.
  const uint16_t picture = ImageAt(on ? 1 : 0);
  record.position[seen] = PlaceOnSide(seen, picture, place4, place3);
  record.image[seen] = picture;
  record.panel[seen] = ImageAt(2);
  record.variant[seen] = cell != nullptr ? TextureValue(cell->sideTexture[side & 3]) : 0;
}

int SMapObjectSecretSwitch::OnEvent(int event, SDungeonMap*, SMapEntry* entry, SMapCell*, int, int,
                                    bool& changed) {
  if (event != kEventUse || entry == nullptr) return 0;
  Toggle(entry, "bsnd_switchsecreton", "bsnd_switchsecretoff");
  changed = true;
  return 0;
}
