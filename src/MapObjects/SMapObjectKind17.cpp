/*
 * Draws a shelf on a cell side and opens its pile on use, sharing the use rule with
 * SMapObjectKind14.
 */
#include "MapObjects/SMapObjectKind17.h"

#include "Core/View/ViewSide.h"
#include "Game/SMapCell.h"
#include "MapObjects/SMapObjectKind14.h"

void SMapObjectKind17::FillSideView(SMapEntry*, const SMapCell* cell, int side, ViewSide& record, uint16_t&) {
  const int seen = (side + 2) & 3;
  const uint16_t picture = ImageAt(0);
  // The flag is packed into the same 16-bit value as the position, so readers have to separate the
  // two.
  record.position[seen] =
      static_cast<uint16_t>(PlaceOnSide(seen, picture, place4, place3) | ViewSide::kStandsOut);
  record.image[seen] = picture;
  record.panel[seen] = 0;
  record.variant[seen] = cell != nullptr ? TextureValue(cell->sideTexture[side & 3]) : 0;
  record.code[seen] = static_cast<uint16_t>(29 + seen);
}

int SMapObjectKind17::OnEvent(int event, SDungeonMap* map, SMapEntry* entry, SMapCell*, int, int,
                              bool& changed) {
  // The state code from Open is dropped and 0 returned, unlike in SMapObjectKind14; changed is
  // still passed through.
  SMapObjectKind14::Open(*this, event, map, entry, changed);
  return 0;
}
