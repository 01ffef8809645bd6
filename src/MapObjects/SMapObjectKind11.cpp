/*
 * Draws a door on a cell side and, on use, visits the NPC through the exploration host. Both views
 * share PutDoor and differ just in the set of record entries they fill. OnEvent returns the host's
 * code whether or not someone answered.
 */
#include "MapObjects/SMapObjectKind11.h"

#include "Core/View/ViewSide.h"
#include "Game/SExplorationHost.h"
#include "Game/SMapCell.h"

namespace {

// The record uses the opposite side, the cell its own: for side 1 the texture comes from index 1,
// the record entry is 3 and the code is 6.
void PutDoor(const SMapObject& door, const SMapCell* cell, int side, ViewSide& record, bool overlay) {
  const int seen = (side + 2) & 3;
  const uint16_t picture = door.ImageAt(0);
  const uint16_t position = door.PlaceOnSide(seen, picture, 16, 1);
  // The overlay branch leaves the main picture, panel and variant alone, so the wall already
  // stored there stays visible behind the door.
  if (overlay) {
    record.overlayPosition[seen] = static_cast<int16_t>(position);
    record.overlayImage[seen] = picture;
    record.overlayVariant[seen] =
        cell != nullptr ? SMapObject::TextureValue(cell->sideOverlayTexture[side & 3]) : 0;
  } else {
    record.position[seen] = position;
    record.image[seen] = picture;
    record.panel[seen] = 0;
    record.variant[seen] = cell != nullptr ? SMapObject::TextureValue(cell->sideTexture[side & 3]) : 0;
  }
  // The door names the side on the automap even when it hangs on a house's wall.
  record.code[seen] = static_cast<uint16_t>(3 + seen);
}

}  // namespace

void SMapObjectKind11::FillSideView(SMapEntry*, const SMapCell* cell, int side, ViewSide& record, uint16_t&) {
  PutDoor(*this, cell, side, record, false);
}

void SMapObjectKind11::FillSideOverlayView(SMapEntry*, const SMapCell* cell, int side, ViewSide& record,
                                           uint16_t&) {
  PutDoor(*this, cell, side, record, true);
}

int SMapObjectKind11::OnEvent(int event, SDungeonMap* map, SMapEntry* entry, SMapCell*, int, int, bool&) {
  SExplorationHost* host = Host();
  // Without a host nobody can be visited, so the door makes no sound either.
  if (event != kEventUse || host == nullptr) return 0;
  // Starts as false, so the visit counts as answered unless the host says otherwise. Only an
  // answered visit marks the player as having entered through a door.
  bool noAnswer = false;
  const int32_t code = host->TalkToNpcObject(map, entry, this, noAnswer);
  if (noAnswer) {
    PlaySound("bsnd_cdoorclosed", 10);
  } else {
    host->MarkEnteredThroughDoor();
    PlaySound("bsnd_cdooropen", 10);
  }
  return code;
}
