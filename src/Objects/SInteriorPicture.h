#pragma once

#include <cstdint>
#include <vector>

#include "Core/SName.h"
#include "Objects/SInteriorFrame.h"

// The animated scene of a shop or an inn: a base picture with timed overlay frames.
class SInteriorPicture : public SName {
 public:
  // The frame at an index of the scene; any index outside the frames is fatal.
  const SInteriorFrame& GetFrame(int32_t index) const;

  const char* musicKey = nullptr;
  std::vector<SInteriorFrame> frames;
};
