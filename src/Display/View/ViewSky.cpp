/*
 * Builds the quads that lie behind everything else in the view. Under an open sky the picture, its
 * fading band and the ground fill are stacked from row 0 downward, each starting on the row where
 * the one above ends; otherwise one plain fill is enough. Where the sky picture runs out before
 * the right edge, a second column of picture and band continues it from its left side.
 */
#include "Display/View/ViewSky.h"

#include "Display/View/ViewCamera.h"
#include "Display/View/ViewDrawList.h"

namespace {

constexpr int8_t kFlatMode = 0;
constexpr int8_t kSkyMode = 12;

void AddQuad(const ViewCamera& camera, ViewDrawList& list, float left, float right, float top, float bottom,
             const ViewTexCoord* texCoords, const float* shades, int8_t drawMode, uint16_t image,
             uint16_t variant) {
  // Slightly beyond the far depth: a far depth of 10 gives about 10.0098.
  const float z = camera.farDepth + 5.0f / 512.0f;
  // Corners run clockwise from the top left, and the texture coordinates and shades of the callers
  // follow the same order.
  const ViewPoint points[4] = {{left, top, z}, {right, top, z}, {right, bottom, z}, {left, bottom, z}};
  ViewPolygon& polygon = list.AddScreenQuad(points, texCoords, shades, drawMode);
  polygon.image[0] = image;
  polygon.variant[0] = variant;
}

}  // namespace

void ViewSky::AddBackground(const ViewCamera& camera, ViewDrawList& list, bool openSky, uint16_t image,
                            uint16_t variant) {
  if (!openSky) {
    AddFarFill(camera, list);
    return;
  }
  AddSkyQuad(camera, list, image, variant);
  AddSkyBand(camera, list, image, variant);
  AddGroundFill(camera, list);
  // With a view 400 pixels wide and a split at 300, the first quads cover columns 0 to 300 and the
  // wrapped ones 300 to 400. A split at or past the right edge needs no second column.
  if (camera.viewPixelWidth > camera.skySplitX) {
    AddSkyQuadWrapped(camera, list, image, variant);
    AddSkyBandWrapped(camera, list, image, variant);
  }
}

void ViewSky::AddSkyQuad(const ViewCamera& camera, ViewDrawList& list, uint16_t image, uint16_t variant) {
  const ViewTexCoord uv[4] = {{camera.skyU0, camera.skyV0},
                              {camera.skyU1, camera.skyV0},
                              {camera.skyU1, camera.skyV1},
                              {camera.skyU0, camera.skyV1}};
  // A shade of 1 shows the picture alone, with no fog colour mixed in.
  const float shades[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  AddQuad(camera, list, 0.0f, camera.skySplitX, 0.0f, camera.skyBottomRow, uv, shades, kSkyMode, image,
          variant);
}

void ViewSky::AddSkyBand(const ViewCamera& camera, ViewDrawList& list, uint16_t image, uint16_t variant) {
  // The band continues the picture from the v where the sky quad stopped down to its last row at v
  // 1, so no seam shows between them.
  const ViewTexCoord uv[4] = {
      {camera.skyU0, camera.skyV1}, {camera.skyU1, camera.skyV1}, {camera.skyU1, 1.0f}, {camera.skyU0, 1.0f}};
  // The band fades from the picture at its top to the fog colour at its bottom.
  const float shades[4] = {1.0f, 1.0f, 0.0f, 0.0f};
  AddQuad(camera, list, 0.0f, camera.skySplitX, camera.skyBottomRow,
          camera.skyBottomRow + camera.skyBandTopPixels, uv, shades, kSkyMode, image, variant);
}

void ViewSky::AddGroundFill(const ViewCamera& camera, ViewDrawList& list) {
  // Starts at the band's lower edge, where the picture has faded out completely. Flat mode reads
  // neither texture coordinates nor shades, hence the null pointers.
  AddQuad(camera, list, 0.0f, camera.viewPixelWidth, camera.skyBottomRow + camera.skyBandTopPixels,
          camera.farFillBottom, nullptr, nullptr, kFlatMode, 0, 0);
}

void ViewSky::AddSkyQuadWrapped(const ViewCamera& camera, ViewDrawList& list, uint16_t image,
                                uint16_t variant) {
  // The picture starts over at u 0 and runs to skyU2, while v matches the first quad so that both
  // halves stay level.
  const ViewTexCoord uv[4] = {
      {0.0f, camera.skyV0}, {camera.skyU2, camera.skyV0}, {camera.skyU2, camera.skyV1}, {0.0f, camera.skyV1}};
  const float shades[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  AddQuad(camera, list, camera.skySplitX, camera.viewPixelWidth, 0.0f, camera.skyBottomRow, uv, shades,
          kSkyMode, image, variant);
}

void ViewSky::AddSkyBandWrapped(const ViewCamera& camera, ViewDrawList& list, uint16_t image,
                                uint16_t variant) {
  const ViewTexCoord uv[4] = {
      {0.0f, camera.skyV1}, {camera.skyU2, camera.skyV1}, {camera.skyU2, 1.0f}, {0.0f, 1.0f}};
  // The same fade as in AddSkyBand, so the two halves of the band match at the split.
  const float shades[4] = {1.0f, 1.0f, 0.0f, 0.0f};
  AddQuad(camera, list, camera.skySplitX, camera.viewPixelWidth, camera.skyBottomRow,
          camera.skyBottomRow + camera.skyBandTopPixels, uv, shades, kSkyMode, image, variant);
}

void ViewSky::AddFarFill(const ViewCamera& camera, ViewDrawList& list) {
  AddQuad(camera, list, 0.0f, camera.viewPixelWidth, camera.farFillTop, camera.farFillBottom, nullptr,
          nullptr, kFlatMode, 0, 0);
}
