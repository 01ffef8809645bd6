/*
 * Draws stairs as a door-kind view and moves the player when they are used. FillSectionView sets
 * image slots 1 and 3 and then calls FillSectionViewExtra for the linked fires. Bit 0 of the
 * entry's state picks both the picture and the move mode, so what is shown and where it leads stay
 * in step.
 */
#include "MapObjects/SMapObjectStairs.h"

#include <string>

#include "Core/View/ViewObject.h"
#include "Game/SExplorationHost.h"
#include "Game/SMapCell.h"
#include "Game/SMapEntry.h"
#include "MapObjects/SMapObjectDoor.h"

int SMapObjectStairs::FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) {
  const uint16_t texture = cell != nullptr ? TextureValue(cell->section3Texture) : 0;
  view.kind = ViewKindDoor;
  view.sourcePixels = hasFrameValues;
  // The object's own frame values are used when it has them, otherwise the defaults.
  const uint16_t x = hasFrameValues != 0 ? frameValue1 : defaultFrame[0];
  const uint16_t y = hasFrameValues != 0 ? frameValue2 : defaultFrame[1];
  // A state of 1 shows picture 2, for down; a state of 0 or a missing entry shows picture 1.
  const bool down = entry != nullptr && (entry->state & 1) != 0;
  view.image[1] = ImageAt(down ? 2 : 1);
  view.variant[1] = texture;
  view.x[1] = x;
  view.y[1] = y;
  view.image[3] = ImageAt(0);
  view.variant[3] = texture;
  view.x[3] = 0;
  view.y[3] = 0;
  const SExplorationHost* host = Host();
  // The same number goes into view.code and the return value: 34 with a side opening, 33 without
  // one or without a host.
  const int builder = host != nullptr && host->HasSideOpening() ? 34 : 33;
  view.code = static_cast<uint16_t>(builder);
  FillSectionViewExtra(entry, cell, view, light);
  return builder;
}

int SMapObjectStairs::FillSectionViewExtra(SMapEntry*, SMapCell*, ViewObject& view, uint16_t& light) {
  DrawLinkedFires(view, 4, 6, place0, place1, light, 3, ImageAt(0));
  return 0;
}

const char* SMapObjectStairs::GetAmbientSound(const SMapEntry*, const SMapCell*) const {
  return SMapObjectDoor::FireSound(*this);
}

int SMapObjectStairs::OnEvent(int event, SDungeonMap*, SMapEntry* entry, SMapCell*, int, int, bool&) {
  if (event != kEventUse) return 0;
  std::string target, question;
  SExplorationHost* host = Host();
  if (host == nullptr || !EntryTarget(entry, target, question)) return 0;
  // The entry is read only after EntryTarget has succeeded, and an empty question moves the player
  // at once.
  const int mode = (entry->state & 1) != 0 ? kMoveStairsDown : kMoveStairsUp;
  if (!question.empty())
    host->QueueMoveQuestion(target.c_str(), question.c_str(), mode, 0);
  else
    host->MoveToMapObject(target.c_str(), mode);
  return 0;
}
