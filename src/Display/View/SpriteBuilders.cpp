/*
 * Turns the objects of a dungeon cell into textured screen quads. The Build methods unpack an
 * object's positions, pick a height from the camera's level heights and hand an anchor to
 * EmitAnchoredSprite or EmitFloorSprite, which project it and scale the image by depth. For
 * standing and placed objects element 0 must go first, because the rectangle it reports is the
 * frame in which elements 1 to 5 are laid out. Sprite sets, decoration groups and corner copies
 * anchor their sprites independently instead. Light comes from the object's cell, and the cell
 * index is passed along as the tie value.
 */
#include <cmath>

#include "Core/View/ViewCell.h"
#include "Core/View/ViewObject.h"
#include "Display/View/SDungeonView.h"
#include "Display/View/ViewBuild.h"
#include "Display/View/ViewHost.h"
#include "Display/View/ViewRenderer.h"
#include "Display/View/ViewSpriteRect.h"

namespace {

// Maps 0 to 65535 onto 0 up to just under 1: 32768 becomes 0.5, and 65535 still falls short of the
// cell's far edge.
float Fraction(uint16_t value) {
  return static_cast<float>(value) / 65536.0f;
}

// Emits the quad at depth z, split at the storey line unless told not to.
void EmitQuad(ViewRenderer& renderer, const ViewBuild::ScreenQuad& quad, bool noSplit, uint16_t image,
              uint16_t variant, uint16_t light, int32_t tie) {
  if (!noSplit) {
    ViewBuild::CommitSplitSprite(renderer, quad, image, variant, 0, light, tie);
    return;
  }
  ViewBuild::CommitScreenQuad(renderer, quad, image, variant, 0, light, ViewSortKey::kLower, tie);
}

}  // namespace

// Returns false, with placed left unwritten, when the anchor cannot be projected, so callers must
// check the result before reading placed. On success placed holds the depth, edges and scale that
// attached elements need.
bool ViewRenderer::EmitAnchoredSprite(int32_t tie, int32_t dx, int32_t dy, const ViewPoint& anchor, float k,
                                      bool hang, bool noSplit, uint16_t image, uint16_t variant,
                                      uint16_t light, ViewSpriteRect& placed) {
  ViewBuild::SpriteAnchor at{};
  if (!ViewBuild::ProjectAnchor(*this, dx, dy, anchor, at)) return false;
  const float z = at.depth;
  ViewTextureRef size;
  GetViewImageSize(size, image);
  const float s = ViewBuild::SpriteScale(camera, k, z) * GetSpriteScaleFactor(image);
  const float w = static_cast<float>(size.width);
  const float h = static_cast<float>(size.height);
  const float f = ViewBuild::FootOf(*host.ViewState(), image);
  ViewBuild::ScreenQuad quad{};
  quad.left = at.x - w * s * 0.5f;
  quad.right = quad.left + w * s;
  // The anchor lies f image rows from the bottom edge of a standing sprite and f rows from the top
  // edge of a hanging one. With h = 100, f = 10, s = 2 and at.y = 300, standing spans 120 to 320
  // and hanging spans 280 to 480; both are h * s tall.
  if (hang) {
    quad.top = at.y - f * s;
    quad.bottom = at.y + (h - f) * s;
  } else {
    quad.top = at.y - (h - f) * s;
    quad.bottom = at.y + f * s;
  }
  quad.depth = z;
  quad.u1 = 1.0f;
  quad.v1 = 1.0f;
  placed = ViewSpriteRect{z, quad.left, quad.top, quad.right, quad.bottom, s};
  EmitQuad(*this, quad, noSplit, image, variant, light, tie);
  return true;
}

// Offsets and size are in image pixels and both use the parent's scale, so the child's own scale
// factor plays no part. With parentLeft 100, offsetX 10, scale 2 and width 30, the quad runs from
// 120 to 180.
void ViewRenderer::EmitAttachedSprite(int32_t tie, float offsetX, float offsetY, float spriteScale,
                                      float depth, uint16_t image, uint16_t variant, uint16_t light,
                                      float parentLeft, float parentTop) {
  ViewTextureRef size;
  GetViewImageSize(size, image);
  ViewBuild::ScreenQuad quad{};
  quad.left = parentLeft + offsetX * spriteScale;
  quad.right = parentLeft + (offsetX + static_cast<float>(size.width)) * spriteScale;
  quad.top = parentTop + offsetY * spriteScale;
  quad.bottom = parentTop + (offsetY + static_cast<float>(size.height)) * spriteScale;
  quad.depth = depth;
  quad.u1 = 1.0f;
  quad.v1 = 1.0f;
  EmitQuad(*this, quad, false, image, variant, light, tie);
}

