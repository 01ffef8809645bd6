/*
 * Draws a standing object from the entry's kEntryOff bit: picture 1 when on, picture 0 when off or
 * without an entry.
 */
#include "MapObjects/SMapObjectKind32.h"

#include "Game/SMapEntry.h"

int SMapObjectKind32::FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t&) {
  const bool on = entry != nullptr && (entry->flags & kEntryOff) == 0;
  SMapObjectKind7::PutStanding(*this, cell, view, ViewKindStanding, ImageAt(on ? 1 : 0));
  view.code = SMapObjectKind7::StandingCode(*this, entry);
  return 35;
}
