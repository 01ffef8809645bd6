/*
 * Draws a pressure plate and switches it as the player steps on and off. The whole state is the
 * kEntryOff bit of the entry: stepping on clears it, stepping off may set it again, and the view
 * picks its picture from it.
 */
#include "MapObjects/SMapObjectFloorSwitch.h"

#include "Core/View/ViewObject.h"
#include "Game/SExplorationHost.h"
#include "Game/SMapCell.h"
#include "Game/SMapEntry.h"

int SMapObjectFloorSwitch::FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t&) {
  // A plate without an entry is drawn as off, with picture 1.
  const bool on = entry != nullptr && (entry->flags & kEntryOff) == 0;
  view.kind = ViewKindStanding;
  view.image[0] = ImageAt(on ? 0 : 1);
  view.variant[0] = cell != nullptr ? TextureValue(cell->section3Texture) : 0;
  view.x[0] = kUnitScale;
  view.y[0] = kUnitScale;
  view.code = 17;
  return 17;
}

int SMapObjectFloorSwitch::OnEvent(int event, SDungeonMap* map, SMapEntry* entry, SMapCell* cell, int, int,
                                   bool& changed) {
  if (entry == nullptr) return 0;
  if (event == kEventStepOn) {
    // The sound plays just on a real change, so stepping on a plate already held down is silent.
    if ((entry->flags & kEntryOff) != 0) {
      entry->flags &= static_cast<uint8_t>(~kEntryOff);
      PlaySound("bsnd_switchflooron", 10);
    }
    changed = true;
  } else if (event == kEventStepOff) {
    const SExplorationHost* host = Host();
    const int32_t weight = host != nullptr ? host->GetCellItemWeight(map, entry, cell) : 0;
    // Integer division drops the remainder: 999 gives 9 and releases the plate, 1000 gives 10 and
    // holds it. Without a host the weight is 0, which releases it.
    if (weight / 100 < kHoldingWeight) {
      entry->flags |= kEntryOff;
      PlaySound("bsnd_switchflooroff", 10);
    }
    changed = true;
  }
  return 0;
}
