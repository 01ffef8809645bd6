/*
 * Paints the first source that is set, in the order tile image, tile picture, nine-patch, so a
 * tile image hides the other two.
 */
#include "Controls/SPanelCtrl.h"

#include "Controls/SPanels.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Display/Display.h"
#include "Game/SGameContext.h"

void SPanelCtrl::LoadCloudsPicture() {
  tileImage = Daxo::ResourceSystem::Instance().GetOrFail<Daxo::Image>(kCloudsPicture);
}

void SPanelCtrl::Draw() {
  if (tileImage != nullptr) {
    // An empty image would make the remainders below divide by zero.
    if (tileImage->width <= 0 || tileImage->height <= 0) return;
    // Owners let the offsets run on; the tiling repeats every image.
    const int32_t ox = (tileOffsetX % tileImage->width + tileImage->width) % tileImage->width;
    // A remainder keeps the sign of its left side, so the height is added once: at height 100, -30
    // becomes 70 and 250 becomes 50.
    const int32_t oy = (tileOffsetY % tileImage->height + tileImage->height) % tileImage->height;
    display->DrawImageTiled(x, y, tileImage, width, height, ox, oy);
  } else if (tilePicture != nullptr) {
    if (keyed != 0)
      display->DrawTiledKeyed(tilePicture, x, y, width, height);
    else
      display->DrawTiled(tilePicture, x, y, width, height);
  } else if (ninePatch != nullptr) {
    SPanels::DrawNinePatch(Context().GetDisplay(), ninePatch, keyed != 0, x, y, width, height);
  }
}
