/*
 * Draws a standing object in two layers, picks its sound and moves the player when a passage is
 * used. FillSectionView puts the object's own picture in layer 0, and FillSectionViewExtra then
 * puts the current frame of the cell's section-4 object in layer 1. PutStanding and
 * BlocksWhenFlagged are static so that kinds outside this class can follow the same rules.
 */
#include "MapObjects/SMapObjectKind7.h"

#include <string>

#include "Core/View/ViewObject.h"
#include "Game/SExplorationHost.h"
#include "Game/SMapCell.h"
#include "Game/SMapEntry.h"

void SMapObjectKind7::PutStanding(const SMapObject& object, const SMapCell* cell, ViewObject& view,
                                  ViewKind kind, uint16_t picture) {
  view.kind = kind;
  view.image[0] = picture;
  view.variant[0] = cell != nullptr ? TextureValue(cell->section3Texture) : 0;
  view.x[0] = kUnitScale;
  view.y[0] = kUnitScale;
  view.sourcePixels = object.hasFrameValues;
}

int SMapObjectKind7::FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) {
  ViewKind kind = ViewKindStanding;
  // The sprite flag wins over the standing flag for the kind, but view.hanging follows the
  // standing flag alone, so an object with both is ViewKindPlaced with hanging set to 1.
  if ((flags & kFlagSprite) != 0)
    kind = ViewKindPlaced;
  else if ((flags & kFlagStanding) != 0)
    kind = ViewKindHanging;
  PutStanding(*this, cell, view, kind, ImageAt(0));
  view.hanging = (flags & kFlagStanding) != 0 ? 1 : 0;
  view.code = StandingCode(*this, entry);
  FillSectionViewExtra(entry, cell, view, light);
  return 1;
}

int SMapObjectKind7::FillSectionViewExtra(SMapEntry* entry, SMapCell* cell, ViewObject& view,
                                          uint16_t& light) {
  if (entry != nullptr && (entry->flags & kEntryOff) != 0) return 0;
  const SMapObject* fire = cell != nullptr ? cell->GetSection4Object() : nullptr;
  // A fire without frames is skipped here, which also keeps the remainder below from dividing by
  // zero. Layer 1 is then left as it was.
  if (fire == nullptr || fire->frameCount == 0) return 0;
  if ((fire->flags & kFlagDaySilent) != 0) {
    // A day-silent fire is neither drawn nor adds light by day on the surface. A fire without that
    // flag is drawn at any hour but does not raise the light.
    if (IsSurfaceDay()) return 0;
    if (light == 256) light = 512;
    RaiseLight(light, 16u << RandomNext(3));
  }
  // With 3 frames and a counter of 7 this is picture 1. The cell cannot be null below, since the
  // fire came from it.
  view.image[1] = fire->ImageAt(static_cast<int>(Counter(2) % fire->frameCount));
  view.variant[1] = TextureValue(cell->section4Texture);
  view.x[1] = place0;
  view.y[1] = place1;
  return 0;
}

const char* SMapObjectKind7::GetAmbientSound(const SMapEntry* entry, const SMapCell* cell) const {
  if (entry != nullptr && (entry->flags & kEntryOff) != 0) return nullptr;
  const SMapObject* fire = cell != nullptr ? cell->GetSection4Object() : nullptr;
  if (fire == nullptr || fire->frameCount == 0) return nullptr;
  // The sound goes by this object's day-silent flag, while the drawing goes by the fire's.
  if ((flags & kFlagDaySilent) != 0 && IsSurfaceDay()) return nullptr;
  return sound1;
}

int SMapObjectKind7::OnEvent(int event, SDungeonMap*, SMapEntry* entry, SMapCell*, int, int, bool&) {
  if (event == kEventUse && (flags & kFlagPassage) != 0) UsePassage(entry);
  return 0;
}

void SMapObjectKind7::UsePassage(const SMapEntry* entry) const {
  std::string target, question;
  SExplorationHost* host = Host();
  if (host == nullptr || !EntryTarget(entry, target, question)) return;
  // Read only after EntryTarget has succeeded. The mask keeps the low three bits: a state of 13
  // gives mode 5.
  const int mode = entry->state & 7;
  if (!question.empty())
    host->QueueMoveQuestion(target.c_str(), question.c_str(), mode, 0);
  else
    host->MoveToMapObject(target.c_str(), mode);
}

bool SMapObjectKind7::BlocksWhenFlagged(const SMapObject& object, const SMapEntry* entry) {
  return (object.flags & kFlagBlocks) != 0 && (entry == nullptr || (entry->flags & kEntryVisible) != 0);
}
