#pragma once

#include <cstdint>

#include "Controls/SCtrl.h"

class SMediaObject;
class SWindow;
struct SBorderSet;
struct SNinePatch;
namespace Daxo {
class Image;
}

// The general picture control: an engine image stretched over it, a raw RGB565 thumbnail, or a
// media-store picture at its size or fitted, with an optional fill and frame; without any of them the
// fallback picture centred. Fires by the touch-action rule once the owner gives it an id.
class SImageCtrl : public SCtrl {
 public:
  SImageCtrl() { inputMask = kInputPointer; }

  // The engine image of that resource, stretched over the rectangle; black fill.
  void CreateFromName(SWindow* window, const char* name, int32_t px, int32_t py, int32_t w, int32_t h);
  // The engine image of that resource at its own size.
  void CreateSized(SWindow* window, const char* name, int32_t px, int32_t py);
  // A given engine image; black fill.
  void CreateFromPicture(SWindow* window, const Daxo::Image* picture, int32_t px, int32_t py, int32_t w,
                         int32_t h);
  // Shows a loaded media-store picture, unscaled when it has the control's size, else fitted.
  void SetPicture(SMediaObject* picture);
  // Where the picture goes: unchanged at the top-left at the control's size, else scaled (keeping
  // its proportions with keepAspect) and centred.
  void UpdatePlacement();

  int32_t OnPointerDown(int32_t px, int32_t py) override { return FireOnTouchDown(px, py); }
  int32_t OnPointerUp(int32_t px, int32_t py) override { return FireOnRelease(px, py); }
  void Draw() override;

  const uint16_t* thumbnail = nullptr;  // RGB565 pixels, not owned
  int32_t thumbnailWidth = 0;
  int32_t thumbnailHeight = 0;
  SMediaObject* picture = nullptr;
  uint8_t keyed = 0;
  uint8_t keepAspect = 0;
  uint8_t scaled = 0;
  SMediaObject* fallback = nullptr;  // null: the game's default picture
  int32_t drawX = 0;
  int32_t drawY = 0;
  int32_t drawWidth = 0;
  int32_t drawHeight = 0;
  uint8_t fill = 0;
  uint8_t fillRed = 0;
  uint8_t fillGreen = 0;
  uint8_t fillBlue = 0;
  uint8_t frame = 0;
  const SNinePatch* frameNinePatch = nullptr;
  const SBorderSet* frameBorder = nullptr;
  int32_t frameInsetX = 0;
  int32_t frameInsetY = 0;
  const Daxo::Image* image = nullptr;

 private:
  void SetFillBlack();
  void FillControl();
  void DrawThumbnail();
  void DrawPicture();
};
