/*
 * Builds the sprites that stand in a cell: monsters with their effects, item piles and occupants.
 * Each starts from an anchor in fractions of the cell, which ProjectAnchor turns into a screen
 * position and depth; if that fails, the sprite is left out. The image size and a scale for that
 * depth then give a screen rectangle, which is committed with the cell's light. Piles need one
 * step more: their layout is first shrunk and shifted to fit the floor in view.
 */
#include <cmath>

#include "Core/View/ViewCell.h"
#include "Core/View/ViewItemPile.h"
#include "Core/View/ViewMonster.h"
#include "Display/View/SDungeonView.h"
#include "Display/View/ViewBuild.h"
#include "Display/View/ViewHost.h"
#include "Display/View/ViewRenderer.h"
#include "Game/SRawBitmap.h"

namespace {

constexpr float kPileReach = 0.1523f;
// The places span 0.4277 to 0.58 in x, a width of 0.1523 with its middle at 0.50385. Scaling about
// this middle keeps the pile where it is.
constexpr float kPileCentreX = 0.50385f;
constexpr float kPileCentreZ = 0.49655f;

// The ten places of a pile, used in order.
constexpr float kOccupantBuildersPlaces[10][2] = {
    {0.5f, 0.5f},      {0.4277f, 0.4882f}, {0.5644f, 0.5078f}, {0.4843f, 0.4277f}, {0.5156f, 0.5644f},
    {0.4335f, 0.458f}, {0.458f, 0.5566f},  {0.5468f, 0.4423f}, {0.58f, 0.5341f},   {0.4638f, 0.5185f}};

}  // namespace

void ViewRenderer::BuildMonsters(int32_t column, int32_t row) {
  const SDungeonView& view = *host.ViewState();
  const int32_t cellIndex = column + row * view.gridWidth;
  const ViewCell& cell = ViewBuild::CellAt(view, cellIndex);
  const int32_t dx = column - camera.cameraCell[0];
  const int32_t dy = row - camera.cameraCell[1];
  for (int32_t slot = 0; slot < 2; ++slot) {
    // Index 0 marks an empty slot; the second slot is still looked at.
    if (cell.monster[slot] == 0 || view.monsters == nullptr) continue;
    const ViewMonster& monster = view.monsters[cell.monster[slot]];
    // Positions are 16.16 fixed point, so 32768 is half a cell. The height is also multiplied by
    // storeyRatio to match the level heights.
    const float height =
        camera.levelHeights[2] + static_cast<float>(monster.height) / 65536.0f * camera.storeyRatio;
    const ViewPoint anchor{static_cast<float>(monster.x) / 65536.0f, height,
                           static_cast<float>(monster.z) / 65536.0f};
    ViewBuild::SpriteAnchor at{};
    if (!ViewBuild::ProjectAnchor(*this, dx, dy, anchor, at)) continue;
    ViewTextureRef size;
    GetViewImageSize(size, monster.image);
    const float s = ViewBuild::SpriteScale(camera, 0.0f, at.depth) * GetSpriteScaleFactor(monster.image);
    const bool mirrored = (monster.flags & ViewMonster::kMirrored) != 0;
    const ViewBuild::ScreenQuad quad =
        ViewBuild::StandingQuad(at, static_cast<float>(size.width), static_cast<float>(size.height), s,
                                ViewBuild::FootOf(view, monster.image), mirrored);
    ViewBuild::CommitSplitSprite(*this, quad, monster.image, monster.variant, 0, cell.light, cellIndex);

    if (monster.effectSize == 0) continue;
    float effectWidth;
    float effectHeight;
    // effectSize is a percentage of the monster's final scale: 50 draws the effect at half of s.
    float e = static_cast<float>(monster.effectSize) * s / 100.0f;
    uint16_t effectImage = 0;
    uint32_t flags = 0;
    // An animation supplies an ordinary image, whose own scale factor is applied as well.
    // Otherwise the image stays 0 and a flag names one of the view's two special pictures; if that
    // picture is null, the size is 0.
    if (monster.effectAnimation != nullptr) {
      effectImage = monster.effectAnimation[monster.effectFrame];
      ViewTextureRef effectSize;
      GetViewImageSize(effectSize, effectImage);
      effectWidth = static_cast<float>(effectSize.width);
      effectHeight = static_cast<float>(effectSize.height);
      e *= GetSpriteScaleFactor(effectImage);
    } else {
      const bool second = (monster.flags & ViewMonster::kSecondSpecial) != 0;
      const SRawBitmap* special = second ? view.effectPicture : view.polygonPicture;
      flags = second ? ViewPolygon::kSpecialPicture2 : ViewPolygon::kSpecialPicture1;
      effectWidth = special != nullptr ? static_cast<float>(special->width) : 0.0f;
      effectHeight = special != nullptr ? static_cast<float>(special->height) : 0.0f;
    }
    const float cx = (quad.left + quad.right) * 0.5f;
    // A third of the way down the monster: top 30 and bottom 90 give 50.
    const float cy = (2.0f * quad.top + quad.bottom) / 3.0f;
    ViewBuild::ScreenQuad effect{};
    effect.left = cx - effectWidth * e * 0.5f;
    effect.right = cx + effectWidth * e * 0.5f;
    effect.top = cy - effectHeight * e * 0.5f;
    effect.bottom = cy + effectHeight * e * 0.5f;
    // The nudge keeps the effect from sharing the monster's depth.
    effect.depth = at.depth - ViewBuild::kNudge;
    effect.u1 = 1.0f;
    effect.v1 = 1.0f;
    ViewBuild::CommitSplitSprite(*this, effect, effectImage, 0, flags, cell.light, cellIndex);
  }
}

