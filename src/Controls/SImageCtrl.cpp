/*
 * Shows one source chosen by priority on each draw: an engine image, then a raw thumbnail, then a
 * media-store picture, and last a centred fallback. The Create methods set the image and the
 * control's rectangle, while SetPicture stores a picture's natural size and has UpdatePlacement
 * turn it into the drawn rectangle. The thumbnail and picture paths both read that rectangle, so
 * it must be set before they draw.
 */
#include "Controls/SImageCtrl.h"

#include "Controls/Rgb565.h"
#include "Controls/SPanels.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Display/Display.h"
#include "Game/SControlPictures.h"
#include "Game/SGameContext.h"
#include "Game/SMediaObject.h"

void SImageCtrl::SetFillBlack() {
  fill = 1;
  fillRed = fillGreen = fillBlue = 0;
}

void SImageCtrl::CreateFromName(SWindow* window, const char* name, int32_t px, int32_t py, int32_t w,
                                int32_t h) {
  image = Daxo::ResourceSystem::Instance().GetOrFail<Daxo::Image>(name);
  AddToWindowAt(window, px, py, w, h, 0);
  SetFillBlack();
}

void SImageCtrl::CreateSized(SWindow* window, const char* name, int32_t px, int32_t py) {
  image = Daxo::ResourceSystem::Instance().GetOrFail<Daxo::Image>(name);
  AddToWindowAt(window, px, py, image->width, image->height, 0);
}

void SImageCtrl::CreateFromPicture(SWindow* window, const Daxo::Image* picture, int32_t px, int32_t py,
                                   int32_t w, int32_t h) {
  image = picture;
  AddToWindowAt(window, px, py, w, h, 0);
  SetFillBlack();
}

void SImageCtrl::SetPicture(SMediaObject* shown) {
  thumbnail = nullptr;
  picture = shown;
  keyed = 0;
  fill = 0;
  fillRed = fillGreen = fillBlue = 0;
  if (shown == nullptr) return;
  drawWidth = shown->GetWidth();
  drawHeight = shown->GetHeight();
  // scaled must be cleared first, as UpdatePlacement sets it only when fitting and leaves it alone
  // when the sizes match.
  scaled = 0;
  UpdatePlacement();
}

void SImageCtrl::UpdatePlacement() {
  if (drawWidth == width && drawHeight == height) {
    drawX = x;
    drawY = y;
    return;
  }
  int32_t w = width;
  int32_t h = height;
  // A picture without a size has no proportions to keep.
  if (keepAspect != 0 && drawWidth > 0 && drawHeight > 0) {
    // Full width is tried first, then full height if that is too tall: a 50 x 100 picture in a 100
    // x 50 control would be 200 high, so it becomes 25 x 50.
    h = int32_t(int64_t(drawHeight) * width / drawWidth);
    if (h > height) {
      h = height;
      w = int32_t(int64_t(drawWidth) * height / drawHeight);
    }
  }
  // The natural size is replaced by the fitted one, so a second call starts from the fitted size.
  drawWidth = w;
  drawHeight = h;
  scaled = 1;
  drawX = x + (width - w) / 2;
  drawY = y + (height - h) / 2;
}

void SImageCtrl::FillControl() {
  display->FillRect565(Rgb565::FromRgb888(fillRed, fillGreen, fillBlue), x, y, width, height);
}

void SImageCtrl::DrawThumbnail() {
  FillControl();
  if (width >= drawWidth && height >= drawHeight) {
    display->DrawRgb565Scaled(thumbnail, thumbnailWidth, thumbnailHeight, drawX, drawY, thumbnailWidth,
                              thumbnailHeight, drawWidth, drawHeight);
  } else {
    // When the drawn size exceeds the control nothing is shrunk; the middle is shown, so 300
    // columns in a 200-wide control start at column 50.
    display->DrawRgb565Region(thumbnail, thumbnailWidth, thumbnailHeight, x, y, (thumbnailWidth - width) / 2,
                              (thumbnailHeight - height) / 2, width, height);
  }
}

void SImageCtrl::DrawPicture() {
  if (keyed == 0 && fill != 0) FillControl();
  if (scaled == 0) {
    if (keyed != 0)
      display->DrawKeyed(picture, drawX, drawY);
    else
      display->Draw(picture, drawX, drawY);
  } else if (keyed != 0) {
    display->DrawScaledKeyed(picture, drawX, drawY, drawWidth, drawHeight);
  } else {
    display->DrawScaled(picture, drawX, drawY, drawWidth, drawHeight);
  }
  if (frame == 0) return;
  constexpr int32_t kAllEdges =
      SPanels::kEdgeTop | SPanels::kEdgeLeft | SPanels::kEdgeBottom | SPanels::kEdgeRight;
  // The frame goes round the drawn picture, not the control: with insets of 4, a picture 100 wide
  // gets a frame 108 wide starting 4 to its left.
  const int32_t fx = drawX - frameInsetX;
  const int32_t fy = drawY - frameInsetY;
  const int32_t fw = drawWidth + 2 * frameInsetX;
  const int32_t fh = drawHeight + 2 * frameInsetY;
  if (frameBorder != nullptr)
    SPanels::DrawBorderSet(Context().GetDisplay(), frameBorder, fx, fy, fw, fh, kAllEdges, 0, false);
  else if (frameNinePatch != nullptr)
    SPanels::DrawFrameEdges(Context().GetDisplay(), frameNinePatch, true, fx, fy, fw, fh, kAllEdges, 0);
}

void SImageCtrl::Draw() {
  if (image != nullptr) {
    display->DrawImageScaled(x, y, image, image->width, image->height, width, height);
  } else if (thumbnail != nullptr) {
    DrawThumbnail();
  } else if (picture != nullptr) {
    DrawPicture();
  } else {
    drawX = x;
    drawY = y;
    if (fill != 0) FillControl();
    const SMediaObject* shown = fallback != nullptr ? fallback : Context().Pictures().defaultPicture;
    if (shown != nullptr)
      display->DrawKeyed(shown, x + (width - shown->GetWidth()) / 2, y + (height - shown->GetHeight()) / 2);
  }
}
