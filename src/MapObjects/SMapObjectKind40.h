#pragma once

#include "MapObjects/SMapObjectKind7.h"

// An animated object standing in a cell (kind 40): a brazier or lamp post; used, a passage.
class SMapObjectKind40 : public SMapObjectKind7 {
 public:
  void FillSideView(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                    uint16_t& light) override;
  void FillSideOverlayView(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                           uint16_t& light) override;
  void FillMapSideView(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                       uint16_t& light) override;
  void FillMapSideOverlayView(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                              uint16_t& light) override;
  // Silent by day by the current map's own surface flag.
  const char* GetAmbientSound(const SMapEntry* entry, const SMapCell* cell) const override;
  const char* GetAmbientSound2(const SMapEntry* entry, const SMapCell* cell) const override;

 private:
  void Side(const SMapCell* cell, int side, ViewSide& record, bool overlay);
  void MapSide(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record, uint16_t& light,
               bool overlay);
};
