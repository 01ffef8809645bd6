/*
 * Puts a wall light on a cell side. The plain views use the fixed pictures 0 and 1, while the map
 * views go through MapSide, which draws random frames and may raise the light level. Each path
 * places its picture with PlaceOnSide and hands it to SMapObjectKind9::PutSide.
 */
#include "MapObjects/SMapObjectKind10.h"

#include <algorithm>

#include "Core/View/ViewSide.h"
#include "Game/SMapCell.h"
#include "Game/SMapEntry.h"
#include "MapObjects/SMapObjectKind9.h"

void SMapObjectKind10::FillSideView(SMapEntry*, const SMapCell* cell, int side, ViewSide& record, uint16_t&) {
  // The record is indexed by the opposite side: side 0 becomes 2 and side 3 becomes 1. The texture
  // is still read with the cell's own side number.
  const int seen = (side + 2) & 3;
  const uint16_t position = PlaceOnSide(seen, ImageAt(0), place4, place3);
  SMapObjectKind9::PutSide(record, seen, false, position, ImageAt(0), ImageAt(1),
                           SMapObject::SideTextureOf(cell, side, false));
  record.code[seen] = static_cast<uint16_t>(7 + seen);
}

void SMapObjectKind10::FillSideOverlayView(SMapEntry*, const SMapCell* cell, int side, ViewSide& record,
                                           uint16_t&) {
  const int seen = (side + 2) & 3;
  const uint16_t position = PlaceOnSide(seen, ImageAt(0), place4, place3);
  SMapObjectKind9::PutSide(record, seen, true, position, ImageAt(0), ImageAt(1),
                           SMapObject::SideTextureOf(cell, side, true));
}

void SMapObjectKind10::MapSide(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                               uint16_t& light, bool overlay) {
  // A light that is off, or one on the surface by day, leaves both the record and the light level
  // untouched.
  if (entry != nullptr && (entry->flags & kEntryOff) != 0) return;
  // Both counts must be non-zero, since each is the range given to RandomNext below.
  if (IsSurfaceDay() || frameCount == 0 || frameCount2 == 0) return;
  const int k = RandomNext(frameCount);
  // Frames of the first animation start at picture 2 and those of the second at picture 5, so k =
  // 1 selects picture 3.
  const uint16_t picture = ImageAt(2 + k);
  const uint16_t companion = ImageAt(5 + RandomNext(frameCount2));
  if ((flags & kFlagDaySilent) != 0) {
    // The step from 256 to 384 comes before the raise, so RaiseLight works from the new level.
    if (light == 256) light = 384;
    // Earlier frames are brighter: with frameCount 3, k = 0 passes 16 << 3 = 128 and k = 2 passes
    // 16 << 1 = 32. The cap of 11 keeps the value at 32768 or less, which still fits 16 bits.
    RaiseLight(light, 16u << std::min(frameCount - k, 11));
  }
  const int seen = (side + 2) & 3;
  // Placed by the chosen frame rather than by picture 0, so the position belongs to the picture
  // really drawn.
  const uint16_t position = PlaceOnSide(seen, picture, place4, place3);
  SMapObjectKind9::PutSide(record, seen, overlay, position, picture, companion,
                           SMapObject::SideTextureOf(cell, side, overlay));
}

void SMapObjectKind10::FillMapSideView(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                                       uint16_t& light) {
  MapSide(entry, cell, side, record, light, false);
}

void SMapObjectKind10::FillMapSideOverlayView(SMapEntry* entry, const SMapCell* cell, int side,
                                              ViewSide& record, uint16_t& light) {
  MapSide(entry, cell, side, record, light, true);
}
