#include <algorithm>
#include <cmath>
#include <utility>

#include "Core/View/ViewCell.h"
#include "Core/View/ViewItemPile.h"
#include "Core/View/ViewSide.h"
#include "Core/View/ViewUpperCell.h"
#include "Display/View/SDungeonView.h"
#include "Display/View/ViewBuild.h"
#include "Display/View/ViewHost.h"
#include "Display/View/ViewRenderer.h"

namespace {

constexpr int8_t kKeyedMode = 14;
constexpr int8_t kGrazingMode = 13;

struct Packed {
  int32_t x;
  int32_t z;
  int32_t y;
};

Packed Unpack(uint16_t position) {
  return Packed{static_cast<int32_t>(position & 31u) - 1, static_cast<int32_t>((position >> 5) & 31u) - 1,
                static_cast<int32_t>((position >> 10) & 31u) - 1};
}

// The shade of a point at a depth, as the commit computes it.
float ShadeAt(const ViewCamera& camera, float depth, uint16_t light) {
  return (camera.fogEndDepth - depth) * (static_cast<float>(light) * 0.00390625f) /
         (camera.fogEndDepth - camera.fogStartDepth);
}

enum Wall { kSideBuildersWest, kSideBuildersEast, kSideBuildersNorth, kSideBuildersSouth, kNoWall };

// One corner of a wall decoration's quad: cell-local position, height and texture coordinate.
struct QuadCorner {
  float x;
  float z;
  float h;
  float u;
  float v;
};

// What every decoration of one side record shares: the cell, its storey and where the camera is.
struct SideCell {
  const SDungeonView& view;
  const ViewCell& cell;
  const ViewSide& side;
  int32_t cellIndex;
  int32_t storey;
  uint16_t light;
  int8_t sortClass;
  float base;  // the floor height of the storey
  int32_t dx;
  int32_t dy;
  float facing;  // degrees
};

// How much nearer a side decoration sorts than where it lies: it stands on the plane of the wall's face,
// which would otherwise tie with it and, committed by a cell of a larger index, cover it.
float SortNudge(int32_t storey) {
  return (storey == 0 ? 5.0f : 6.0f) / 1024.0f;
}

// Commits one sprite polygon of a side decoration, sorted nearer than its wall.
void CommitSideSprite(ViewRenderer& renderer, const SideCell& at, const ViewBuild::ScreenQuad& quad,
                      uint16_t image, uint16_t variant, uint16_t light, int8_t sortClass) {
  const int32_t index =
      ViewBuild::CommitScreenQuad(renderer, quad, image, variant, 0, light, sortClass, at.cellIndex);
  ViewSortKey& key = renderer.drawList.sortKeys[static_cast<size_t>(index)];
  key.farDepth -= SortNudge(at.storey);
  key.nearDepth -= SortNudge(at.storey);
}

// A decoration drawn as a sprite standing at a point near the wall; mirrored on the viewer's near
// half of the cell. One crossing the storey line is split there.
void EmitSideSprite(ViewRenderer& renderer, const SideCell& at, float x, float h, float z, uint16_t image,
                    uint16_t variant) {
  const ViewCamera& camera = renderer.camera;
  ViewBuild::SpriteAnchor anchor{};
  if (!ViewBuild::ProjectAnchor(renderer, at.dx, at.dy, ViewPoint{x, at.base + h, z}, anchor)) return;
  const float depth = anchor.depth;
  ViewTextureRef size;
  renderer.GetViewImageSize(size, image);
  const float s = ViewBuild::SpriteScale(camera, 0.0f, depth) * renderer.GetSpriteScaleFactor(image);
  bool mirrored;
  if (at.facing < 45.0f || at.facing >= 315.0f) {
    mirrored = x < 0.5f;
  } else if (at.facing < 135.0f) {
    mirrored = z > 0.5f;
  } else if (at.facing < 225.0f) {
    mirrored = x > 0.5f;
  } else {
    mirrored = z < 0.5f;
  }
  const ViewBuild::ScreenQuad quad =
      ViewBuild::StandingQuad(anchor, static_cast<float>(size.width), static_cast<float>(size.height), s,
                              ViewBuild::FootOf(at.view, image), mirrored);
  const float line = ViewBuild::StoreyLine(camera, depth);
  if (at.storey == 0 && quad.top < line && line < quad.bottom) {
    const float cut = (line - quad.top) / (quad.bottom - quad.top);
    ViewBuild::ScreenQuad lower = quad;
    lower.top = line;
    lower.v0 = cut;
    CommitSideSprite(renderer, at, lower, image, variant, at.light, ViewSortKey::kLower);
    ViewBuild::ScreenQuad above = quad;
    above.bottom = line;
    above.v1 = cut;
    above.depth = depth - ViewBuild::kNudge;
    CommitSideSprite(renderer, at, above, image, variant, at.cell.light, ViewSortKey::kUpper);
    return;
  }
  CommitSideSprite(renderer, at, quad, image, variant, at.light, at.sortClass);
}

// How one wall quad is committed: its picture, draw mode, light and sort class; a standing shelf is
// dropped when it lies wholly on the far half of the view.
struct WallQuadStyle {
  uint16_t image;
  uint16_t variant;
  int8_t mode;
  uint16_t light;
  int8_t sortClass;
  bool standingShelf;
  bool viewer;
};

// Clips the four emitted corners and commits them; grazing quads take substituted depths for the
// texture's perspective and their true depths for the shades. False when a standing shelf was dropped.
bool CommitWallQuad(ViewRenderer& renderer, const SideCell& at, const QuadCorner (&q)[4],
                    const WallQuadStyle& style) {
  const ViewCamera& camera = renderer.camera;
  ViewClip& clip = renderer.clip;
  for (int32_t i = 0; i < 4; ++i)
    ViewBuild::SetLocalPoint(renderer, i, at.dx, at.dy, q[i].x, q[i].h, q[i].z, q[i].u, q[i].v);
  const int32_t count = renderer.ClipPolygonUV(4);
  if (count < 3) return true;
  if (style.standingShelf) {
    float minX = clip.projected[0].x;
    float maxX = clip.projected[0].x;
    for (int32_t i = 1; i < count; ++i) {
      minX = std::min(minX, clip.projected[static_cast<size_t>(i)].x);
      maxX = std::max(maxX, clip.projected[static_cast<size_t>(i)].x);
    }
    const float middle = camera.viewPixelWidth * 0.5f;
    if (style.viewer ? minX > middle : maxX < middle) return false;
  }
  float trueDepths[ViewClip::kCapacity];
  for (int32_t i = 0; i < count; ++i) trueDepths[i] = clip.projected[static_cast<size_t>(i)].z;
  if (style.mode == kGrazingMode && count >= 4) {
    const float a = camera.nearClipDepth / 1024.0f;
    const float h03 = clip.projected[3].y - clip.projected[0].y;
    const float h12 = clip.projected[2].y - clip.projected[1].y;
    if (h03 > 0.0f && h12 > 0.0f) {
      const float near = a;
      const float far = h03 > h12 ? a * h03 / h12 : a * h12 / h03;
      const bool firstNear = h03 > h12;
      clip.projected[0].z = clip.projected[3].z = firstNear ? near : far;
      clip.projected[1].z = clip.projected[2].z = firstNear ? far : near;
    }
  }
  ViewPolygon& polygon = renderer.AppendViewPolygon();
  polygon.image[0] = style.image;
  polygon.variant[0] = style.variant;
  renderer.CommitPolygon(count, style.mode, style.light, style.sortClass, at.cellIndex);
  ViewDrawList& drawList = renderer.drawList;
  const float nudge = SortNudge(at.storey);
  ViewSortKey& key = drawList.sortKeys.back();
  key.farDepth -= nudge;
  key.nearDepth -= nudge;
  if (style.mode == kGrazingMode) {
    const ViewPolygon& committed = drawList.polygons.back();
    for (int32_t i = 0; i < count; ++i) {
      drawList.shadeStore[static_cast<size_t>(committed.firstShade + i)] =
          ShadeAt(camera, trueDepths[i], style.light);
    }
  }
  return true;
}

// The wall a decoration's position lies on.
Wall WallOf(const Packed& at) {
  if (at.x == 0) return kSideBuildersWest;
  if (at.x == 30) return kSideBuildersEast;
  if (at.z == 0) return kSideBuildersNorth;
  if (at.z == 30) return kSideBuildersSouth;
  return kNoWall;
}

// The view's angle to a wall's normal, in degrees, and whether the viewer is on the decoration's side.
struct WallAngle {
  float relative;
  bool viewer;
};

WallAngle AngleToWall(Wall wall, float facing) {
  switch (wall) {
    case kSideBuildersWest:
      return {facing - 90.0f, facing < 90.0f || facing > 270.0f};
    case kSideBuildersEast:
      return {facing - 270.0f, facing > 90.0f && facing < 270.0f};
    case kSideBuildersNorth:
      return {facing > 270.0f ? facing - 360.0f : facing, facing > 180.0f};
    default:
      return {facing - 180.0f, facing < 180.0f};
  }
}

// A cell-local (x, z) from a position along a wall and a distance out from it.
std::pair<float, float> OnWall(Wall wall, float along, float out) {
  switch (wall) {
    case kSideBuildersWest:
      return {out, along};
    case kSideBuildersEast:
      return {1.0f - out, along};
    case kSideBuildersNorth:
      return {along, out};
    default:
      return {along, 1.0f - out};
  }
}

// One side decoration with its panel picture: the sizes of the decoration (I) and its panel (J), and
// how the view meets it.
struct SidePanel {
  Wall wall;
  float x;
  float z;
  float h;
  float wI, hI, fI;
  float wJ, hJ, fJ;
  bool hasShelf;
  bool standsOut;
  bool viewer;
  bool frontal;
  bool grazing;
};

// Q1 top and Q4 bottom at one end (end14), Q2 top and Q3 bottom at the other (end23).
void PanelEnds(const SidePanel& p, std::pair<float, float>& end14, std::pair<float, float>& end23) {
  const float c = (p.wall == kSideBuildersWest || p.wall == kSideBuildersEast) ? p.z : p.x;
  const float o = p.wI / 672.0f;
  if (!p.frontal && p.standsOut) {
    const bool plus = (p.wall == kSideBuildersWest || p.wall == kSideBuildersSouth) ? p.viewer : !p.viewer;
    const float along = plus ? c + o : c - o;
    end14 = OnWall(p.wall, along, 0.0f);
    end23 = OnWall(p.wall, along, p.wJ / 336.0f);
    return;
  }
  // The first emitted corner must be the viewer's left one, or the quad turns its back to the viewer
  // and is culled: along the north and east walls the coordinate grows to the viewer's right, along the
  // west and south walls to the left.
  const float ahead = (p.wall == kSideBuildersNorth || p.wall == kSideBuildersEast) ? -o : o;
  end14 = OnWall(p.wall, p.viewer ? c + ahead : c - ahead, 0.0f);
  end23 = OnWall(p.wall, p.viewer ? c - ahead : c + ahead, 0.0f);
}

// The heights of Q1..Q4. `b` is the decoration's base height; a grazing panel without a shelf stands
// on its foot, so `h` and `b` drop by it.
void PanelHeights(const ViewCamera& camera, float base, SidePanel& p, float& b, float (&q)[4]) {
  float& q1 = q[0];
  float& q2 = q[1];
  float& q3 = q[2];
  float& q4 = q[3];
  if (p.frontal) {
    if (p.hasShelf) {
      q4 = q3 = b;
      q1 = q2 = b + p.hI / 336.0f;
    } else {
      q4 = q3 = b - p.fI / 336.0f;
      q1 = q2 = b + (p.hI - p.fI) / 336.0f;
    }
    return;
  }
  if (p.standsOut) {
    q4 = q3 = b;
    q1 = q2 = b + p.hJ / 336.0f;
    return;
  }
  if (!p.hasShelf) {
    p.h -= p.fJ / 336.0f;
    b -= p.fJ / 336.0f;
  }
  const float h = p.h;
  const float e = -camera.levelHeights[2];
  const float heightI = p.hI / 336.0f;
  const float heightJ = p.hJ / 336.0f;
  const float df = camera.focalDistance;
  const float g = (p.wI / (336.0f - (camera.viewWidth - 380.0f)) + df) / df;
  const float kk = p.hI > 0.0f ? g * p.hJ / p.hI : 0.0f;
  if (e > h && e > h + heightI) {
    q4 = b;
    q1 = b + heightJ;
    q2 = b + heightI;
    q3 = b + heightI - heightJ * g;
  } else if (e > h) {
    q4 = b;
    q1 = b + heightI;
    q2 = base + e + (h + heightI - e) * kk;
    q3 = base + e - (e - h) * kk * 1.0098f;
  } else {
    q3 = b;
    q1 = b + heightI;
    q4 = b + heightI - heightJ;
    q2 = b + heightJ * g;
  }
}

// The corners in emitted order: the viewer's left one first; a frontal quad shows its whole picture.
void EmittedCorners(const SidePanel& p, const QuadCorner (&corners)[4], QuadCorner (&emitted)[4]) {
  const QuadCorner& Q1 = corners[0];
  const QuadCorner& Q2 = corners[1];
  const QuadCorner& Q3 = corners[2];
  const QuadCorner& Q4 = corners[3];
  if (p.viewer) {
    emitted[0] = Q1;
    emitted[1] = Q2;
    emitted[2] = Q3;
    emitted[3] = Q4;
  } else {
    emitted[0] = Q2;
    emitted[1] = Q1;
    emitted[2] = Q4;
    emitted[3] = Q3;
  }
  if (p.frontal) {
    const float us[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    const float vs[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (int32_t i = 0; i < 4; ++i) {
      emitted[i].u = us[i];
      emitted[i].v = vs[i];
    }
  }
}

// An upper-storey quad reaching below level 3: the part above the line belongs to the upper storey,
// the part below it to the lower one.
void CommitAcrossStoreyLine(ViewRenderer& renderer, const SideCell& at, const QuadCorner (&emitted)[4],
                            float line, WallQuadStyle style) {
  QuadCorner above[4] = {emitted[0], emitted[1], emitted[2], emitted[3]};
  QuadCorner below[4] = {emitted[0], emitted[1], emitted[2], emitted[3]};
  const int32_t tops[2] = {1, 0};  // the third corner hangs below the second, the fourth below the first
  for (int32_t i = 0; i < 2; ++i) {
    const QuadCorner& top = emitted[tops[i]];
    const QuadCorner& bottom = emitted[2 + i];
    const float t = top.h != bottom.h ? (top.h - line) / (top.h - bottom.h) : 0.0f;
    const float cutV = top.v + (bottom.v - top.v) * t;
    const float cutU = top.u + (bottom.u - top.u) * t;
    above[2 + i].h = line;
    above[2 + i].v = cutV;
    above[2 + i].u = cutU;
    below[tops[i]].h = line;
    below[tops[i]].v = cutV;
    below[tops[i]].u = cutU;
  }
  // A standing shelf dropped above the line is dropped whole.
  if (!CommitWallQuad(renderer, at, above, style)) return;
  style.light = at.cell.light;
  style.sortClass = ViewSortKey::kLower;
  CommitWallQuad(renderer, at, below, style);
}

// A decoration with a panel picture on a wall: the decoration itself while the view meets the wall
// nearly head on, else its panel, turned or grazing; the items of its shelf stand on it.
void BuildSidePanel(ViewRenderer& renderer, const SideCell& at, int32_t k, Wall wall, float x, float h,
                    float z) {
  const ViewCamera& camera = renderer.camera;
  const ViewSide& side = at.side;
  const uint16_t imageI = side.image[k];
  const uint16_t imageJ = side.panel[k];
  ViewTextureRef sizeI;
  ViewTextureRef sizeJ;
  renderer.GetViewImageSize(sizeI, imageI);
  renderer.GetViewImageSize(sizeJ, imageJ);

  SidePanel p{};
  p.wall = wall;
  p.x = x;
  p.z = z;
  p.h = h;
  p.wI = static_cast<float>(sizeI.width);
  p.hI = static_cast<float>(sizeI.height);
  p.fI = ViewBuild::FootOf(at.view, imageI);
  p.wJ = static_cast<float>(sizeJ.width);
  p.hJ = static_cast<float>(sizeJ.height);
  p.fJ = ViewBuild::FootOf(at.view, imageJ);
  p.hasShelf = (side.shelf[k] & 0x7FFFu) != 0;
  p.standsOut = (side.position[k] & ViewSide::kStandsOut) != 0;
  const WallAngle angle = AngleToWall(wall, at.facing);
  p.viewer = angle.viewer;
  const float limit = (p.standsOut && at.dx == 0 && at.dy == 0) ? 80.0f : 60.0f;
  p.frontal = -limit < angle.relative && angle.relative < limit;
  p.grazing = !p.frontal && !p.standsOut;

  std::pair<float, float> end14;
  std::pair<float, float> end23;
  PanelEnds(p, end14, end23);
  float b = at.base + p.h;
  float q[4];
  PanelHeights(camera, at.base, p, b, q);

  const uint16_t drawn = p.frontal ? imageI : imageJ;
  const int8_t mode = (p.grazing && imageJ != imageI) ? kGrazingMode : kKeyedMode;
  const QuadCorner corners[4] = {{end14.first, end14.second, q[0], 1.0f, 0.0f},
                                 {end23.first, end23.second, q[1], 0.0f, 0.0f},
                                 {end23.first, end23.second, q[2], 0.0f, 1.0f},
                                 {end14.first, end14.second, q[3], 1.0f, 1.0f}};
  QuadCorner emitted[4];
  EmittedCorners(p, corners, emitted);

  const bool standingShelf = p.standsOut && !p.frontal && p.hasShelf;
  WallQuadStyle style{drawn, side.variant[k], mode, at.light, at.sortClass, standingShelf, p.viewer};
  const float line = camera.levelHeights[3];
  if (at.storey == 1 && line > corners[3].h) {
    CommitAcrossStoreyLine(renderer, at, emitted, line, style);
  } else {
    CommitWallQuad(renderer, at, emitted, style);
  }

  if (p.hasShelf && p.frontal && at.view.itemPiles != nullptr) {
    renderer.BuildShelfItems(at.dx, at.dy, at.view.itemPiles[side.shelf[k] & 0x7FFFu],
                             ViewPoint{x, b + p.fI / 336.0f, z}, at.cellIndex);
  }
}

}  // namespace

void ViewRenderer::BuildSideDecorations(int32_t column, int32_t row, int32_t storey) {
  const SDungeonView& view = *host.ViewState();
  const int32_t cellIndex = column + row * view.gridWidth;
  const ViewCell& cell = ViewBuild::CellAt(view, cellIndex);
  const ViewUpperCell& upper = ViewBuild::UpperCellAt(view, cellIndex);
  const uint16_t sideIndex = storey == 0 ? cell.side : upper.upperSide;
  if (sideIndex == 0 || view.sides == nullptr) return;
  const ViewSide& side = view.sides[sideIndex];
  const SideCell at{view,
                    cell,
                    side,
                    cellIndex,
                    storey,
                    storey == 0 ? cell.light : upper.upperLight,
                    storey == 0 ? ViewSortKey::kLower : ViewSortKey::kUpper,
                    camera.levelHeights[storey == 0 ? 2 : 3],
                    column - camera.cameraCell[0],
                    row - camera.cameraCell[1],
                    ViewBuild::FacingDegrees(view)};

  for (int32_t k = 0; k < 4; ++k) {
    if (side.image[k] == 0) continue;
    const Packed position = Unpack(side.position[k]);
    const float x = static_cast<float>(position.x) / 30.0f;
    const float z = static_cast<float>(position.z) / 30.0f;
    const float h = static_cast<float>(position.y) * camera.storeyRatio / 30.0f;
    if (side.panel[k] == 0) {
      EmitSideSprite(*this, at, x, h, z, side.image[k], side.variant[k]);
      continue;
    }
    const Wall wall = WallOf(position);
    // A side view belongs on a wall; away from every wall there is no face to draw it on.
    if (wall == kNoWall) continue;
    BuildSidePanel(*this, at, k, wall, x, h, z);
  }

  for (int32_t k = 0; k < 4; ++k) {
    if (side.overlayImage[k] == 0 || side.overlayPosition[k] < 0) continue;
    const Packed position = Unpack(static_cast<uint16_t>(side.overlayPosition[k]));
    EmitSideSprite(*this, at, static_cast<float>(position.x) * 0.99902344f / 30.0f,
                   static_cast<float>(position.y) * (camera.storeyRatio - 1.0f / 1024.0f) / 30.0f,
                   static_cast<float>(position.z) * 0.99902344f / 30.0f, side.overlayImage[k],
                   side.overlayVariant[k]);
  }
}

void ViewRenderer::BuildShelfItems(int32_t dx, int32_t dy, const ViewItemPile& pile, const ViewPoint& anchor,
                                   int32_t cellIndex) {
  const SDungeonView& view = *host.ViewState();
  ViewBuild::SpriteAnchor at{};
  if (!ViewBuild::ProjectAnchor(*this, dx, dy, anchor, at)) return;
  const uint16_t light = ViewBuild::CellAt(view, cellIndex).light;
  for (int32_t i = 0; i < 10; ++i) {
    const uint16_t image = pile.image[i];
    if (image == 0) continue;
    ViewTextureRef size;
    GetViewImageSize(size, image);
    const float s = ViewBuild::SpriteScale(camera, -0.1f, at.depth) * GetSpriteScaleFactor(image);
    const ViewBuild::ScreenQuad quad =
        ViewBuild::StandingQuad(at, static_cast<float>(size.width), static_cast<float>(size.height), s,
                                ViewBuild::FootOf(view, image), false);
    const int32_t key =
        ViewBuild::CommitScreenQuad(*this, quad, image, 0, 0, light, ViewSortKey::kLower, cellIndex);
    drawList.sortKeys[static_cast<size_t>(key)].farDepth -= static_cast<float>(i + 11) / 1024.0f;
  }
}
