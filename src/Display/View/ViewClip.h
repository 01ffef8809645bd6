#pragma once

#include <array>
#include <cstdint>

#include "Display/View/ViewPoint.h"

struct ViewCamera;

// The clipper's working sets: a builder writes camera-space points (and texture coordinates and
// light factors) into the input sets, clips them against the near and far planes and projects
// what remains into `projected`.
class ViewClip {
 public:
  static constexpr int kCapacity = 10;
  // Builders pass at most 8 points, so that two crossings per plane still fit; anything beyond
  // the capacity is dropped rather than written past the sets.

  // Lateral and depth offset of the north-west corner of the cell at `cellX`, `cellY` (relative to
  // the camera's cell) from the eye.
  static void CellToCamera(const ViewCamera& camera, int32_t cellX, int32_t cellY, float out[2]);
  // Camera-space x and z of a cell-local point (x east 0..1, z south 0..1); out.y is not written.
  static void CellPointToCamera(const ViewCamera& camera, int32_t cellX, int32_t cellY,
                                const ViewPoint& local, ViewPoint& out);

  // Each returns the number of projected points; below 3 the projected set is left as it was.
  int32_t ClipQuad(const ViewCamera& camera);
  int32_t ClipPolygonUV(const ViewCamera& camera, int32_t count);
  int32_t ClipQuadUVLit(const ViewCamera& camera);

  std::array<ViewPoint, kCapacity> input{};
  std::array<ViewPoint, kCapacity> nearPoints{};
  std::array<ViewPoint, kCapacity> farPoints{};
  std::array<ViewPoint, kCapacity> projected{};
  std::array<ViewTexCoord, kCapacity> inputTexCoords{};
  std::array<ViewTexCoord, kCapacity> stageTexCoords{};
  std::array<float, kCapacity> inputFactors{};
  std::array<float, kCapacity> stageFactors{};

  // Unclipped point count of the polygon being built, or -1 when its sort depths come from its
  // projected points.
  int32_t workCount = 0;

 private:
  enum Carry { kPointsOnly = 0, kTexCoords = 1, kFactors = 2 };
  int32_t Clip(const ViewCamera& camera, int32_t count, int carry);
};
