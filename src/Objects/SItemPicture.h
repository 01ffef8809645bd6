#pragma once

#include <cstdint>

#include "Objects/SNamedRecord.h"

class SArchive;
class SGame;

// An inventory picture, named after its image.
class SItemPicture : public SNamedRecord {
 public:
  static constexpr uint8_t kTag = 23;

  // The world form in both directions: tag, name, noImage, in worlds 45 and 46 a skipped byte after
  // a 0 noImage, then the media-variant names.
  void Serialize(SArchive& archive, int version);
  // Loads the image (by its resolved index, else by name) and the media variants; nothing without
  // an image.
  void Load(SGame& game);

  uint16_t imageIndex = 0;
  uint8_t noImage = 1;
};