// Offsets are in the parent's source pixels, while the child's size is in view pixels and is first
// converted to source pixels by sw / vw. For a parent 64 view pixels, 128 source pixels and 256
// screen pixels wide, offsetX 16 lands 32 screen pixels in, and a child 32 wide becomes 64 source
// or 128 screen pixels, ending at 160.
void ViewRenderer::EmitAttachedSpriteSource(int32_t tie, float offsetX, float offsetY, float depth,
                                            uint16_t image, uint16_t variant, uint16_t light,
                                            const ViewTextureRef& parentSize, const ViewSpriteRect& parent,
                                            float parentSourceWidth, float parentSourceHeight) {
  ViewTextureRef size;
  GetViewImageSize(size, image);
  const float vw = static_cast<float>(parentSize.width);
  const float vh = static_cast<float>(parentSize.height);
  // A parent without a source size of its own is measured in its view pixels.
  const float sw = parentSourceWidth > 0.0f ? parentSourceWidth : vw;
  const float sh = parentSourceHeight > 0.0f ? parentSourceHeight : vh;
  // Guards the divisions below. Once the view size is positive, sw and sh are positive too, since
  // they fall back to it.
  if (!(vw > 0.0f) || !(vh > 0.0f)) return;
  const float pw = parent.right - parent.left;
  const float ph = parent.bottom - parent.top;
  ViewBuild::ScreenQuad quad{};
  quad.left = parent.left + offsetX * pw / sw;
  quad.right = parent.left + (static_cast<float>(size.width) * sw / vw + offsetX) * pw / sw;
  quad.top = parent.top + offsetY * ph / sh;
  quad.bottom = parent.top + (static_cast<float>(size.height) * sh / vh + offsetY) * ph / sh;
  quad.depth = depth;
  quad.u1 = 1.0f;
  quad.v1 = 1.0f;
  EmitQuad(*this, quad, false, image, variant, light, tie);
}

// Rests the image's bottom edge on the anchor, with no foot offset, and commits it unsplit.
// Mirroring swaps u0 and u1, so the picture flips while the quad stays where it is.
void ViewRenderer::EmitFloorSprite(int32_t dx, int32_t dy, const ViewPoint& anchor, uint16_t image,
                                   uint16_t variant, bool mirrored, int32_t cellIndex) {
  ViewBuild::SpriteAnchor at{};
  if (!ViewBuild::ProjectAnchor(*this, dx, dy, anchor, at)) return;
  const float z = at.depth;
  ViewTextureRef size;
  GetViewImageSize(size, image);
  const float s = ViewBuild::SpriteScale(camera, 0.0f, z) * GetSpriteScaleFactor(image);
  ViewBuild::ScreenQuad quad{};
  quad.left = at.x - static_cast<float>(size.width) * s * 0.5f;
  quad.right = quad.left + static_cast<float>(size.width) * s;
  quad.bottom = at.y;
  quad.top = at.y - static_cast<float>(size.height) * s;
  quad.depth = z;
  quad.u0 = mirrored ? 1.0f : 0.0f;
  quad.u1 = mirrored ? 0.0f : 1.0f;
  quad.v1 = 1.0f;
  const uint16_t light = ViewBuild::CellAt(*host.ViewState(), cellIndex).light;
  ViewBuild::CommitScreenQuad(*this, quad, image, variant, 0, light, ViewSortKey::kLower, cellIndex);
}

