/*
 * Draws a side figure, using the second entries only if the side holds a different object; a null
 * cell or empty side uses the first.
 */
#include "MapObjects/SMapObjectKind18.h"

#include "Game/SMapCell.h"

void SMapObjectKind18::FillSideView(SMapEntry*, const SMapCell* cell, int side, ViewSide& record, uint16_t&) {
  const SMapObject* owner = cell != nullptr ? cell->GetSideObject(side & 3) : nullptr;
  SMapObjectPerson::PutFigure(*this, cell, side, record, owner != nullptr && owner != this, 0);
}
