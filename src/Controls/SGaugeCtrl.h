#pragma once

#include <cstdint>

#include "Controls/SCtrl.h"

class SWindow;
namespace Daxo {
class Image;
}

// A vessel filled to a percentage: only the lower part of its picture shows.
class SGaugeCtrl : public SCtrl {
 public:
  // The percentage a gauge shows for a pool: current x 100 / maximum, at most 100; 0 without a maximum.
  static int32_t PercentOf(int64_t current, int64_t maximum);

  // Places the gauge at (x, y) with the size of the picture of that resource, full.
  void Create(SWindow* window, const char* pictureName, int32_t px, int32_t py, int32_t command);
  void SetPercent(int32_t value) { percent = value; }
  void Draw() override;

  const Daxo::Image* picture = nullptr;
  int32_t percent = 100;
};