namespace {

// Elements 1 to 5 placed in the frame of element 0.
void EmitAttachedElements(ViewRenderer& renderer, int32_t cellIndex, const ViewObject& object,
                          const ViewSpriteRect& parent, uint16_t light) {
  // Attached elements share one depth, a nudge less than the parent's, so they do not tie with it
  // on depth.
  const float depth = parent.depth - ViewBuild::kNudge;
  ViewTextureRef parentSize;
  float sourceWidth = 0.0f;
  float sourceHeight = 0.0f;
  // The parent's sizes are fetched once for the loop; without sourcePixels they stay unset and the
  // other branch does not read them.
  if (object.sourcePixels != 0)
    renderer.GetViewImageSizes(parentSize, object.image[0], sourceWidth, sourceHeight);
  for (int32_t i = 1; i <= 5; ++i) {
    // Image 0 marks an empty slot. Later slots may still be filled, so the loop goes on.
    if (object.image[i] == 0) continue;
    if (object.sourcePixels != 0) {
      renderer.EmitAttachedSpriteSource(
          cellIndex, ViewBuild::Signed(object.x[i]), ViewBuild::Signed(object.y[i]), depth, object.image[i],
          object.variant[i], light, parentSize, parent, sourceWidth, sourceHeight);
    } else {
      renderer.EmitAttachedSprite(cellIndex, ViewBuild::Signed(object.x[i]), ViewBuild::Signed(object.y[i]),
                                  parent.scale, depth, object.image[i], object.variant[i], light, parent.left,
                                  parent.top);
    }
  }
}

}  // namespace

void ViewRenderer::BuildStandingObject(int32_t dx, int32_t dy, int32_t cellIndex, const ViewObject& object) {
  const SDungeonView& view = *host.ViewState();
  const int32_t mask = GetCellKind2Mask(cellIndex);
  const uint16_t light = ViewBuild::CellAt(view, cellIndex).light;
  float height;
  // Hanging objects take a fixed level, picked by the cell's mask. Others rise from level 2 by a
  // fraction of storeyRatio: a height of 32768 adds half of it.
  if (object.kind == ViewKindHanging) {
    height = camera.levelHeights[mask == 2 ? 3 : 4];
  } else {
    height = camera.levelHeights[2] + Fraction(object.height) * camera.storeyRatio;
  }
  // With sourcePixels set, the object's own flag overrides its kind here.
  const bool hang = object.sourcePixels != 0 ? object.hanging != 0 : object.kind == ViewKindHanging;
  // This choice covers element 0 alone; attached elements are emitted with splitting on.
  const bool noSplit =
      mask == 2 || ViewBuild::KindOf(ViewBuild::UpperObjectOf(view, cellIndex)) == ViewKindTerrain;
  ViewSpriteRect placed;
  const ViewPoint anchor{Fraction(object.x[0]), height, Fraction(object.y[0])};
  // If element 0 cannot be projected there is no frame to attach to, so the other elements are
  // dropped with it.
  if (!EmitAnchoredSprite(cellIndex, dx, dy, anchor, 0.5f, hang, noSplit, object.image[0], object.variant[0],
                          light, placed)) {
    return;
  }
  EmitAttachedElements(*this, cellIndex, object, placed, light);
}

// Differs from a standing object in three ways: the scale argument is 1.0 instead of 0.5, the
// sprite may be split whatever the mask or upper object, and it hangs only if both sourcePixels
// and hanging are set.
void ViewRenderer::BuildPlacedObject(int32_t dx, int32_t dy, int32_t cellIndex, const ViewObject& object) {
  const uint16_t light = ViewBuild::CellAt(*host.ViewState(), cellIndex).light;
  const float height = camera.levelHeights[2] + Fraction(object.height) * camera.storeyRatio;
  const bool hang = object.sourcePixels != 0 && object.hanging != 0;
  ViewSpriteRect placed;
  const ViewPoint anchor{Fraction(object.x[0]), height, Fraction(object.y[0])};
  if (!EmitAnchoredSprite(cellIndex, dx, dy, anchor, 1.0f, hang, false, object.image[0], object.variant[0],
                          light, placed)) {
    return;
  }
  EmitAttachedElements(*this, cellIndex, object, placed, light);
}

void ViewRenderer::BuildSpriteSet(int32_t dx, int32_t dy, int32_t cellIndex, const ViewObject& object) {
  const uint16_t light = ViewBuild::CellAt(*host.ViewState(), cellIndex).light;
  // The height is read as signed here, so an element can sit below level 2: 0xC000 is -16384, a
  // quarter of storeyRatio down, where Fraction would give three quarters up.
  const float height = camera.levelHeights[2] + static_cast<float>(static_cast<int16_t>(object.height)) /
                                                    65536.0f * camera.storeyRatio;
  for (int32_t i = 0; i <= 5; ++i) {
    if (object.image[i] == 0) continue;
    ViewSpriteRect placed;
    const ViewPoint anchor{Fraction(object.x[i]), height, Fraction(object.y[i])};
    // The result is ignored on purpose of independence: an element that fails to project does not
    // stop the rest.
    EmitAnchoredSprite(cellIndex, dx, dy, anchor, 0.5f, false, false, object.image[i], object.variant[i],
                       light, placed);
  }
}

