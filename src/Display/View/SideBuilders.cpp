#include <algorithm>
#include <cmath>
#include <utility>

#include "Display/Display.h"
#include "Display/SDungeonView.h"
#include "Display/View/ViewBuild.h"
#include "Display/View/ViewCell.h"
#include "Display/View/ViewItemPile.h"
#include "Display/View/ViewRenderer.h"
#include "Display/View/ViewSide.h"
#include "Display/View/ViewUpperCell.h"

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

enum Wall { kWest, kEast, kNorth, kSouth, kNoWall };

// One corner of a wall decoration's quad: cell-local position, height and texture coordinate.
struct QuadCorner {
  float x;
  float z;
  float h;
  float u;
  float v;
};

}  // namespace

void ViewRenderer::BuildSideDecorations(int32_t column, int32_t row, int32_t storey) {
  const SDungeonView& view = *display.dungeonView;
  const int32_t cellIndex = column + row * view.gridWidth;
  const ViewCell& cell = ViewBuild::CellAt(view, cellIndex);
  const ViewUpperCell& upper = ViewBuild::UpperCellAt(view, cellIndex);
  const uint16_t sideIndex = storey == 0 ? cell.side : upper.upperSide;
  if (sideIndex == 0 || view.sides == nullptr) return;
  const ViewSide& side = view.sides[sideIndex];
  const uint16_t light = storey == 0 ? cell.light : upper.upperLight;
  const int8_t sortClass = storey == 0 ? ViewSortKey::kLower : ViewSortKey::kUpper;
  const float base = camera.levelHeights[storey == 0 ? 2 : 3];
  const int32_t dx = column - camera.cameraCell[0];
  const int32_t dy = row - camera.cameraCell[1];
  const float facing = ViewBuild::FacingDegrees(view);

  // A decoration drawn as a sprite standing at a point near the wall.
  auto sprite = [&](float x, float h, float z, uint16_t image, uint16_t variant) {
    ViewBuild::SpriteAnchor at{};
    if (!ViewBuild::ProjectAnchor(display, dx, dy, ViewPoint{x, base + h, z}, at)) return;
    const float depth = at.depth;
    ViewTextureRef size;
    GetViewImageSize(size, image);
    const float s = ViewBuild::SpriteScale(camera, 0.0f, depth) * GetSpriteScaleFactor(image);
    bool mirrored;
    if (facing < 45.0f || facing >= 315.0f) {
      mirrored = x < 0.5f;
    } else if (facing < 135.0f) {
      mirrored = z > 0.5f;
    } else if (facing < 225.0f) {
      mirrored = x > 0.5f;
    } else {
      mirrored = z < 0.5f;
    }
    const ViewBuild::ScreenQuad quad =
        ViewBuild::StandingQuad(at, static_cast<float>(size.width), static_cast<float>(size.height), s,
                                ViewBuild::FootOf(view, image), mirrored);
    const float line = ViewBuild::StoreyLine(camera, depth);
    if (storey == 0 && quad.top < line && line < quad.bottom) {
      const float cut = (line - quad.top) / (quad.bottom - quad.top);
      ViewBuild::ScreenQuad lower = quad;
      lower.top = line;
      lower.v0 = cut;
      ViewBuild::CommitScreenQuad(display, lower, image, variant, 0, light, ViewSortKey::kLower, cellIndex);
      ViewBuild::ScreenQuad above = quad;
      above.bottom = line;
      above.v1 = cut;
      above.depth = depth - ViewBuild::kNudge;
      ViewBuild::CommitScreenQuad(display, above, image, variant, 0, cell.light, ViewSortKey::kUpper,
                                  cellIndex);
      return;
    }
    ViewBuild::CommitScreenQuad(display, quad, image, variant, 0, light, sortClass, cellIndex);
  };

  // Clips the four emitted corners and commits them; grazing quads take substituted depths for the
  // texture's perspective and their true depths for the shades.
  auto commitWallQuad = [&](const QuadCorner(&q)[4], uint16_t image, uint16_t variant, int8_t mode,
                            uint16_t quadLight, int8_t quadClass, bool standingShelf, bool viewerFlag) {
    for (int32_t i = 0; i < 4; ++i)
      ViewBuild::SetLocalPoint(display, i, dx, dy, q[i].x, q[i].h, q[i].z, q[i].u, q[i].v);
    const int32_t count = ClipPolygonUV(4);
    if (count < 3) return;
    if (standingShelf) {
      float minX = clip.projected[0].x;
      float maxX = clip.projected[0].x;
      for (int32_t i = 1; i < count; ++i) {
        minX = std::min(minX, clip.projected[static_cast<size_t>(i)].x);
        maxX = std::max(maxX, clip.projected[static_cast<size_t>(i)].x);
      }
      const float middle = camera.viewPixelWidth * 0.5f;
      if (viewerFlag ? minX > middle : maxX < middle) return;
    }
    float trueDepths[ViewClip::kCapacity];
    for (int32_t i = 0; i < count; ++i) trueDepths[i] = clip.projected[static_cast<size_t>(i)].z;
    if (mode == kGrazingMode && count >= 4) {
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
    ViewPolygon& polygon = AppendViewPolygon();
    polygon.image[0] = image;
    polygon.variant[0] = variant;
    CommitPolygon(count, mode, quadLight, quadClass, cellIndex);
    const float nudge = (storey == 0 ? 5.0f : 6.0f) / 1024.0f;
    ViewSortKey& key = drawList.sortKeys.back();
    key.farDepth -= nudge;
    key.nearDepth -= nudge;
    if (mode == kGrazingMode) {
      const ViewPolygon& committed = drawList.polygons.back();
      for (int32_t i = 0; i < count; ++i) {
        drawList.shadeStore[static_cast<size_t>(committed.firstShade + i)] =
            ShadeAt(camera, trueDepths[i], quadLight);
      }
    }
  };

  for (int32_t k = 0; k < 4; ++k) {
    if (side.image[k] == 0) continue;
    const Packed at = Unpack(side.position[k]);
    const float x = static_cast<float>(at.x) / 30.0f;
    const float z = static_cast<float>(at.z) / 30.0f;
    float h = static_cast<float>(at.y) * camera.storeyRatio / 30.0f;
    const bool hasShelf = (side.shelf[k] & 0x7FFFu) != 0;
    if (side.panel[k] == 0) {
      sprite(x, h, z, side.image[k], side.variant[k]);
      continue;
    }

    Wall wall = kNoWall;
    if (at.x == 0) {
      wall = kWest;
    } else if (at.x == 30) {
      wall = kEast;
    } else if (at.z == 0) {
      wall = kNorth;
    } else if (at.z == 30) {
      wall = kSouth;
    }
    // A side view belongs on a wall; away from every wall there is no face to draw it on.
    if (wall == kNoWall) continue;

    const uint16_t imageI = side.image[k];
    const uint16_t imageJ = side.panel[k];
    ViewTextureRef sizeI;
    ViewTextureRef sizeJ;
    GetViewImageSize(sizeI, imageI);
    GetViewImageSize(sizeJ, imageJ);
    const float wI = static_cast<float>(sizeI.width);
    const float hI = static_cast<float>(sizeI.height);
    const float wJ = static_cast<float>(sizeJ.width);
    const float hJ = static_cast<float>(sizeJ.height);
    const float fI = ViewBuild::FootOf(view, imageI);
    const float fJ = ViewBuild::FootOf(view, imageJ);
    const float c = (wall == kWest || wall == kEast) ? z : x;
    const float o = wI / 672.0f;

    float r;
    bool viewer;
    switch (wall) {
      case kWest:
        r = facing - 90.0f;
        viewer = facing < 90.0f || facing > 270.0f;
        break;
      case kEast:
        r = facing - 270.0f;
        viewer = facing > 90.0f && facing < 270.0f;
        break;
      case kNorth:
        r = facing > 270.0f ? facing - 360.0f : facing;
        viewer = facing > 180.0f;
        break;
      default:
        r = facing - 180.0f;
        viewer = facing < 180.0f;
        break;
    }
    const bool standsOut = (side.position[k] & ViewSide::kStandsOut) != 0;
    const float limit = (standsOut && dx == 0 && dy == 0) ? 80.0f : 60.0f;
    const bool frontal = -limit < r && r < limit;
    const bool grazing = !frontal && !standsOut;

    // Q1 top and Q4 bottom at one end, Q2 top and Q3 bottom at the other; first the positions
    // along and across the wall.
    auto onWall = [&](float along, float out) {
      switch (wall) {
        case kWest:
          return std::pair<float, float>{out, along};
        case kEast:
          return std::pair<float, float>{1.0f - out, along};
        case kNorth:
          return std::pair<float, float>{along, out};
        default:
          return std::pair<float, float>{along, 1.0f - out};
      }
    };
    std::pair<float, float> end14;
    std::pair<float, float> end23;
    if (!frontal && standsOut) {
      float along;
      switch (wall) {
        case kWest:
          along = viewer ? c + o : c - o;
          break;
        case kEast:
          along = viewer ? c - o : c + o;
          break;
        case kNorth:
          along = viewer ? c - o : c + o;
          break;
        default:
          along = viewer ? c + o : c - o;
          break;
      }
      end14 = onWall(along, 0.0f);
      end23 = onWall(along, wJ / 336.0f);
    } else {
      // The first emitted corner must be the viewer's left one, or the quad turns its back to the
      // viewer and is culled: along the north and east walls the coordinate grows to the viewer's
      // right, along the west and south walls to the left.
      const float ahead = (wall == kNorth || wall == kEast) ? -o : o;
      end14 = onWall(viewer ? c + ahead : c - ahead, 0.0f);
      end23 = onWall(viewer ? c - ahead : c + ahead, 0.0f);
    }

    float b = base + h;
    float q1;
    float q2;
    float q3;
    float q4;
    if (frontal) {
      if (hasShelf) {
        q4 = q3 = b;
        q1 = q2 = b + hI / 336.0f;
      } else {
        q4 = q3 = b - fI / 336.0f;
        q1 = q2 = b + (hI - fI) / 336.0f;
      }
    } else if (standsOut) {
      q4 = q3 = b;
      q1 = q2 = b + hJ / 336.0f;
    } else {
      if (!hasShelf) {
        h -= fJ / 336.0f;
        b -= fJ / 336.0f;
      }
      const float e = -camera.levelHeights[2];
      const float heightI = hI / 336.0f;
      const float heightJ = hJ / 336.0f;
      const float df = camera.focalDistance;
      const float g = (wI / (336.0f - (camera.viewWidth - 380.0f)) + df) / df;
      const float kk = hI > 0.0f ? g * hJ / hI : 0.0f;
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

    const bool drawsI = frontal;
    const uint16_t drawn = drawsI ? imageI : imageJ;
    const int8_t mode = (grazing && imageJ != imageI) ? kGrazingMode : kKeyedMode;
    QuadCorner Q1{end14.first, end14.second, q1, 1.0f, 0.0f};
    QuadCorner Q2{end23.first, end23.second, q2, 0.0f, 0.0f};
    QuadCorner Q3{end23.first, end23.second, q3, 0.0f, 1.0f};
    QuadCorner Q4{end14.first, end14.second, q4, 1.0f, 1.0f};
    QuadCorner emitted[4] = {Q1, Q2, Q3, Q4};
    if (!viewer) {
      emitted[0] = Q2;
      emitted[1] = Q1;
      emitted[2] = Q4;
      emitted[3] = Q3;
    }
    if (frontal) {
      const float us[4] = {0.0f, 1.0f, 1.0f, 0.0f};
      const float vs[4] = {0.0f, 0.0f, 1.0f, 1.0f};
      for (int32_t i = 0; i < 4; ++i) {
        emitted[i].u = us[i];
        emitted[i].v = vs[i];
      }
    }

    const float line = camera.levelHeights[3];
    if (storey == 1 && line > Q4.h) {
      // The part above level 3 belongs to the upper storey, the part below it to the lower one.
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
      commitWallQuad(above, drawn, side.variant[k], mode, light, sortClass, false, viewer);
      commitWallQuad(below, drawn, side.variant[k], mode, cell.light, ViewSortKey::kLower, false, viewer);
    } else {
      commitWallQuad(emitted, drawn, side.variant[k], mode, light, sortClass,
                     standsOut && !frontal && hasShelf, viewer);
    }

    if (hasShelf && drawsI && view.itemPiles != nullptr) {
      BuildShelfItems(dx, dy, view.itemPiles[side.shelf[k] & 0x7FFFu], ViewPoint{x, b + fI / 336.0f, z},
                      cellIndex);
    }
  }

  for (int32_t k = 0; k < 4; ++k) {
    if (side.overlayImage[k] == 0 || side.overlayPosition[k] < 0) continue;
    const Packed at = Unpack(static_cast<uint16_t>(side.overlayPosition[k]));
    sprite(static_cast<float>(at.x) * 0.99902344f / 30.0f,
           static_cast<float>(at.y) * (camera.storeyRatio - 1.0f / 1024.0f) / 30.0f,
           static_cast<float>(at.z) * 0.99902344f / 30.0f, side.overlayImage[k], side.overlayVariant[k]);
  }
}

void ViewRenderer::BuildShelfItems(int32_t dx, int32_t dy, const ViewItemPile& pile, const ViewPoint& anchor,
                                   int32_t cellIndex) {
  const SDungeonView& view = *display.dungeonView;
  ViewBuild::SpriteAnchor at{};
  if (!ViewBuild::ProjectAnchor(display, dx, dy, anchor, at)) return;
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
        ViewBuild::CommitScreenQuad(display, quad, image, 0, 0, light, ViewSortKey::kLower, cellIndex);
    drawList.sortKeys[static_cast<size_t>(key)].farDepth -= static_cast<float>(i + 11) / 1024.0f;
  }
}