void ViewRenderer::BuildItemPile(int32_t column, int32_t row) {
  const SDungeonView& view = *host.ViewState();
  const int32_t cellIndex = column + row * view.gridWidth;
  const ViewCell& cell = ViewBuild::CellAt(view, cellIndex);
  if (cell.pile == 0 || view.itemPiles == nullptr) return;
  const ViewItemPile& pile = view.itemPiles[cell.pile];

  // Fit the layout to the floor that is visible in front of the eye.
  const float nearest = camera.nearFloorMargin;
  // For each axis, e is the pile's extent, s its scale and m its low edge, so m + e is the high
  // edge. These are the values of the unscaled layout.
  float ex = kPileReach;
  float ez = 0.1377f;
  float sx = 1.0f;
  float sz = 1.0f;
  float mx = 0.4277f;
  float mz = 0.4277f;
  // The layout is only ever shrunk, and each axis separately: a margin of 0.14 narrows x but
  // leaves z. The factor 6.565988 is 1 / 0.1523. A margin of 0.1 gives ex 0.098, sx 0.644 and mx
  // 0.4548, still centred on 0.50385.
  if (nearest < kPileReach) {
    ex = nearest - 1.0f / 512.0f;
    sx = ex * 6.565988f;
    mx = 0.4277f - sx * 0.07615f + 0.07615f;
  }
  if (nearest < 0.1377f) {
    ez = nearest - 1.0f / 512.0f;
    sz = ez * 7.2621636f;
    mz = 0.4277f - sz * 0.06885f + 0.06885f;
  }

  // Shift the pile toward the viewer so that it stays in sight.
  const int32_t playerColumn = view.playerX >> 16;
  const int32_t playerRow = view.playerY >> 16;
  // Distances from the pile's cell to the player's in whole cells; both are 0 in the player's own
  // cell.
  const float dX = static_cast<float>(playerColumn - column);
  const float dZ = static_cast<float>(playerRow - row);
  const bool own = playerColumn == column && playerRow == row;
  const float r = camera.dirR;
  const float q = camera.dirQ;
  const float w = camera.subCellOffset;
  float u = 0.0f;
  float v = 0.0f;
  // Case 4 can shift the pile on both axes, weighted by dirR and dirQ; the other cases move it
  // along one.
  if (camera.facingCase == 4) {
    if (own) {
      const float facing = ViewBuild::FacingDegrees(view);
      // The quadrant decides which edge is fitted. In z it is the high edge below 90 and from 270
      // on, otherwise the low one; in x it is the high edge below 180 and the low one from there
      // on.
      if (facing < 90.0f) {
        v = (nearest - (mz + ez)) * r;
        u = -(nearest - (mx + ex)) * q;
      } else if (facing < 180.0f) {
        v = -(1.0f - mz - nearest) * r;
        u = -(nearest - (mx + ex)) * q;
      } else if (facing < 270.0f) {
        v = -(1.0f - mz - nearest) * r;
        u = (1.0f - mx - nearest) * q;
      } else {
        v = (nearest - (mz + ez)) * r;
        u = (1.0f - mx - nearest) * q;
      }
    } else {
      v = kPileReach * r;
      u = -kPileReach * q;
    }
  } else {
    // The limit of the visible floor, measured from the player's cell. When a branch takes the
    // distance out of it, the sums below put it back: in case 0 with dZ = -1, fitted is nearest +
    // 1 and dZ + fitted is nearest again.
    float fitted = nearest;
    if (own) {
      if (w > 0.0f) fitted = nearest + w;
    } else {
      switch (camera.facingCase) {
        case 0:
          fitted = dZ <= 0.0f ? nearest - dZ : nearest + w;
          break;
        case 1:
          fitted = dX <= 0.0f ? nearest - dX : nearest + w;
          break;
        case 2:
          fitted = dZ < 0.0f ? nearest + w : nearest + dZ;
          break;
        default:
          fitted = dX < 0.0f ? nearest + w : nearest + dX;
          break;
      }
    }
    switch (camera.facingCase) {
      case 0:
        // The shift is at most kPileReach. In the player's own cell with fitted 0.5, the high edge
        // 0.5654 lies beyond the limit, so v is -0.0654 and the edge ends at 0.5.
        v = (mz + ez + kPileReach > dZ + fitted) ? dZ + fitted - (mz + ez) : kPileReach;
        break;
      case 1:
        u = (mx + ex + kPileReach > dX + fitted) ? dX + fitted - (mx + ex) : kPileReach;
        break;
      case 2:
        // The mirrored case moves the low edge. With fitted 0.5 in the player's own cell, v is
        // 0.5723 - 0.5 = 0.0723, which puts that edge at 0.5.
        v = ((1.0f - mz) + kPileReach > fitted - dZ) ? (1.0f - mz) - (fitted - dZ) : -kPileReach;
        break;
      default:
        u = ((1.0f - mx) + kPileReach > fitted - dX) ? (1.0f - mx) - (fitted - dX) : -kPileReach;
        break;
    }
  }

  const int32_t dx = column - camera.cameraCell[0];
  const int32_t dy = row - camera.cameraCell[1];
  const float floor = camera.levelHeights[2];
  for (int32_t i = 0; i < 10; ++i) {
    const uint16_t image = pile.image[i];
    // An empty entry leaves its place free; later items do not move up.
    if (image == 0) continue;
    // Scaled about the centre first and shifted afterwards, so that the shift itself is not
    // shrunk.
    const ViewPoint place{(kOccupantBuildersPlaces[i][0] - kPileCentreX) * sx + kPileCentreX + u, floor,
                          (kOccupantBuildersPlaces[i][1] - kPileCentreZ) * sz + kPileCentreZ + v};
    ViewBuild::SpriteAnchor at{};
    if (!ViewBuild::ProjectAnchor(*this, dx, dy, place, at)) continue;
    ViewTextureRef size;
    GetViewImageSize(size, image);
    const float s = ViewBuild::SpriteScale(camera, -0.1f, at.depth) * GetSpriteScaleFactor(image);
    const ViewBuild::ScreenQuad quad =
        ViewBuild::StandingQuad(at, static_cast<float>(size.width), static_cast<float>(size.height), s,
                                ViewBuild::FootOf(view, image), false);
    ViewBuild::CommitScreenQuad(*this, quad, image, 0, 0, cell.light, ViewSortKey::kLower, cellIndex);
  }
}

