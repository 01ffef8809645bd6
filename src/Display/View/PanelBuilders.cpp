/*
 * Builds the upright flat pictures of a cell: doors, facing pairs of wall panels, bridge panels
 * and cross panels. Each builder sizes a Panel from its view picture, places it in cell-local
 * coordinates with its left end on the viewer's left, and has CommitPanelQuad clip it and append
 * it to the renderer's draw list. Door parts go through CommitSplitPanel first, because they may
 * reach from the lower storey into the upper one. Pictures sharing a plane are ordered by small
 * steps in their sort keys' far depth, a smaller depth being nearer. The Source variants differ
 * only in scaling element offsets through OffsetScale.
 */
#include <algorithm>
#include <cmath>

#include "Core/View/ViewCell.h"
#include "Core/View/ViewObject.h"
#include "Core/View/ViewUpperCell.h"
#include "Display/View/SDungeonView.h"
#include "Display/View/ViewBuild.h"
#include "Display/View/ViewHost.h"
#include "Display/View/ViewRenderer.h"

namespace {

// In cells. Door frames and cross panels end this far inside the cell instead of on its boundary.
constexpr float kEdge = 1.0f / 1024.0f;
constexpr int8_t kPanelMode = 14;

// A flat panel standing in the cell: its two ends in cell-local (x, z), its top and bottom heights
// and its texture window.
struct Panel {
  // Lengths are in cells: x grows to the east and z to the south. Left and right are the viewer's;
  // with the ends swapped the quad would turn its back to the viewer and be culled.
  float leftX;
  float leftZ;
  float rightX;
  float rightZ;
  float top;
  float bottom;
  float u0;  // left end
  float u1;  // right end
  float v0;  // top
  float v1;  // bottom
};

// Commits one quad of the panel; returns its sort key's index, or -1 when it clipped away.
int32_t CommitPanelQuad(ViewRenderer& renderer, int32_t dx, int32_t dy, const Panel& p, uint16_t image,
                        uint16_t variant, uint32_t flags, uint16_t light, int8_t sortClass, int32_t tie) {
  // The corners run top left, top right, bottom right, bottom left, so neighbouring slots share an
  // edge and the texture window keeps its orientation.
  ViewBuild::SetLocalPoint(renderer, 0, dx, dy, p.leftX, p.top, p.leftZ, p.u0, p.v0);
  ViewBuild::SetLocalPoint(renderer, 1, dx, dy, p.rightX, p.top, p.rightZ, p.u1, p.v0);
  ViewBuild::SetLocalPoint(renderer, 2, dx, dy, p.rightX, p.bottom, p.rightZ, p.u1, p.v1);
  ViewBuild::SetLocalPoint(renderer, 3, dx, dy, p.leftX, p.bottom, p.leftZ, p.u0, p.v1);
  // Clipping can change the number of corners. Fewer than three leave no area, and returning here,
  // before a polygon is appended, keeps the draw list unchanged.
  const int32_t count = renderer.ClipPolygonUV(4);
  if (count < 3) return -1;
  ViewPolygon& polygon = renderer.AppendViewPolygon();
  polygon.image[0] = image;
  polygon.variant[0] = variant;
  polygon.flags = flags;
  renderer.CommitPolygon(count, kPanelMode, light, sortClass, tie);
  // The shades can be replaced only after the commit, since their place and number are read from
  // the committed polygon.
  ViewDrawList& list = renderer.drawList;
  if ((flags & ViewPolygon::kOwnLight) != 0) {
    // Bright leaves ignore the distance fade.
    const ViewPolygon& committed = list.polygons.back();
    std::fill_n(list.shadeStore.begin() + committed.firstShade, committed.pointCount, 0.0f);
  }
  // Callers use this index to adjust the sort depths afterwards, so it must be taken before
  // another polygon is committed.
  return static_cast<int32_t>(list.sortKeys.size()) - 1;
}

// Commits a lower-storey panel cut at level 3: the part below it with class 3, the part above it
// with class 5; every committed part gets the far depth `farDepth` when one is given.
void CommitSplitPanel(ViewRenderer& renderer, int32_t dx, int32_t dy, const Panel& panel, uint16_t image,
                      uint16_t variant, uint32_t flags, uint16_t light, int32_t tie, const float* farDepth) {
  // Height of the line between the storeys. A panel that only touches it is not cut, so the
  // division below never meets a zero height.
  const float line = renderer.camera.levelHeights[3];
  int32_t keys[2] = {-1, -1};
  if (panel.bottom >= line) {
    keys[0] =
        CommitPanelQuad(renderer, dx, dy, panel, image, variant, flags, light, ViewSortKey::kUpper, tie);
  } else if (panel.top > line) {
    // The texture row at the line, found by linear interpolation from the top. A panel from height
    // 0 to 1 with the line at 0.75 and v from 0 to 1 gives 0.25: the upper part shows rows 0 to
    // 0.25, the lower part 0.25 to 1, and the picture joins without a seam.
    const float cut = panel.v0 + (panel.v1 - panel.v0) * (panel.top - line) / (panel.top - panel.bottom);
    Panel lower = panel;
    lower.top = line;
    lower.v0 = cut;
    keys[0] =
        CommitPanelQuad(renderer, dx, dy, lower, image, variant, flags, light, ViewSortKey::kLower, tie);
    Panel upper = panel;
    upper.bottom = line;
    upper.v1 = cut;
    keys[1] =
        CommitPanelQuad(renderer, dx, dy, upper, image, variant, flags, light, ViewSortKey::kUpper, tie);
  } else {
    keys[0] =
        CommitPanelQuad(renderer, dx, dy, panel, image, variant, flags, light, ViewSortKey::kLower, tie);
  }
  if (farDepth == nullptr) return;
  // Both parts take the same far depth, so the cut does not change how the panel sorts against
  // others in its plane. Parts that clipped away keep -1 and are skipped.
  for (int32_t key : keys) {
    if (key >= 0) renderer.drawList.sortKeys[static_cast<size_t>(key)].farDepth = *farDepth;
  }
}

// The largest camera depth of a panel's corners: its sort far depth before any nudge.
float PanelFarDepth(const ViewRenderer& renderer, int32_t dx, int32_t dy, const Panel& p) {
  // Height is passed as 0 because only the depths of the two ends are compared.
  ViewPoint a{};
  ViewPoint b{};
  renderer.CellPointToCamera(dx, dy, ViewPoint{p.leftX, 0.0f, p.leftZ}, a);
  renderer.CellPointToCamera(dx, dy, ViewPoint{p.rightX, 0.0f, p.rightZ}, b);
  return std::max(a.z, b.z);
}

// A neighbour outside the grid counts as having no block, so a passage along the map's north or
// south border is never taken as running east to west.
bool HasLowerBlock(const ViewRenderer& renderer, int32_t column, int32_t row, int32_t bit) {
  const SDungeonView& view = *renderer.host.ViewState();
  if (!ViewBuild::InGrid(view, column, row)) return false;
  return (renderer.GetCellKind2Mask(column + row * view.gridWidth) & bit) != 0;
}

// True when the passage through the cell runs east to west: blocks both north and south of it.
bool RunsEastWest(const ViewRenderer& renderer, int32_t column, int32_t row, int32_t bit) {
  return HasLowerBlock(renderer, column, row - 1, bit) && HasLowerBlock(renderer, column, row + 1, bit);
}

// Offsets of source-pixel records measured in view pixels of the main picture.
void OffsetScale(const ViewRenderer& renderer, const ViewObject& object, int32_t main, bool source, float& sx,
                 float& sy) {
  // Offsets already in view pixels keep a factor of 1, as does an axis whose source size is 0.
  // Otherwise a view picture 168 wide made from a source 336 wide gives 0.5, turning an offset of
  // 40 into 20.
  sx = 1.0f;
  sy = 1.0f;
  if (!source) return;
  ViewTextureRef view;
  float sourceWidth = 0.0f;
  float sourceHeight = 0.0f;
  renderer.GetViewImageSizes(view, object.image[main], sourceWidth, sourceHeight);
  if (sourceWidth > 0.0f) sx = static_cast<float>(view.width) / sourceWidth;
  if (sourceHeight > 0.0f) sy = static_cast<float>(view.height) / sourceHeight;
}

// Places frame, leaves and elements in one plane across the passage. Picture 3 is the frame, 1 and
// 2 are the leaves, and 0 and 4 to 6 are elements measured from the frame's top left corner.
void BuildDoor(ViewRenderer& renderer, int32_t dx, int32_t dy, int32_t cellIndex, const ViewObject& object,
               int32_t column, int32_t row, bool source) {
  const ViewCamera& camera = renderer.camera;
  ViewTextureRef frameSize;
  renderer.GetViewImageSize(frameSize, object.image[3]);
  const float fw = static_cast<float>(frameSize.width);
  const float fh = static_cast<float>(frameSize.height);
  // The frame's picture gives the door its size; without one there is no door to place.
  if (!(fw > 0.0f) || !(fh > 0.0f)) return;
  const float d = camera.focalDistance;
  // The frame is stretched to about one cell whatever its width, so a narrower picture is set
  // deeper into the cell. At depth d + inset a cell-wide panel projects to fw/336 of its size at
  // depth d: a width of 336 gives no inset, 168 gives an inset of d.
  const float inset = 336.0f * d / fw - d;
  const float floor = camera.levelHeights[2];
  // One cell of width stands for fw pixels, so this height keeps the picture's proportions.
  const float top = floor + fh / fw;
  const uint16_t light = ViewBuild::CellAt(*renderer.host.ViewState(), cellIndex).light;

  const bool eastWest = RunsEastWest(renderer, column, row, 1);
  float plane;
  float end0;
  float end1;
  float start;
  float direction;
  // In an east-west passage the door stands at a fixed x and spans z. The inset is measured from
  // the side nearest the viewer, and the ends swap with the viewing side: a door to the west is
  // seen looking west, so its left end is the southern one.
  if (eastWest) {
    const bool west = dx < 0;
    plane = west ? 1.0f - inset : inset;
    end0 = west ? 1.0f - kEdge : kEdge;
    end1 = west ? kEdge : 1.0f - kEdge;
    start = west ? 1.0f - kEdge : 0.0f;
    direction = west ? -1.0f : 1.0f;
  } else {
    const bool north = dy < 0;
    plane = north ? 1.0f - inset : inset;
    end0 = north ? kEdge : 1.0f - kEdge;
    end1 = north ? 1.0f - kEdge : kEdge;
    start = north ? 0.0f : 1.0f - kEdge;
    direction = north ? 1.0f : -1.0f;
  }
  auto panelAt = [&](float a0, float a1, float panelTop, float panelBottom) {
    Panel p{};
    p.leftX = eastWest ? plane : a0;
    p.leftZ = eastWest ? a0 : plane;
    p.rightX = eastWest ? plane : a1;
    p.rightZ = eastWest ? a1 : plane;
    p.top = panelTop;
    p.bottom = panelBottom;
    p.u1 = 1.0f;
    p.v1 = 1.0f;
    return p;
  };

  const Panel frame = panelAt(end0, end1, top, floor);
  // Everything in the door is sorted relative to this depth. Each step used below is at most
  // 3/1024, less than the 4/1024 taken off here, so even the rearmost part sorts nearer than the
  // plane itself.
  const float k = PanelFarDepth(renderer, dx, dy, frame) - 1.0f / 256.0f;
  CommitSplitPanel(renderer, dx, dy, frame, object.image[3], object.variant[3], 0, light, cellIndex, &k);

  float scaleX;
  float scaleY;
  OffsetScale(renderer, object, 3, source, scaleX, scaleY);
  // Element e's rectangle along the panel, in fractions of the frame's width from `start`.
  auto element = [&](int32_t e, float& from, float& to, float& elementTop, float& elementBottom) {
    ViewTextureRef size;
    renderer.GetViewImageSize(size, object.image[e]);
    const float x = ViewBuild::Signed(object.x[e]) * scaleX;
    const float y = ViewBuild::Signed(object.y[e]) * scaleY;
    // Horizontal offsets become fractions of the frame's width and vertical ones are measured down
    // from its top. With fh = 200, y = 50 lies a quarter of the frame's height below the top.
    from = x / fw;
    to = (x + static_cast<float>(size.width)) / fw;
    elementTop = top - y * (top - floor) / fh;
    elementBottom = top - (y + static_cast<float>(size.height)) * (top - floor) / fh;
  };
  auto along = [&](float t) { return start + direction * t; };
  auto drawElement = [&](int32_t e, float farDepth) {
    if (object.image[e] == 0) return;
    float from;
    float to;
    float elementTop;
    float elementBottom;
    element(e, from, to, elementTop, elementBottom);
    const Panel p = panelAt(along(from), along(to), elementTop, elementBottom);
    CommitSplitPanel(renderer, dx, dy, p, object.image[e], object.variant[e], 0, light, cellIndex, &farDepth);
  };

  // Sorted behind both the leaves and the frame.
  drawElement(0, k + 3.0f / 1024.0f);

  // The low two bits of the mode choose how the door opens, the rest how far. A mode of 130 gives
  // opening 2 at progress 32, about 0.51 open; from 63 on the leaves are gone and are not drawn.
  const int32_t progress = object.mode >> 2;
  if (object.image[1] != 0 && progress < 63) {
    const int32_t openMode = object.mode & 3;
    const float p = static_cast<float>(progress) / 63.0f;
    const uint32_t flags = (object.height & 1u) != 0 ? ViewPolygon::kOwnLight : 0u;
    const bool secondImage = object.image[2] != 0;
    float from;
    float to;
    float leafTop;
    float leafBottom;
    element(1, from, to, leafTop, leafBottom);
    Panel leaf1 = panelAt(along(from), along(to), leafTop, leafBottom);
    // For openings other than 2 the second leaf, if it has a picture, lies on the same rectangle
    // as the first, so every such case copies leaf1 after changing it.
    Panel leaf2 = leaf1;
    bool halves = false;
    switch (openMode) {
      case 0:
        // The leaf sinks: its top edge comes down while the texture loses its lower rows, so the
        // picture moves without being squashed.
        leaf1.top = leafTop - (leafTop - leafBottom) * p;
        leaf1.v1 = 1.0f - p;
        leaf2 = leaf1;
        break;
      case 1:
        // The leaf rises: its bottom edge goes up and the texture loses its upper rows.
        leaf1.bottom = leafBottom + (leafTop - leafBottom) * p;
        leaf1.v0 = p;
        leaf2 = leaf1;
        break;
      case 2:
        // A single picture is split in the middle and each half slides to its own side. For a leaf
        // from 0 to 1 at p = 0.5, the left half covers 0 to 0.25 with u from 0.25 to 0.5, and the
        // right half 0.75 to 1 with u from 0.5 to 0.75.
        if (!secondImage) {
          halves = true;
          const float middle = (from + to) * 0.5f;
          const float shift = (middle - from) * p;
          leaf1 = panelAt(along(from), along(middle - shift), leafTop, leafBottom);
          leaf1.u0 = p * 0.5f;
          leaf1.u1 = 0.5f;
          leaf2 = panelAt(along(middle + shift), along(to), leafTop, leafBottom);
          leaf2.u0 = 0.5f;
          leaf2.u1 = 1.0f - p * 0.5f;
        } else {
          // Two pictures each span the whole opening when closed and slide apart to opposite ends.
          leaf1 = panelAt(along(from), along(to - (to - from) * p), leafTop, leafBottom);
          leaf1.u0 = p;
          leaf2 = panelAt(along(from + (to - from) * p), along(to), leafTop, leafBottom);
          leaf2.u1 = 1.0f - p;
        }
        break;
      default:
        // One leaf slides toward its left end, losing the left part of its picture.
        leaf1 = panelAt(along(from), along(to - (to - from) * p), leafTop, leafBottom);
        leaf1.u0 = p;
        leaf2 = leaf1;
        break;
    }
    // Both leaves sort behind the frame, which hides their edges, and the second in front of the
    // first.
    const float leaf1Depth = k + 2.0f / 1024.0f;
    const float leaf2Depth = k + 1.0f / 1024.0f;
    CommitSplitPanel(renderer, dx, dy, leaf1, object.image[1], object.variant[1], flags, light, cellIndex,
                     &leaf1Depth);
    if (halves || secondImage) {
      const int32_t e = secondImage ? 2 : 1;
      CommitSplitPanel(renderer, dx, dy, leaf2, object.image[e], object.variant[e], flags, light, cellIndex,
                       &leaf2Depth);
    }
  }

  // These elements sort in front of the frame.
  for (int32_t e = 4; e <= 6; ++e) drawElement(e, k - 1.0f / 1024.0f);
}

// Hangs the same picture on both side faces of the passage, with up to two elements on each.
// Unlike a door it is drawn at a fixed 336 pixels per cell and is not split at the storey line.
void BuildPanels(ViewRenderer& renderer, int32_t dx, int32_t dy, int32_t cellIndex, const ViewObject& object,
                 int32_t column, int32_t row, bool source) {
  const SDungeonView& view = *renderer.host.ViewState();
  ViewTextureRef size;
  renderer.GetViewImageSize(size, object.image[0]);
  const float w = static_cast<float>(size.width);
  const float h = static_cast<float>(size.height);
  if (!(h > 0.0f)) return;
  const float foot = ViewBuild::FootOf(view, object.image[0]);
  const float floor = renderer.camera.levelHeights[2];
  // The foot is the part of the picture below the floor line. With h = 240 and foot = 24 the panel
  // reaches 24/336 below the floor and 216/336 above it.
  const float bottom = floor - foot / 336.0f;
  const float top = floor + (h - foot) / 336.0f;
  // Half the width left over, in cells, which centres the picture: w = 168 leaves 0.25 on either
  // side.
  const float margin = (336.0f - w) / 672.0f;
  const uint16_t light = ViewBuild::CellAt(view, cellIndex).light;
  const bool eastWest = RunsEastWest(renderer, column, row, 1);
  float scaleX;
  float scaleY;
  OffsetScale(renderer, object, 0, source, scaleX, scaleY);

  for (int32_t pass = 0; pass < 2; ++pass) {
    // Pass 0 on the north (z = 0) or west (x = 0) face, pass 1 its mirror image across the cell.
    auto mirror = [&](float a) { return pass == 0 ? a : 1.0f - a; };
    const float plane = pass == 0 ? 0.0f : 1.0f;
    auto panelAt = [&](float a0, float a1, float panelTop, float panelBottom) {
      Panel p{};
      p.leftX = eastWest ? mirror(a0) : plane;
      p.leftZ = eastWest ? plane : mirror(a0);
      p.rightX = eastWest ? mirror(a1) : plane;
      p.rightZ = eastWest ? plane : mirror(a1);
      p.top = panelTop;
      p.bottom = panelBottom;
      p.u1 = 1.0f;
      p.v1 = 1.0f;
      return p;
    };
    // Along the face from its viewer's left: x grows on the north face, z shrinks on the west face.
    auto along = [&](float t) { return eastWest ? margin + t : (1.0f - margin) - t; };

    const Panel main = panelAt(along(0.0f), eastWest ? 1.0f - margin : margin, top, bottom);
    // Stands in for the main panel's depth when that clips away, so its elements can still be
    // sorted.
    float k = PanelFarDepth(renderer, dx, dy, main) - 1.0f / 256.0f;
    const int32_t key = CommitPanelQuad(renderer, dx, dy, main, object.image[0], object.variant[0], 0, light,
                                        ViewSortKey::kLower, cellIndex);
    if (key >= 0) {
      ViewSortKey& sortKey = renderer.drawList.sortKeys[static_cast<size_t>(key)];
      // Near and far depth move together to bring the panel in front of the wall face it lies on;
      // the elements then go one step nearer still.
      sortKey.farDepth -= 1.0f / 256.0f;
      sortKey.nearDepth -= 1.0f / 256.0f;
      k = sortKey.farDepth;
    }
    for (int32_t e = 1; e <= 2; ++e) {
      if (object.image[e] == 0) continue;
      ViewTextureRef elementSize;
      renderer.GetViewImageSize(elementSize, object.image[e]);
      const float x = ViewBuild::Signed(object.x[e]) * scaleX;
      const float y = ViewBuild::Signed(object.y[e]) * scaleY;
      const float elementTop = top - y * (top - bottom) / h;
      const float elementBottom = top - (y + static_cast<float>(elementSize.height)) * (top - bottom) / h;
      const Panel p = panelAt(along(x / 336.0f), along((x + static_cast<float>(elementSize.width)) / 336.0f),
                              elementTop, elementBottom);
      const int32_t elementKey = CommitPanelQuad(renderer, dx, dy, p, object.image[e], object.variant[e], 0,
                                                 light, ViewSortKey::kLower, cellIndex);
      if (elementKey >= 0)
        renderer.drawList.sortKeys[static_cast<size_t>(elementKey)].farDepth = k - 1.0f / 1024.0f;
    }
  }
}

}  // namespace

