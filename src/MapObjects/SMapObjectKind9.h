#pragma once

#include "MapObjects/SMapObjectLight.h"

// An animated object on a cell side (kind 9): a torch or sign with a looping sound; used, it is a
// passage or shows its entry's text.
class SMapObjectKind9 : public SMapObjectLight {
 public:
  void FillSideView(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                    uint16_t& light) override;
  void FillSideOverlayView(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                           uint16_t& light) override;
  void FillMapSideView(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                       uint16_t& light) override;
  void FillMapSideOverlayView(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                              uint16_t& light) override;
  const char* GetAmbientSound(const SMapEntry* entry, const SMapCell* cell) const override;
  const char* GetAmbientSound2(const SMapEntry* entry, const SMapCell* cell) const override;
  int OnEvent(int event, SDungeonMap* map, SMapEntry* entry, SMapCell* cell, int x, int y,
              bool& changed) override;

  // sound1 unless the entry is off, or the object is silent by day and it is day on a surface map.
  static const char* DaySilentSound(const SMapObject& object, const SMapEntry* entry, bool surface);
  // Fills one side's entries (overlay: the overlay set) with the pictures and placement word.
  static void PutSide(ViewSide& record, int seen, bool overlay, uint16_t position, uint16_t picture,
                      uint16_t companion, uint16_t texture);

 private:
  void MapSide(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record, uint16_t& light,
               bool overlay);
};
