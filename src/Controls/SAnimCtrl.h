#pragma once

#include <cstdint>
#include <vector>

#include "Controls/SCtrl.h"

class SInteriorPicture;
class SMediaObject;
namespace Daxo {
class Image;
}

// An animation: an interior scene (a base picture with timed overlays), eight media-store pictures
// in turn, or a list of engine images in turn.
class SAnimCtrl : public SCtrl {
 public:
  static constexpr int32_t kFrameArrayCount = 8;
  static constexpr int32_t kFrameArrayInterval = 200;

  SAnimCtrl();

  // The owner sets interiorMode and interiorPicture first. Starts on the first overlay.
  void StartInteriorPicture();
  // Eight media-store pictures at 200 ms each (the pictures are not owned).
  void SetFrames(SMediaObject* const* pictures);
  // Engine images of the resources named, `interval` ms each; with playOnce the last one stays.
  void LoadFrames(const char* const* names, int32_t count, int32_t interval, bool playOnce);

  int32_t Update() override;
  void Draw() override;

  uint8_t interiorMode = 0;
  const SInteriorPicture* interiorPicture = nullptr;
  SMediaObject* basePicture = nullptr;
  int32_t frame = 0;
  uint8_t scaleToControl = 0;
  int32_t pictureWidth = 0;
  int32_t pictureHeight = 0;
  uint32_t frameStart = 0;  // game clock, ms
  SMediaObject* const* frames = nullptr;
  int32_t frameCount = 0;
  int32_t interval = 0;
  std::vector<const Daxo::Image*> loadedFrames;
  uint8_t playOnce = 0;

 private:
  uint32_t Now() const;
  void NotePictureSize(const SMediaObject* picture);
  void DrawInterior();
};
