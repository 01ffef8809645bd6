/*
 * Draws up to four corner pictures for a cell, taking them from its centre object instead of from
 * this one. Both view methods fetch that centre and pass it to PutCorners, which reads the corners
 * from the cell and the animation step from Counter. The ambient sound is limited to centres of
 * kind 41.
 */
#include "MapObjects/SMapObjectKind27.h"

#include "Core/View/ViewObject.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SMapCell.h"
#include "MapObjects/SMapObjectKind41.h"

// Needs a non-null cell; both callers ensure this, because they find a centre only through a cell.
void SMapObjectKind27::PutCorners(const SMapCell* cell, const SMapObject& centre, ViewObject& view) const {
  const SExplorationHost* host = Host();
  // Without a host it does not count as day, so the pictures are not blanked.
  const bool day = host != nullptr && !host->IsNight();
  const bool dark = centre.kind == 41 && (centre.flags & kFlagDaySilent) != 0 && day;
  int slot = 0;
  for (int corner = 0; corner < 4; ++corner) {
    // The low four bits choose the corners, and slots are filled without gaps: 0x0A puts corner 1
    // in slot 0 and corner 3 in slot 1. A dark corner still takes its slot, with picture 0.
    if ((cell->section3Extra & (1u << corner)) == 0) continue;
    uint16_t picture = 0;
    if (!dark) {
      // Adding the corner number sets the corners out of step: with 4 frames and a counter of 6,
      // corner 0 shows frame 2 and corner 1 frame 3.
      const uint32_t step = static_cast<uint32_t>(corner) + Counter(0);
      picture = centre.ImageAt(centre.frameCount != 0 ? static_cast<int>(step % centre.frameCount) : 0);
    }
    view.image[slot] = picture;
    view.variant[slot] = TextureValue(cell->section3Texture);
    view.x[slot] = SGame::kCornerPositions[corner][0];
    view.y[slot] = SGame::kCornerPositions[corner][1];
    ++slot;
  }
}

int SMapObjectKind27::FillSectionView(SMapEntry*, SMapCell* cell, ViewObject& view, uint16_t&) {
  const SMapObject* centre = cell != nullptr ? cell->GetSection3Object() : nullptr;
  view.kind = ViewKindDecorations;
  if (centre == nullptr) return 0;
  view.sourcePixels = centre->hasFrameValues;
  view.hanging = (centre->flags & kFlagStanding) != 0 ? 1 : 0;
  PutCorners(cell, *centre, view);
  return 0;
}

int SMapObjectKind27::FillSectionViewExtra(SMapEntry*, SMapCell* cell, ViewObject& view, uint16_t&) {
  const SMapObject* centre = cell != nullptr ? cell->GetSection3Object() : nullptr;
  // Refreshes just the corner slots; view.kind, sourcePixels and hanging keep their values.
  if (centre != nullptr && centre->kind == 41) PutCorners(cell, *centre, view);
  return 0;
}

const char* SMapObjectKind27::GetAmbientSound(const SMapEntry* entry, const SMapCell* cell) const {
  const SMapObject* centre = cell != nullptr ? cell->GetSection3Object() : nullptr;
  if (centre == nullptr || centre->kind != 41) return nullptr;
  return SMapObjectKind41::DaySilentSound(*this, entry);
}
