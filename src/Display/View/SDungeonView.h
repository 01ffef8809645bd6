#pragma once

#include <cstdint>

class SMediaObject;
class SMediaVariant;
struct SRawBitmap;
struct ViewCell;
struct ViewUpperCell;
struct ViewFloor;
struct ViewObject;
struct ViewSide;
struct ViewItemPile;
struct ViewMonster;

// The first-person view state: the exploration state writes it before every frame and the view
// only reads it. Every table is indexed from 1; index 0 means none.
class SDungeonView {
 public:
  SDungeonView() = default;

  int32_t playerX = 0;  // 16.16 cell units, the cell centre at .5
  int32_t playerY = 0;
  int32_t facing = 0;    // 16.16 degrees: 0 north, 90 west, 180 south, 270 east
  int32_t skyAngle = 0;  // 16.16 degrees
  const char* skyName = nullptr;
  uint16_t gridWidth = 0;
  uint16_t gridHeight = 0;
  const ViewCell* cells = nullptr;  // row-major
  const ViewUpperCell* upperCells = nullptr;
  const ViewFloor* floors = nullptr;
  const ViewObject* objects = nullptr;
  const ViewSide* sides = nullptr;
  const ViewItemPile* itemPiles = nullptr;
  const ViewMonster* monsters = nullptr;
  // Per image index.
  SMediaObject* const* images = nullptr;
  const SRawBitmap* const* rawBitmaps = nullptr;
  const int16_t* footOffsets = nullptr;
  // Per variant index.
  const uint16_t* const* variantPalettes = nullptr;
  SMediaVariant* const* variants = nullptr;
  uint16_t flags = 0;  // bit 0 open sky, bit 2 rain, bit 3 no rain over the hands
  uint16_t ceilingImage = 0;
  uint16_t ceilingVariant = 0;
  int32_t fogStart = 0;  // view units, 336 per cell
  int32_t fogEnd = 0;
  uint16_t ambientColour = 0;  // RGB565, the fog colour
  // Logical units.
  int32_t viewX = 0;
  int32_t viewY = 0;
  int32_t viewWidth = 2;
  int32_t viewHeight = 2;
  SRawBitmap* polygonPicture = nullptr;
  SRawBitmap* effectPicture = nullptr;
  uint8_t outdoor = 0;
  // The exploration state's clock in minutes: the view's fog and far depths follow day and night.
  uint32_t gameMinutes = 0;
  // Hand sprites.
  uint16_t offHandImage = 0;
  uint16_t offHandVariant = 0;
  uint16_t offHandHeightPercent = 0;
  uint16_t offHandWidthPercent = 0;
  uint8_t offHandMirrored = 0;
  uint16_t mainHandImage = 0;
  uint16_t mainHandVariant = 0;
  uint16_t mainHandHeightPercent = 0;
  uint16_t mainHandWidthPercent = 0;
  uint8_t twoHanded = 0;
  uint8_t mainHandFixed = 0;
  uint8_t mainHandCentred = 0;
  uint16_t offHandTargetHeight = 96;
  uint16_t offHandTargetWidth = 96;
  uint16_t mainHandTargetHeight = 0;
  uint16_t mainHandTargetWidth = 96;
  // The main hand is drawn at its full size at once.
  uint8_t forceFullSize = 0;
  // Raise counters: a hand drawn anew starts at kRaiseStart; the main hand is up at kMainRaised,
  // the off hand at kOffRaised.
  static constexpr int32_t kRaiseStart = 2;
  static constexpr int32_t kMainRaised = 380;
  static constexpr int32_t kOffRaised = 320;
  int32_t mainRaise = kRaiseStart;
  int32_t offRaise = kRaiseStart;

  // Eases the drawn hand percentages toward their targets by the raise counters; the counters
  // themselves are left alone.
  void ScaleHandSprites();
};
