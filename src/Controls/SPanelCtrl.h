#pragma once

#include <cstdint>

#include "Controls/SCtrl.h"
#include "Core/GamePictures.h"

class SMediaObject;
struct SNinePatch;
namespace Daxo {
class Image;
}

// A background panel: a scrolling tiled engine image, a tiled picture, or a nine-patch set.
class SPanelCtrl : public SCtrl {
 public:
  static constexpr const char* kCloudsPicture = "controls/death/clouds"_picture;

  void LoadCloudsPicture();
  void Draw() override;

  const SNinePatch* ninePatch = nullptr;
  uint8_t keyed = 0;
  SMediaObject* tilePicture = nullptr;
  const Daxo::Image* tileImage = nullptr;
  int32_t tileOffsetX = 0;
  int32_t tileOffsetY = 0;
};
