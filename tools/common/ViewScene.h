#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Core/View/ViewCell.h"
#include "Core/View/ViewFloor.h"
#include "Core/View/ViewItemPile.h"
#include "Core/View/ViewMonster.h"
#include "Core/View/ViewObject.h"
#include "Core/View/ViewSide.h"
#include "Core/View/ViewUpperCell.h"
#include "Display/View/SDungeonView.h"

class SMediaObject;
struct SRawBitmap;

namespace OrvaneTools {

// A small hand-made first-person scene with procedural pictures, for golden frames and the view
// benchmark: a dungeon (a corridor with a half-open door into a room with a pit, wall decorations,
// a standing sprite, a monster and an item pile) or an outdoor tile with terrain under the sky.
class ViewScene {
 public:
  enum Picture : uint16_t {
    kNone = 0,
    kStoneWall,
    kFlagstones,
    kCeiling,
    kPitWall,
    kDoorFrame,
    kDoorLeaf,
    kCreature,
    kBarrel,
    kTorch,
    kBanner,
    kBannerSide,
    kCrack,
    kCoin,
    kGem,
    kPotion,
    kSparkle,
    kGrass,
    kBank,
    kTree,
    kBush,
    kSky,
    kWeb,
    kWebTorn,
    kForce,
    kStairsUp,
    kStairsDown,
    kPortal0,
    kPortal1,
    kPortal2,
    kPortal3,
    kPictureCount
  };

  ViewScene();
  ~ViewScene();
  ViewScene(const ViewScene&) = delete;
  ViewScene& operator=(const ViewScene&) = delete;

  void MakeDungeon();
  void MakeOutdoor();
  // A bare room of 7 x 7 cells (walls all round, flagstones, one storey) whose cells a caller
  // fills with records made elsewhere, then publishes.
  void MakeBareRoom();
  void SetCentre(int32_t column, int32_t row, const ViewObject& object);
  void SetSide(int32_t column, int32_t row, const ViewSide& side);
  void Publish();
  // The player in the middle of a cell, facing in whole degrees (0 north, 90 west).
  void Place(int32_t column, int32_t row, int32_t facingDegrees);

  SDungeonView view;

 private:
  void Reset(uint16_t width, uint16_t height);
  ViewCell& CellAt(int32_t column, int32_t row);
  ViewUpperCell& UpperAt(int32_t column, int32_t row);
  uint16_t AddObject(const ViewObject& object);
  uint16_t AddSide(const ViewSide& side);

  std::vector<std::vector<uint16_t>> words_;
  std::vector<std::unique_ptr<SMediaObject>> media_;
  std::vector<SMediaObject*> images_;
  std::vector<SRawBitmap*> raws_;
  std::vector<int16_t> feet_;
  std::vector<ViewCell> cells_;
  std::vector<ViewUpperCell> upper_;
  std::vector<ViewFloor> floors_;
  std::vector<ViewObject> objects_;
  std::vector<ViewSide> sides_;
  std::vector<ViewItemPile> piles_;
  std::vector<ViewMonster> monsters_;
};

}  // namespace OrvaneTools