void ViewRenderer::BuildOccupant(int32_t column, int32_t row, int32_t slot) {
  const SDungeonView& view = *host.ViewState();
  const int32_t cellIndex = column + row * view.gridWidth;
  const ViewCell& cell = ViewBuild::CellAt(view, cellIndex);
  const uint16_t image = cell.occupantImage[slot];
  if (image == 0) return;
  const float height =
      camera.levelHeights[2] + static_cast<float>(cell.occupantHeight[slot]) / 65536.0f * camera.storeyRatio;
  const ViewPoint anchor{static_cast<float>(cell.occupantX[slot]) / 65536.0f, height,
                         static_cast<float>(cell.occupantZ[slot]) / 65536.0f};
  ViewBuild::SpriteAnchor at{};
  if (!ViewBuild::ProjectAnchor(*this, column - camera.cameraCell[0], row - camera.cameraCell[1], anchor, at))
    return;
  ViewTextureRef size;
  GetViewImageSize(size, image);
  const float s = ViewBuild::SpriteScale(camera, 0.5f, at.depth) * GetSpriteScaleFactor(image);
  // The rectangle is centred on the anchor and its lower edge lies exactly on it, with no foot
  // offset or mirroring. A width of 64 at scale 0.5 around x = 100 reaches from 84 to 116.
  ViewBuild::ScreenQuad quad{};
  quad.left = at.x - static_cast<float>(size.width) * s * 0.5f;
  quad.right = quad.left + static_cast<float>(size.width) * s;
  quad.bottom = at.y;
  quad.top = at.y - static_cast<float>(size.height) * s;
  quad.depth = at.depth;
  quad.u1 = 1.0f;
  quad.v1 = 1.0f;
  ViewBuild::CommitSplitSprite(*this, quad, image, cell.occupantVariant[slot], 0, cell.light, cellIndex);
}
