#pragma once

#include <cstdint>
#include <string>

#include "Controls/SCtrl.h"

class SMediaObject;
class SMediaVariant;

// One item picture with a count and an optional mark (chosen ingredients). Clicked only when the owner
// sets the pointer bit of its input mask.
class SItemIconCtrl : public SCtrl {
 public:
  int32_t OnPointerDown(int32_t px, int32_t py) override;
  int32_t OnPointerUp(int32_t px, int32_t py) override;
  void Draw() override;

  // Shows the picture (loaded at once) recoloured by the variant, with the count; clears the mark.
  // The third and fifth arguments are not used.
  void SetItem(SMediaObject* newPicture, SMediaVariant* newVariant, int32_t, int32_t newCount, int32_t);

  SMediaObject* picture = nullptr;
  SMediaVariant* variant = nullptr;
  int32_t pictureW = 100;
  int32_t pictureH = 100;
  int32_t count = 0;
  uint8_t mark = 0;

 private:
  std::string countText_;  // the count in number glyphs, made when the count is set
};
