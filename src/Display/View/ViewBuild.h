#pragma once

#include <cstdint>

#include "Display/View/ViewPoint.h"

class ViewRenderer;
class SDungeonView;
struct ViewCamera;
struct ViewCell;
struct ViewObject;
struct ViewUpperCell;

// What the cell builders share: record access with index 0 as none, the storey line, working
// points from cell-local coordinates and the commit of screen quads.
namespace ViewBuild {

constexpr float kNudge = 1.0f / 1024.0f;

// A record's 16-bit field read as a signed number.
inline float Signed(uint16_t value) {
  return static_cast<float>(static_cast<int16_t>(value));
}

const ViewCell& CellAt(const SDungeonView& view, int32_t cellIndex);
const ViewUpperCell& UpperCellAt(const SDungeonView& view, int32_t cellIndex);
const ViewObject* ObjectAt(const SDungeonView& view, uint16_t index);
uint8_t KindOf(const ViewObject* object);
const ViewObject* CentreObjectOf(const SDungeonView& view, int32_t cellIndex);
const ViewObject* UpperObjectOf(const SDungeonView& view, int32_t cellIndex);
bool InGrid(const SDungeonView& view, int32_t column, int32_t row);
float FacingDegrees(const SDungeonView& view);

// Screen row of the eye's height, and of level 3 at a depth.
float HorizonRow(const ViewCamera& camera);
float StoreyLine(const ViewCamera& camera, float depth);
// Window pixels per view unit at a depth for the focal offset k.
float SpriteScale(const ViewCamera& camera, float k, float depth);

// Texels from the bottom of a picture up to the row it stands on; 0 without foot offsets.
float FootOf(const SDungeonView& view, uint16_t image);

// A sprite's anchor on the screen: its column, its row and its depth.
struct SpriteAnchor {
  float x;
  float y;
  float depth;
};
// Projects a cell-local anchor (its height in y); false when it lies outside the sprites' depth range.
bool ProjectAnchor(const ViewRenderer& renderer, int32_t dx, int32_t dy, const ViewPoint& anchor,
                   SpriteAnchor& out);

// Working point i from a cell-local point with its height.
void SetLocalPoint(ViewRenderer& renderer, int32_t i, int32_t dx, int32_t dy, float x, float height, float z,
                   float u, float v);
// Screen row grows downward: true when the first three projected points turn toward the viewer.
bool FacesViewer(const ViewRenderer& renderer);

// A flat-colour polygon from the clipped points: sort depths from its projected points, tie 0.
void CommitFlat(ViewRenderer& renderer, int32_t count, int8_t sortClass);

// One screen-aligned quad (top-left clockwise) at one depth, drawn in mode 11.
struct ScreenQuad {
  float left;
  float top;
  float right;
  float bottom;
  float depth;
  float u0;  // left edge
  float u1;  // right edge
  float v0;  // top edge
  float v1;  // bottom edge
};
// A picture of width x height texels at the scale s standing on the anchor: centred on its column,
// the row `foot` texels above the picture's bottom on its row; mirrored swaps the u edges.
ScreenQuad StandingQuad(const SpriteAnchor& at, float width, float height, float s, float foot,
                        bool mirrored);
// Commits the quad; returns the index of its sort key.
int32_t CommitScreenQuad(ViewRenderer& renderer, const ScreenQuad& quad, uint16_t image, uint16_t variant,
                         uint32_t flags, uint16_t light, int8_t sortClass, int32_t tie);
// Commits the quad split at the storey line: the part below it with class 3, then the part above it
// with class 5; unsplit, class 3 when its bottom lies below the line, else 5.
void CommitSplitSprite(ViewRenderer& renderer, const ScreenQuad& quad, uint16_t image, uint16_t variant,
                       uint32_t flags, uint16_t light, int32_t tie);

}  // namespace ViewBuild
