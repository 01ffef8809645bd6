#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Display/View/ViewPoint.h"
#include "Display/View/ViewPolygon.h"
#include "Display/View/ViewSortKey.h"

struct ViewCamera;
class ViewClip;

// The frame's draw list: polygons and their sort keys, with the stores of projected points, texture
// coordinates and shades they index into. Emptied, not freed, at the start of every frame.
class ViewDrawList {
 public:
  ViewDrawList();

  void Clear();

  // A zeroed polygon and sort key; the producer sets flags, images, variants and masks, then commits.
  ViewPolygon& AppendPolygon();

  // Finishes the last appended polygon from the first `count` projected points of `clip`: its
  // stores, one shade per point (the distance fade times light / 256), its sort depths and class.
  void CommitPolygon(const ViewClip& clip, const ViewCamera& camera, int32_t count, int8_t drawMode,
                     uint16_t light, int8_t sortClass, int32_t tie);
  // Draw mode 8, class 1, each shade also times the point's light factor.
  void CommitLitPolygon(const ViewClip& clip, const ViewCamera& camera, int32_t count, uint16_t light,
                        int32_t tie);

  // A flat-colour polygon (draw mode 0) from the first `count` projected points: positions only,
  // sort depths from them, tie 0.
  void CommitFlatPolygon(const ViewClip& clip, int32_t count, int8_t sortClass);

  // A screen-space quad of the background: four points (top-left, top-right, bottom-right,
  // bottom-left) at one depth, class 0, tie 0; texture coordinates and shades only when given.
  ViewPolygon& AddScreenQuad(const ViewPoint points[4], const ViewTexCoord* texCoords, const float* shades,
                             int8_t drawMode);

  // Back to front, as ViewSortKey::DrawsBefore orders each pair wherever the keys allow: where its
  // exception for lower-storey and terrain polygons closes a cycle, the polygons of that cycle keep
  // their place against all others and are ranked among themselves by how many of the others they
  // draw before, then by the depth rule.
  void Sort();

  std::vector<ViewPoint> positionStore;
  std::vector<ViewTexCoord> texCoordStore;
  std::vector<float> shadeStore;
  std::vector<ViewPolygon> polygons;
  std::vector<ViewSortKey> sortKeys;

 private:
  // Orders sortKeys[first, last), the lower storey and the terrain sorted by the depth rule.
  void OrderLowerAndTerrain(size_t first, size_t last);

  void Commit(const ViewClip& clip, const ViewCamera& camera, int32_t count, int8_t drawMode, uint16_t light,
              int8_t sortClass, int32_t tie, bool lit);

  // Scratch of the sort, kept between frames.
  std::vector<int32_t> byNear_;
  std::vector<int32_t> score_;
  std::vector<int32_t> rank_;
  std::vector<ViewSortKey> sorted_;
};
