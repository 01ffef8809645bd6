#pragma once

#include <cstdint>

struct ViewCamera;
class ViewDrawList;

// The background behind the view: the scrolling sky picture with its horizon band and the ground
// fill on open-sky maps, the far fill elsewhere. Screen-aligned quads of class 0 just beyond the
// far depth.
class ViewSky {
 public:
  // Appends the quads of one frame (the frame's background step).
  static void AddBackground(const ViewCamera& camera, ViewDrawList& list, bool openSky, uint16_t image,
                            uint16_t variant);

  static void AddSkyQuad(const ViewCamera& camera, ViewDrawList& list, uint16_t image, uint16_t variant);
  static void AddSkyBand(const ViewCamera& camera, ViewDrawList& list, uint16_t image, uint16_t variant);
  static void AddGroundFill(const ViewCamera& camera, ViewDrawList& list);
  static void AddSkyQuadWrapped(const ViewCamera& camera, ViewDrawList& list, uint16_t image,
                                uint16_t variant);
  static void AddSkyBandWrapped(const ViewCamera& camera, ViewDrawList& list, uint16_t image,
                                uint16_t variant);
  static void AddFarFill(const ViewCamera& camera, ViewDrawList& list);
};
