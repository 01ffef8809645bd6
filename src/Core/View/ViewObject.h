#pragma once

#include <cstdint>

enum ViewKind : uint8_t {
  ViewKindNone = 0,
  ViewKindStanding = 1,
  ViewKindWallBlock = 2,
  ViewKindDoor = 3,
  ViewKindCornerSprites = 4,
  ViewKindDecorations = 5,
  ViewKindFloorDecal = 6,
  ViewKindHanging = 7,
  ViewKindBridge = 8,
  ViewKindWallPanels = 9,
  ViewKindCrossPanel = 10,
  ViewKindTerrain = 11,
  ViewKindPlaced = 12,
  ViewKindSpriteSet = 13,
};

// One object appearance of the view; many cells may share it. Elements whose image is 0 are
// absent. x and y hold a cell fraction (0x8000 = 0.5) or a signed pixel offset, by kind.
struct ViewObject {
  uint8_t kind;
  uint8_t mode;
  uint16_t image[7];
  uint16_t variant[7];
  uint16_t x[7];
  uint16_t y[7];
  uint16_t height;
  uint16_t code;
  uint8_t sourcePixels;
  uint8_t hanging;
};
static_assert(sizeof(ViewObject) == 64, "a view object record is 64 bytes");