void ViewRenderer::BuildDecorationGroup(int32_t dx, int32_t dy, int32_t cellIndex, const ViewObject& object) {
  const uint16_t light = ViewBuild::CellAt(*host.ViewState(), cellIndex).light;
  const int32_t mask = GetCellKind2Mask(cellIndex);
  for (int32_t i = 0; i <= 5; ++i) {
    if (object.image[i] == 0) continue;
    // Decided per image unless sourcePixels is set, so one group can mix hanging and standing
    // elements. The height below follows the same choice, and object.height is not used.
    const bool hang = object.sourcePixels != 0 ? object.hanging != 0 : IsHangingDecoration(object.image[i]);
    const float height = hang ? camera.levelHeights[mask == 2 ? 3 : 4] : camera.levelHeights[2];
    ViewSpriteRect placed;
    const ViewPoint anchor{Fraction(object.x[i]), height, Fraction(object.y[i])};
    EmitAnchoredSprite(cellIndex, dx, dy, anchor, 0.5f, hang, false, object.image[i], object.variant[i],
                       light, placed);
  }
}

// Draws image 0 four times, once near each corner of the cell, and shifts all four together as the
// view turns.
void ViewRenderer::BuildCornerSprites(int32_t dx, int32_t dy, int32_t cellIndex, const ViewObject& object) {
  ViewTextureRef size;
  GetViewImageSize(size, object.image[0]);
  const float w = static_cast<float>(size.width);
  const float h = w / 672.0f;
  // Whole degrees, rounded toward minus infinity.
  const int32_t facing = host.ViewState()->facing >> 16;
  const float f = static_cast<float>(facing);
  const float c = w / (336.0f * 180.0f);
  float e;
  float d;
  // The shift (e, d) moves continuously through the four ranges, and its two parts add up in size
  // to the inset h. For an image 168 wide h is 0.25: facing 0 gives (0, 0.25), 45 gives (0.125,
  // 0.125) and 90 gives (0.25, 0). Copies thus stay inside the cell while h is at most 0.5.
  if (facing < 90) {
    e = f * c;
    d = (90.0f - f) * c;
  } else if (facing < 180) {
    e = (180.0f - f) * c;
    d = (90.0f - f) * c;
  } else if (facing < 270) {
    e = (180.0f - f) * c;
    d = (f - 270.0f) * c;
  } else {
    e = (f - 360.0f) * c;
    d = (f - 270.0f) * c;
  }

  // Which of the four copies are mirrored: bit i for copy i.
  uint32_t mirrored;
  // Facing is grouped into quarters centred on 0, 90, 180 and 270. Cells to one side mirror all
  // copies, cells to the other side none, and the cells straight ahead or behind mirror the two
  // copies on the mirrored side: 0x9 is copies 0 and 3, the pair at low x.
  if (facing >= 315 || facing < 45) {
    mirrored = dx < 0 ? 0xFu : dx > 0 ? 0u : 0x9u;
  } else if (facing < 135) {
    mirrored = dy > 0 ? 0xFu : dy < 0 ? 0u : 0xCu;
  } else if (facing < 225) {
    mirrored = dx > 0 ? 0xFu : dx < 0 ? 0u : 0x6u;
  } else {
    mirrored = dy < 0 ? 0xFu : dy > 0 ? 0u : 0x3u;
  }

  const float level = camera.levelHeights[2];
  // The order must match the mask bits above: 0 and 3 have low x, 0 and 1 low y.
  const ViewPoint places[4] = {{h + e, level, h + d},
                               {1.0f - h + e, level, h + d},
                               {1.0f - h + e, level, 1.0f - h + d},
                               {h + e, level, 1.0f - h + d}};
  for (int32_t i = 0; i < 4; ++i) {
    EmitFloorSprite(dx, dy, places[i], object.image[0], object.variant[0], (mirrored & (1u << i)) != 0,
                    cellIndex);
  }
}
