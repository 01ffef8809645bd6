/*
 * Gives the cell builders guarded access to the view's records and the steps that turn a sprite
 * into committed polygons. A sprite's anchor goes through ProjectAnchor, StandingQuad sizes a quad
 * around it, and CommitSplitSprite or CommitScreenQuad hands that to the renderer. The commits
 * share renderer.clip as a scratch area and overwrite its projected points and texture
 * coordinates, so one polygon must be committed before the next is prepared.
 */
#include "Display/View/ViewBuild.h"

#include <cstddef>

#include "Core/View/ViewCell.h"
#include "Core/View/ViewObject.h"
#include "Core/View/ViewUpperCell.h"
#include "Display/View/SDungeonView.h"
#include "Display/View/ViewRenderer.h"

namespace ViewBuild {

namespace {

// These have static storage because CellAt and UpperCellAt return references to them when the view
// has no array.
const ViewCell kNoCell{};
const ViewUpperCell kNoUpperCell{};

}  // namespace

// Covers only an absent array; cellIndex itself must already lie inside the grid.
const ViewCell& CellAt(const SDungeonView& view, int32_t cellIndex) {
  return view.cells != nullptr ? view.cells[cellIndex] : kNoCell;
}

const ViewUpperCell& UpperCellAt(const SDungeonView& view, int32_t cellIndex) {
  return view.upperCells != nullptr ? view.upperCells[cellIndex] : kNoUpperCell;
}

// Index 0 means no object, so element 0 of the array is never handed out.
const ViewObject* ObjectAt(const SDungeonView& view, uint16_t index) {
  return (index != 0 && view.objects != nullptr) ? &view.objects[index] : nullptr;
}

// No object and an object of kind 0 give the same answer.
uint8_t KindOf(const ViewObject* object) {
  return object != nullptr ? object->kind : 0;
}

const ViewObject* CentreObjectOf(const SDungeonView& view, int32_t cellIndex) {
  return ObjectAt(view, CellAt(view, cellIndex).centreObject);
}

const ViewObject* UpperObjectOf(const SDungeonView& view, int32_t cellIndex) {
  return ObjectAt(view, UpperCellAt(view, cellIndex).upperObject);
}

bool InGrid(const SDungeonView& view, int32_t column, int32_t row) {
  return column >= 0 && row >= 0 && column < view.gridWidth && row < view.gridHeight;
}

float FacingDegrees(const SDungeonView& view) {
  return static_cast<float>(view.facing) / 65536.0f;
}

// Heights are measured from the eye, so a point at height 0 projects to this row at any depth. In
// a 760 x 480 view with the default constants it is 240 - 140 = 100.
float HorizonRow(const ViewCamera& camera) {
  return -camera.projOffsetY;
}

// Depth must not be 0. With the default constants level 3 lies 70 / 336 = 0.208 cells above the
// eye, so the line is above the horizon and climbs as depth shrinks: in a 760 x 480 view it is
// near row 31 at depth 2.
float StoreyLine(const ViewCamera& camera, float depth) {
  return HorizonRow(camera) - camera.levelHeights[3] * camera.focalLength / depth;
}

// At depth focalDistance + k the scale is just viewPixelWidth / viewWidth, for example 760 / 380 =
// 2, and it halves when the depth doubles.
float SpriteScale(const ViewCamera& camera, float k, float depth) {
  return (camera.focalDistance + k) * camera.viewPixelWidth / camera.viewWidth / depth;
}

float FootOf(const SDungeonView& view, uint16_t image) {
  return view.footOffsets != nullptr ? static_cast<float>(view.footOffsets[image]) : 0.0f;
}

bool ProjectAnchor(const ViewRenderer& renderer, int32_t dx, int32_t dy, const ViewPoint& anchor,
                   SpriteAnchor& out) {
  const ViewCamera& camera = renderer.camera;
  ViewPoint p{};
  renderer.CellPointToCamera(dx, dy, anchor, p);
  const float depth = p.z;
  // Both limits are exclusive, and out stays untouched on failure. Testing before the divisions
  // also keeps a zero or negative depth out of them, since the near limits set by ViewCamera are
  // positive.
  if (depth >= camera.farDepth || depth <= camera.spriteNearDepth) return false;
  // Half the pixel width equals -projOffsetX, so sprites land on the same columns as polygons
  // projected by ViewClip::Clip.
  out.x = p.x * camera.focalLength / depth + camera.viewPixelWidth * 0.5f;
  out.y = HorizonRow(camera) - anchor.y * camera.focalLength / depth;
  out.depth = depth;
  return true;
}

void SetLocalPoint(ViewRenderer& renderer, int32_t i, int32_t dx, int32_t dy, float x, float height, float z,
                   float u, float v) {
  ViewPoint& p = renderer.clip.input[static_cast<size_t>(i)];
  renderer.CellPointToCamera(dx, dy, ViewPoint{x, height, z}, p);
  // The height is stored as given, since turning the view moves only x and z.
  p.y = height;
  renderer.clip.inputTexCoords[static_cast<size_t>(i)] = ViewTexCoord{u, v};
}

// The cross product of the first two edges: top-left, top-right, bottom-right of a unit square
// gives 1, so clockwise on the screen passes. Three points in a line give 0 and pass too.
bool FacesViewer(const ViewRenderer& renderer) {
  const ViewPoint& p0 = renderer.clip.projected[0];
  const ViewPoint& p1 = renderer.clip.projected[1];
  const ViewPoint& p2 = renderer.clip.projected[2];
  return (p2.y - p1.y) * (p1.x - p0.x) - (p1.y - p0.y) * (p2.x - p1.x) >= 0.0f;
}

void CommitFlat(ViewRenderer& renderer, int32_t count, int8_t sortClass) {
  renderer.AppendViewPolygon();
  renderer.clip.workCount = -1;
  renderer.drawList.CommitFlatPolygon(renderer.clip, count, sortClass);
}

// With width 64, height 100, foot 10, scale 0.5 and an anchor at (200, 300), the quad spans
// columns 184 to 216 and rows 255 to 305. v0 keeps the 0 from the initialiser.
ScreenQuad StandingQuad(const SpriteAnchor& at, float width, float height, float s, float foot,
                        bool mirrored) {
  ScreenQuad quad{};
  quad.left = at.x - width * s * 0.5f;
  quad.right = quad.left + width * s;
  quad.top = at.y - (height - foot) * s;
  quad.bottom = at.y + foot * s;
  quad.depth = at.depth;
  quad.u0 = mirrored ? 1.0f : 0.0f;
  quad.u1 = mirrored ? 0.0f : 1.0f;
  quad.v1 = 1.0f;
  return quad;
}

int32_t CommitScreenQuad(ViewRenderer& renderer, const ScreenQuad& quad, uint16_t image, uint16_t variant,
                         uint32_t flags, uint16_t light, int8_t sortClass, int32_t tie) {
  ViewClip& clip = renderer.clip;
  // The corners are already in window pixels, so they go straight to the projected set without
  // clipping. The texture coordinates go to the input set, which is also where ViewClip::Clip
  // leaves those of a clipped polygon.
  clip.projected[0] = ViewPoint{quad.left, quad.top, quad.depth};
  clip.projected[1] = ViewPoint{quad.right, quad.top, quad.depth};
  clip.projected[2] = ViewPoint{quad.right, quad.bottom, quad.depth};
  clip.projected[3] = ViewPoint{quad.left, quad.bottom, quad.depth};
  clip.inputTexCoords[0] = ViewTexCoord{quad.u0, quad.v0};
  clip.inputTexCoords[1] = ViewTexCoord{quad.u1, quad.v0};
  clip.inputTexCoords[2] = ViewTexCoord{quad.u1, quad.v1};
  clip.inputTexCoords[3] = ViewTexCoord{quad.u0, quad.v1};
  clip.workCount = -1;
  ViewPolygon& polygon = renderer.AppendViewPolygon();
  polygon.image[0] = image;
  polygon.variant[0] = variant;
  polygon.flags = flags;
  renderer.CommitPolygon(4, 11, light, sortClass, tie);
  return static_cast<int32_t>(renderer.drawList.sortKeys.size()) - 1;
}

void CommitSplitSprite(ViewRenderer& renderer, const ScreenQuad& quad, uint16_t image, uint16_t variant,
                       uint32_t flags, uint16_t light, int32_t tie) {
  const float line = StoreyLine(renderer.camera, quad.depth);
  // The strict comparisons mean a split quad has a height above 0, so the division below is sound,
  // and neither part is empty.
  if (quad.top < line && line < quad.bottom) {
    // Both parts share this v, so the picture continues across the line. For rows 100 to 300, v
    // from 0 to 1 and the line at 150, cut is 0.25.
    const float cut = quad.v0 + (quad.v1 - quad.v0) * (line - quad.top) / (quad.bottom - quad.top);
    ScreenQuad lower = quad;
    lower.top = line;
    lower.v0 = cut;
    CommitScreenQuad(renderer, lower, image, variant, flags, light, ViewSortKey::kLower, tie);
    ScreenQuad upper = quad;
    upper.bottom = line;
    upper.v1 = cut;
    CommitScreenQuad(renderer, upper, image, variant, flags, light, ViewSortKey::kUpper, tie);
    return;
  }
  // A quad whose bottom lies exactly on the line counts as upper.
  const int8_t sortClass = quad.bottom > line ? ViewSortKey::kLower : ViewSortKey::kUpper;
  CommitScreenQuad(renderer, quad, image, variant, flags, light, sortClass, tie);
}

}  // namespace ViewBuild
