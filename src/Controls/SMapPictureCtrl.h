#pragma once

#include <cstdint>

#include "Controls/SCtrl.h"

class SMediaObject;

// The world map of the map dialog with the party's marker and a target marker. Presses and drags go
// straight to the owner's OnCommand with the control's id; the owner reads pointerX and pointerY.
class SMapPictureCtrl : public SCtrl {
 public:
  // The surface at 2 pixels per cell, 42 pixels per 21-cell tile.
  static constexpr int32_t kPixelsPerCell = 2;
  static constexpr int32_t kPixelsPerTile = 42;
  static constexpr const char* kNoMapText = "This world has no map";

  SMapPictureCtrl() { inputMask = kInputPointer; }

  // The current world's map picture, the markers and the offset that brings the party into view.
  void LoadWorldMap();

  int32_t OnPointerDown(int32_t px, int32_t py) override;
  int32_t OnPointerUp(int32_t px, int32_t py) override;
  int32_t OnPointerMove(int32_t px, int32_t py, bool leftHeld) override;
  void Draw() override;

  int32_t offsetX = 0;
  int32_t offsetY = 0;
  SMediaObject* mapPicture = nullptr;
  int32_t mapWidth = 0;
  int32_t mapHeight = 0;
  SMediaObject* hereMarker = nullptr;
  int32_t hereWidth = 0;  // twice the picture's size
  int32_t hereHeight = 0;
  SMediaObject* targetMarker = nullptr;
  int32_t targetWidth = 0;
  int32_t targetHeight = 0;
  uint8_t pressed = 0;
  int32_t pointerX = 0;
  int32_t pointerY = 0;
  int32_t targetColumn = -1;  // -1 hides the target
  int32_t targetRow = -1;

 private:
  // Draws a picture placed at (px, py) with that size, only where it lies inside the control.
  void DrawClipped(const SMediaObject* shown, int32_t px, int32_t py, int32_t w, int32_t h, int32_t factor,
                   bool keyedPicture);
  void Report();
};
