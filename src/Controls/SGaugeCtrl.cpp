/*
 * Draws the lower part of a vessel picture in proportion to a stored percentage, which Draw clamps
 * to 0 to 100 on each call.
 */
#include "Controls/SGaugeCtrl.h"

#include <algorithm>

#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Display/Display.h"

int32_t SGaugeCtrl::PercentOf(int64_t current, int64_t maximum) {
  if (maximum == 0) return 0;
  return int32_t(std::min<int64_t>(current * 100 / maximum, 100));
}

void SGaugeCtrl::Create(SWindow* window, const char* pictureName, int32_t px, int32_t py, int32_t command) {
  picture = Daxo::ResourceSystem::Instance().GetOrFail<Daxo::Image>(pictureName);
  AddToWindowAt(window, px, py, picture->width, picture->height, command);
  percent = 100;
}

void SGaugeCtrl::Draw() {
  if (picture == nullptr) return;
  const int32_t w = picture->width;
  const int32_t h = picture->height;
  // An emptied part of the vessel is q per cent of it, from the top.
  const int32_t q = 100 - std::clamp(percent, 0, 100);
  // At 30 per cent q is 70, so a 50-row picture skips 35 rows and draws the last 15 at y + 35,
  // keeping its foot still.
  const int32_t skipped = h * q / 100;
  if (h - skipped <= 0) return;
  display->DrawImagePart(x, y + height * q / 100, 0, skipped, w, h - skipped, picture);
}
