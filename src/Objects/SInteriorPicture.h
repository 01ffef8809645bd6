#pragma once

#include <cstdint>
#include <vector>

#include "Core/SName.h"
#include "Objects/SInteriorFrame.h"

class SArchive;
class SGame;

// The animated scene of a shop or an inn: a base picture with timed overlay frames.
class SInteriorPicture : public SName {
 public:
  static constexpr uint8_t kTag = ':';
  static constexpr int kFirstMusicVersion = 112;

  // The world form in both directions: tag, name, the music key from version 112, the frames.
  void Serialize(SArchive& archive, int version) override;
  // The frame at an index of the scene; any index outside the frames is fatal.
  const SInteriorFrame& GetFrame(int32_t index) const;
  // Loads each frame's picture into its slot; names the media store lacks are skipped.
  void LoadImages(SGame& game) const;
  // Puts the frames' pictures already loaded back into their slots.
  void RebindImages(SGame& game) const;

  const char* musicKey = nullptr;
  std::vector<SInteriorFrame> frames;
};