void ViewRenderer::BuildDoorPanel(int32_t dx, int32_t dy, int32_t cellIndex, const ViewObject& object,
                                  int32_t column, int32_t row) {
  BuildDoor(*this, dx, dy, cellIndex, object, column, row, false);
}

void ViewRenderer::BuildDoorPanelSource(int32_t dx, int32_t dy, int32_t cellIndex, const ViewObject& object,
                                        int32_t column, int32_t row) {
  BuildDoor(*this, dx, dy, cellIndex, object, column, row, true);
}

void ViewRenderer::BuildWallPanels(int32_t dx, int32_t dy, int32_t cellIndex, const ViewObject& object,
                                   int32_t column, int32_t row) {
  BuildPanels(*this, dx, dy, cellIndex, object, column, row, false);
}

void ViewRenderer::BuildWallPanelsSource(int32_t dx, int32_t dy, int32_t cellIndex, const ViewObject& object,
                                         int32_t column, int32_t row) {
  BuildPanels(*this, dx, dy, cellIndex, object, column, row, true);
}

// Stands a picture on the storey line across the passage, inset like a door. Its bottom is exactly
// at level 3, so it belongs wholly to the upper storey and takes that storey's light.
void ViewRenderer::BuildBridgePanel(int32_t dx, int32_t dy, int32_t cellIndex, const ViewObject& object) {
  const SDungeonView& view = *host.ViewState();
  ViewTextureRef size;
  GetViewImageSize(size, object.image[0]);
  const float w = static_cast<float>(size.width);
  const float h = static_cast<float>(size.height);
  if (!(w > 0.0f)) return;
  const float d = camera.focalDistance;
  const float inset = 336.0f * d / w - d;
  const int32_t column = cellIndex % view.gridWidth;
  const int32_t row = cellIndex / view.gridWidth;
  Panel p{};
  // Bit 2 of the neighbours' masks decides the direction here, where doors and wall panels use bit
  // 1.
  if (RunsEastWest(*this, column, row, 2)) {
    const bool west = dx < 0;
    p.leftX = p.rightX = west ? 1.0f - inset : inset;
    p.leftZ = west ? 1.0f : 0.0f;
    p.rightZ = west ? 0.0f : 1.0f;
  } else {
    const bool north = dy < 0;
    p.leftZ = p.rightZ = north ? 1.0f - inset : inset;
    p.leftX = north ? 0.0f : 1.0f;
    p.rightX = north ? 1.0f : 0.0f;
  }
  p.bottom = camera.levelHeights[3];
  p.top = p.bottom + h / w;
  p.u1 = 1.0f;
  p.v1 = 1.0f;
  CommitPanelQuad(*this, dx, dy, p, object.image[0], object.variant[0], 0,
                  ViewBuild::UpperCellAt(view, cellIndex).upperLight, ViewSortKey::kUpper, cellIndex);
}

