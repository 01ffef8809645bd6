/*
 * Draws a standing object that runs through its frames and picks its sound. FillSectionView hands
 * everything to FillSectionViewExtra, so either call builds the whole view. An entry that is off
 * gives 0 and leaves the view untouched; otherwise the result is 1.
 */
#include "MapObjects/SMapObjectKind41.h"

#include "Game/SExplorationHost.h"
#include "Game/SMapCell.h"
#include "Game/SMapEntry.h"

int SMapObjectKind41::FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) {
  return FillSectionViewExtra(entry, cell, view, light);
}

int SMapObjectKind41::FillSectionViewExtra(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t&) {
  if (entry != nullptr && (entry->flags & kEntryOff) != 0) return 0;
  const SMapObject* centre = cell != nullptr ? cell->GetSection3Object() : nullptr;
  const SExplorationHost* host = Host();
  const bool day = host != nullptr && !host->IsNight();
  int frame = frameCount != 0 ? static_cast<int>(Counter(0) % frameCount) : 0;
  // The flag is read from the cell's section-3 object, not from this one, and it holds the picture
  // at frame 0 by day. Without a host it does not count as day, so the animation runs on.
  if (centre != nullptr && (centre->flags & kFlagDaySilent) != 0 && day) frame = 0;
  SMapObjectKind7::PutStanding(
      *this, cell, view, (flags & kFlagStanding) != 0 ? ViewKindHanging : ViewKindStanding, ImageAt(frame));
  view.hanging = (flags & kFlagStanding) != 0 ? 1 : 0;
  view.code = SMapObjectKind7::StandingCode(*this, entry);
  return 1;
}

const char* SMapObjectKind41::DaySilentSound(const SMapObject& object, const SMapEntry* entry) {
  if (entry != nullptr && (entry->flags & kEntryOff) != 0) return nullptr;
  if ((object.flags & kFlagDaySilent) != 0 && object.IsSurfaceDay()) return nullptr;
  return object.sound1;
}

const char* SMapObjectKind41::GetAmbientSound(const SMapEntry* entry, const SMapCell*) const {
  return DaySilentSound(*this, entry);
}
