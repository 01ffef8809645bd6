#pragma once

#include <cstdint>

// The first-person view's model constants and the camera values it recomputes every frame. All
// distances are in cells unless named pixels; rows and columns are window pixels relative to the
// view rectangle.
struct ViewCamera {
  // What the frame reads besides the view rectangle.
  struct DepthInputs {
    int32_t fogStart = 0;  // view units
    int32_t fogEnd = 0;
    bool outdoor = false;
    uint32_t gameMinutes = 0;
    int32_t viewRadius = 0;
    const char* skyName = nullptr;
  };

  ViewCamera();

  // viewWidth = 380 + extraViewSize and the ratios that follow from it.
  void SetViewWidth(int32_t extraViewSize);
  // The near clipping and sprite depths of a screen layout code.
  void SetNearDepths(int32_t screenLayoutCode);

  // The view rectangle in window pixels of a logical one: rounded to pixel edges, at least 2 x 2.
  static void MapViewRect(int32_t x, int32_t y, int32_t width, int32_t height, float scale, float offsetX,
                          float offsetY, float out[4]);

  // Focal and fog depths, far depth, projection offsets and the background rows.
  void SetUpViewDepths(const float viewRect[4], const DepthInputs& inputs);
  // Facing case, direction, eye position, traversal triangle and the sky scroll.
  void SetUpCamera(int32_t positionX, int32_t positionY, int32_t facing, int32_t skyAngle);
  void SetUpSkyScroll(int32_t skyAngle, int32_t facing);

  static bool IsDay(uint32_t gameMinutes);
  // The fractional part, signed like the value.
  static float Frac(float value);

  // Constants.
  float storeyRatio;
  float widthRatio;
  float levelHeights[5];
  int32_t traversalMargin = 2;
  float viewWidth = 380.0f;
  float cellUnits = 336.0f;
  float storeyHeight = 240.0f;
  float eyeHeight = 170.0f;
  float horizonLift = 70.0f;
  float fieldOfView = 60.0f;
  float skyBandTop = 10.0f;
  float skyBandBottom = 110.0f;
  uint16_t lightColour = 0xFFFF;
  uint8_t deepFarFill = 1;
  float nearClipDepth = 0.4375f;
  float spriteNearDepth = 0.625f;

  // Recomputed every frame.
  float focalDistance = 0.0f;
  float cameraSetback = 0.0f;
  float nearFloorMargin = 0.0f;
  float farDepth = 0.0f;
  float fogStartDepth = 0.0f;
  float fogEndDepth = 0.0f;
  int32_t facingCase = 0;
  float focalLength = 0.0f;
  float dirR = 1.0f;
  float dirQ = 0.0f;
  float cameraPos[2] = {0.0f, 0.0f};
  float traversalLeft[2] = {0.0f, 0.0f};
  float traversalRight[2] = {0.0f, 0.0f};
  int32_t cameraCell[2] = {0, 0};
  float projOffsetX = 0.0f;
  float projOffsetY = 0.0f;
  float subCellOffset = 0.0f;

  // Background rows and the sky scroll.
  float viewPixelWidth = 2.0f;
  float viewPixelHeight = 2.0f;
  float floorFarRow = 0.0f;
  float farFillTop = 0.0f;
  float farFillBottom = 0.0f;
  float skyBandTopPixels = 0.0f;
  float skyBandBottomPixels = 0.0f;
  float skyBottomRow = 0.0f;
  float skySplitX = 0.0f;
  float skyU0 = 0.0f;
  float skyU1 = 0.0f;
  float skyU2 = 0.0f;
  float skyV0 = 0.0f;
  float skyV1 = 0.0f;
};
