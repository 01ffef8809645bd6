/*
 * Draws a floor or hanging hatch and moves the player who steps on it. The entry's kEntryOff bit
 * selects the floor picture and also the kind of move, so what is seen and what happens agree. The
 * target and an optional question come from EntryTarget.
 */
#include "MapObjects/SMapObjectKind15.h"

#include <string>

#include "Core/View/ViewObject.h"
#include "Game/SExplorationHost.h"
#include "Game/SMapCell.h"
#include "Game/SMapEntry.h"

int SMapObjectKind15::FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t&) {
  const bool off = entry != nullptr && (entry->flags & kEntryOff) != 0;
  view.sourcePixels = hasFrameValues;
  view.x[0] = kUnitScale;
  view.y[0] = kUnitScale;
  // The hanging form ignores the off bit, leaves view.code unset and returns kUnitScale instead of
  // 19.
  if ((flags & kFlagStanding) != 0) {
    view.hanging = 1;
    view.kind = ViewKindHanging;
    view.image[0] = ImageAt(0);
    view.variant[0] = cell != nullptr ? TextureValue(cell->section3Texture) : 0;
    return kUnitScale;
  }
  view.kind = ViewKindStanding;
  // A hatch without an entry counts as on and shows picture 1.
  view.image[0] = ImageAt(off ? 0 : 1);
  view.variant[0] = cell != nullptr ? TextureValue(cell->section3Texture) : 0;
  view.code = 19;
  return 19;
}

int SMapObjectKind15::OnEvent(int event, SDungeonMap*, SMapEntry* entry, SMapCell*, int, int, bool&) {
  if (event != kEventStepOn || (flags & kFlagPassage) == 0) return 0;
  std::string target, question;
  SExplorationHost* host = Host();
  if (host == nullptr || !EntryTarget(entry, target, question)) return 0;
  const bool off = (entry->flags & kEntryOff) != 0;
  // With a question the move is queued along with it; without one it is requested directly. An off
  // hatch is a fall in the first case and a hole in the second, while an on hatch uses the ladder
  // in both.
  if (!question.empty())
    host->QueueMoveQuestion(target.c_str(), question.c_str(), off ? kMoveFall : kMoveLadderDown, 1);
  else
    host->MoveToMapObject(target.c_str(), off ? kMoveHole : kMoveLadderDown);
  return 0;
}
