/*
 * Draws an animated object on a cell side, picks its sound and answers a use with a move or a
 * message. The still pass (FillSideView and its overlay twin) and the animated pass (MapSide) each
 * work out a position, a picture and a companion, and PutSide stores them. Both passes fill the
 * same slots, so MapSide replaces the still picture, or leaves it standing when it returns early.
 * PutSide and DaySilentSound are static and also serve kind 40.
 */
#include "MapObjects/SMapObjectKind9.h"

#include <string>
#include "Core/View/ViewSide.h"
#include "Game/SExplorationHost.h"
#include "Game/SMapCell.h"
#include "Game/SMapEntry.h"

void SMapObjectKind9::PutSide(ViewSide& record, int seen, bool overlay, uint16_t position, uint16_t picture,
                              uint16_t companion, uint16_t texture) {
  // The overlay set takes no companion, so that argument is dropped here. The cast keeps the bits
  // of the placement word, though it reads as negative once the top bit is set.
  if (overlay) {
    record.overlayPosition[seen] = static_cast<int16_t>(position);
    record.overlayImage[seen] = picture;
    record.overlayVariant[seen] = texture;
    return;
  }
  record.position[seen] = position;
  record.image[seen] = picture;
  record.panel[seen] = companion;
  record.variant[seen] = texture;
}

void SMapObjectKind9::FillSideView(SMapEntry*, const SMapCell* cell, int side, ViewSide& record, uint16_t&) {
  const int seen = (side + 2) & 3;
  uint16_t position = PlaceOnSide(seen, ImageAt(0), place4, place3);
  if ((flags & kFlagPlacementBit15) != 0) position |= ViewSide::kStandsOut;
  PutSide(record, seen, false, position, ImageAt(0), ImageAt(8),
          SMapObject::SideTextureOf(cell, side, false));
  // Gives 42 to 45 by slot; the overlay pass writes no code.
  record.code[seen] = static_cast<uint16_t>(42 + seen);
}

void SMapObjectKind9::FillSideOverlayView(SMapEntry*, const SMapCell* cell, int side, ViewSide& record,
                                          uint16_t&) {
  const int seen = (side + 2) & 3;
  uint16_t position = PlaceOnSide(seen, ImageAt(0), place4, place3);
  if ((flags & kFlagPlacementBit15) != 0) position |= ViewSide::kStandsOut;
  PutSide(record, seen, true, position, ImageAt(0), ImageAt(8), SMapObject::SideTextureOf(cell, side, true));
}

void SMapObjectKind9::MapSide(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                              uint16_t& light, bool overlay) {
  // These checks come before the light is touched, so an object that is off, or silent by day,
  // adds no light.
  if (entry != nullptr && (entry->flags & kEntryOff) != 0) return;
  if ((flags & kFlagDaySilent) != 0 && IsSurfaceDay()) return;
  // Both counts are divisors below, so an object lacking either set of frames is not animated at
  // all.
  if (frameCount == 0 || frameCount2 == 0) return;
  if (light == 256) light = 512;
  RaiseLight(light, 16u << RandomNext(3));
  const int seen = (side + 2) & 3;
  // Adding the slot puts the sides out of step with each other: with 4 frames and a counter of 5,
  // slot 0 shows picture 2 and slot 1 shows picture 3.
  const uint32_t step = static_cast<uint32_t>(seen) + Counter(1);
  const uint16_t picture = ImageAt(1 + static_cast<int>(step % frameCount));
  const uint16_t companion = ImageAt(9 + static_cast<int>(step % frameCount2));
  // The position is worked out from the current frame, not from picture 0.
  uint16_t position = PlaceOnSide(seen, picture, place4, place3);
  if ((flags & kFlagPlacementBit15) != 0) position |= ViewSide::kStandsOut;
  PutSide(record, seen, overlay, position, picture, companion,
          SMapObject::SideTextureOf(cell, side, overlay));
}

void SMapObjectKind9::FillMapSideView(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                                      uint16_t& light) {
  MapSide(entry, cell, side, record, light, false);
}

void SMapObjectKind9::FillMapSideOverlayView(SMapEntry* entry, const SMapCell* cell, int side,
                                             ViewSide& record, uint16_t& light) {
  MapSide(entry, cell, side, record, light, true);
}

const char* SMapObjectKind9::DaySilentSound(const SMapObject& object, const SMapEntry* entry, bool surface) {
  if (entry != nullptr && (entry->flags & kEntryOff) != 0) return nullptr;
  if (surface && (object.flags & kFlagDaySilent) != 0) {
    const SExplorationHost* host = object.Host();
    // Without a host the hour counts as 0, which is night, so the sound plays.
    const int hour = host != nullptr ? host->GetHour() : 0;
    // Both ends are included: hours 6 and 21 are silent, 5 and 22 are not.
    if (hour >= 6 && hour <= 21) return nullptr;
  }
  return object.sound1;
}

const char* SMapObjectKind9::GetAmbientSound(const SMapEntry* entry, const SMapCell*) const {
  const SExplorationHost* host = Host();
  return DaySilentSound(*this, entry, host != nullptr && host->surfaceWindow != 0);
}

// The qualified call binds to this class's version, so an override of GetAmbientSound in a derived
// class would not change this sound.
const char* SMapObjectKind9::GetAmbientSound2(const SMapEntry* entry, const SMapCell* cell) const {
  return SMapObjectKind9::GetAmbientSound(entry, cell);
}

int SMapObjectKind9::OnEvent(int event, SDungeonMap*, SMapEntry* entry, SMapCell*, int, int, bool&) {
  // This applies to passages too: an entry without npcKey does nothing when used, even with the
  // passage flag set.
  if (event != kEventUse || entry == nullptr || entry->names == nullptr || entry->names->npcKey == nullptr)
    return 0;
  if ((flags & kFlagPassage) != 0) {
    // The passage rule of kind 7, on this object.
    std::string target, question;
    SExplorationHost* host = Host();
    // A passage whose target cannot be read ends here and does not fall back to showing the text.
    if (host == nullptr || !EntryTarget(entry, target, question)) return 0;
    const int mode = entry->state & 7;
    if (!question.empty())
      host->QueueMoveQuestion(target.c_str(), question.c_str(), mode, 0);
    else
      host->MoveToMapObject(target.c_str(), mode);
    return 0;
  }
  // World text: handed over as the message itself, never as a format.
  if (SExplorationHost* host = Host()) host->QueueMessage(entry->names->npcKey, 1, nullptr);
  return 0;
}