void ViewRenderer::BuildCrossPanel(int32_t dx, int32_t dy, int32_t cellIndex, const ViewObject& object) {
  const SDungeonView& view = *host.ViewState();
  ViewTextureRef size;
  GetViewImageSize(size, object.image[0]);
  const float w = static_cast<float>(size.width);
  const float h = static_cast<float>(size.height);
  if (!(w > 0.0f)) return;
  const float facing = ViewBuild::FacingDegrees(view);
  // Position within the camera's own cell, needed to tell which half it stands in when the panel
  // is in that same cell.
  const float fracX = camera.cameraPos[0] - std::trunc(camera.cameraPos[0]);
  const float fracY = camera.cameraPos[1] - std::trunc(camera.cameraPos[1]);
  Panel p{};
  if ((object.mode & 1) != 0) {
    // The plane starts from the cell's middle and shifts with the camera's direction; a zero
    // component leaves it at 0.5.
    p.leftZ = p.rightZ = 0.5f + camera.dirR * 0.3046875f;
    // West is on the left for a view turned to the north. In facing cases 1 and 3 it is also on
    // the left when the camera stands south of the panel: in a cell further south, or in the
    // southern half of this one.
    const bool westFirst =
        facing < 90.0f || facing > 270.0f ||
        ((camera.facingCase == 1 || camera.facingCase == 3) && (dy < 0 || (dy == 0 && fracY > 0.5f)));
    p.leftX = westFirst ? kEdge : 1.0f - kEdge;
    p.rightX = westFirst ? 1.0f - kEdge : kEdge;
  } else {
    p.leftX = p.rightX = 0.5f - camera.dirQ * 0.3046875f;
    // The same choice for a panel along z: north is on the left for a view turned to the east, or
    // in cases 0 and 2 when the camera stands west of it.
    const bool northFirst = facing > 180.0f || ((camera.facingCase == 0 || camera.facingCase == 2) &&
                                                (dx > 0 || (dx == 0 && fracX < 0.5f)));
    p.leftZ = northFirst ? kEdge : 1.0f - kEdge;
    p.rightZ = northFirst ? 1.0f - kEdge : kEdge;
  }
  p.bottom = camera.levelHeights[2];
  p.top = p.bottom + h / w;
  p.u1 = 1.0f;
  p.v1 = 1.0f;
  const int32_t key =
      CommitPanelQuad(*this, dx, dy, p, object.image[0], object.variant[0], 0,
                      ViewBuild::CellAt(view, cellIndex).light, ViewSortKey::kLower, cellIndex);
  // Only the far depth moves nearer; the near depth stays as committed.
  if (key >= 0) drawList.sortKeys[static_cast<size_t>(key)].farDepth -= 5.0f / 512.0f;
}
