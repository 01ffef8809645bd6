#pragma once

#include "MapObjects/SMapObjectPerson.h"

// The kind-18 side figure; on another object's side it goes into the side's second entries. The
// automap shows its second picture beside the cell.
class SMapObjectKind18 : public SMapObject {
 public:
  void FillSideView(SMapEntry*, const SMapCell* cell, int side, ViewSide& record, uint16_t&) override;
};
