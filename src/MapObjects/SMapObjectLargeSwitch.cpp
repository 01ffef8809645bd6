/*
 * Draws a two-state wall lever and flips it on use. FillSideView reads the entry's off flag afresh
 * on each call, so a flip shows once the side is filled again.
 */
#include "MapObjects/SMapObjectLargeSwitch.h"

#include "Core/View/ViewSide.h"
#include "Game/SMapCell.h"
#include "Game/SMapEntry.h"

void SMapObjectLargeSwitch::FillSideView(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                                         uint16_t&) {
  const int seen = (side + 2) & 3;
  const bool on = entry != nullptr && (entry->flags & kEntryOff) == 0;
  // On uses picture 0 with panel 2, off uses picture 1 with panel 3. A missing entry is drawn as
  // off.
  const uint16_t picture = ImageAt(on ? 0 : 1);
  record.position[seen] =
      static_cast<uint16_t>(PlaceOnSide(seen, picture, place4, place3) | ViewSide::kStandsOut);
  record.image[seen] = picture;
  record.panel[seen] = ImageAt(on ? 2 : 3);
  record.variant[seen] = cell != nullptr ? TextureValue(cell->sideTexture[side & 3]) : 0;
  record.code[seen] = static_cast<uint16_t>(20 + seen);
}

int SMapObjectLargeSwitch::OnEvent(int event, SDungeonMap*, SMapEntry* entry, SMapCell*, int, int,
                                   bool& changed) {
  if (event != kEventUse || entry == nullptr) return 0;
  Toggle(entry, "bsnd_switchlargeon", "bsnd_switchlargeoff");
  // Tells the caller that the use altered the entry; other events leave the flag alone.
  changed = true;
  return 0;
}
