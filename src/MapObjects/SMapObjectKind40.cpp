/*
 * Draws an object that stands inside a cell as seen from one side, in a still pass (Side) and an
 * animated pass (MapSide). Each pass serves both the wall entries and the overlay entries, chosen
 * by a flag, and both write through SMapObjectKind9::PutSide. They fill the same slots, so the
 * later one wins, and where MapSide returns early the still picture remains. The two sounds share
 * one rule but test for the surface differently.
 */
#include "MapObjects/SMapObjectKind40.h"

#include "Core/View/ViewSide.h"
#include "Game/SDungeonMap.h"
#include "Game/SExplorationHost.h"
#include "Game/SMapCell.h"
#include "Game/SMapEntry.h"
#include "MapObjects/SMapObjectKind9.h"

void SMapObjectKind40::Side(const SMapCell* cell, int side, ViewSide& record, bool overlay) {
  // The record is indexed by the opposite side: side 0 fills slot 2 and side 3 fills slot 1.
  const int seen = (side + 2) & 3;
  const uint16_t companion = ImageAt(8);
  // The still pass sets kStandsOut regardless of the flags, while MapSide sets it just with
  // kFlagPlacementBit15.
  const uint16_t position = static_cast<uint16_t>(
      PlaceInCell(seen, ImageAt(0), companion != 0, place4, place5) | ViewSide::kStandsOut);
  SMapObjectKind9::PutSide(record, seen, overlay, position, ImageAt(0), companion,
                           SMapObject::SideTextureOf(cell, side, overlay));
  // Gives 46 to 49 by slot. The overlay pass leaves the code as it was.
  if (!overlay) record.code[seen] = static_cast<uint16_t>(46 + seen);
}

void SMapObjectKind40::FillSideView(SMapEntry*, const SMapCell* cell, int side, ViewSide& record, uint16_t&) {
  Side(cell, side, record, false);
}

void SMapObjectKind40::FillSideOverlayView(SMapEntry*, const SMapCell* cell, int side, ViewSide& record,
                                           uint16_t&) {
  Side(cell, side, record, true);
}

void SMapObjectKind40::MapSide(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                               uint16_t& light, bool overlay) {
  if (entry != nullptr && (entry->flags & kEntryOff) != 0) return;
  if ((flags & kFlagDaySilent) != 0 && IsSurfaceDay()) return;
  if (frameCount == 0) return;
  if ((flags & kFlagDaySilent) != 0) {
    // The value 256 is lifted to 512 before the random raise, whose size varies from call to call:
    // a shift of 0 gives 16, a shift of 2 gives 64. Objects without the day-silent flag are drawn
    // but leave the light alone.
    if (light == 256) light = 512;
    RaiseLight(light, 16u << RandomNext(3));
  }
  const int seen = (side + 2) & 3;
  const uint32_t counter = Counter(3);
  // Picture 0 is the still one, so frames start at 1: with 4 frames and a counter of 6 this is
  // picture 3. The companion runs on its own count from picture 9, and a count of 0 means no
  // companion.
  const uint16_t picture = ImageAt(1 + static_cast<int>(counter % frameCount));
  const uint16_t companion = frameCount2 != 0 ? ImageAt(9 + static_cast<int>(counter % frameCount2)) : 0;
  uint16_t position = PlaceInCell(seen, picture, companion != 0, place4, place5);
  if ((flags & kFlagPlacementBit15) != 0) position |= ViewSide::kStandsOut;
  SMapObjectKind9::PutSide(record, seen, overlay, position, picture, companion,
                           SMapObject::SideTextureOf(cell, side, overlay));
}

void SMapObjectKind40::FillMapSideView(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                                       uint16_t& light) {
  MapSide(entry, cell, side, record, light, false);
}

void SMapObjectKind40::FillMapSideOverlayView(SMapEntry* entry, const SMapCell* cell, int side,
                                              ViewSide& record, uint16_t& light) {
  MapSide(entry, cell, side, record, light, true);
}

const char* SMapObjectKind40::GetAmbientSound(const SMapEntry* entry, const SMapCell*) const {
  const SExplorationHost* host = Host();
  const bool surface = host != nullptr && host->map != nullptr && host->map->IsSurfaceTile();
  return SMapObjectKind9::DaySilentSound(*this, entry, surface);
}

const char* SMapObjectKind40::GetAmbientSound2(const SMapEntry* entry, const SMapCell*) const {
  const SExplorationHost* host = Host();
  // The surface test here is the host's surfaceWindow, not the map's surface flag, so the two
  // sounds can differ on the same map.
  return SMapObjectKind9::DaySilentSound(*this, entry, host != nullptr && host->surfaceWindow != 0);
}
