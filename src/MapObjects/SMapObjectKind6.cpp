/*
 * Paints a flat picture into the overlay entries of a side record, at the fixed position
 * kUnitScale. The wall pass and the overlay pass share one body, so running both writes the same
 * entries again.
 */
#include "MapObjects/SMapObjectKind6.h"

#include "Core/View/ViewSide.h"
#include "Game/SMapCell.h"

void SMapObjectKind6::FillSideView(SMapEntry*, const SMapCell* cell, int side, ViewSide& record, uint16_t&) {
  const int seen = (side + 2) & 3;
  const SMapObject* overlay = cell != nullptr ? cell->GetSideOverlayObject(side & 3) : nullptr;
  // The cell's own overlay object supplies the picture; this object stands in when there is no
  // cell or no overlay.
  if (overlay == nullptr) overlay = this;
  record.overlayPosition[seen] = static_cast<int16_t>(kUnitScale);
  record.overlayImage[seen] = overlay->ImageAt(0);
  record.overlayVariant[seen] = cell != nullptr ? TextureValue(cell->sideOverlayTexture[side & 3]) : 0;
}

void SMapObjectKind6::FillSideOverlayView(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                                          uint16_t& light) {
  FillSideView(entry, cell, side, record, light);
}
