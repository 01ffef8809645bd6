#pragma once

#include <cstdint>

#include "Core/SName.h"

struct PdbRecord;
struct SRawBitmap;
namespace Daxo {
class Image;
}

// A picture of the media store: a database record with its raw bitmap, or an engine image.
class SMediaObject : public SName {
 public:
  SMediaObject() = default;

  PdbRecord* record = nullptr;  // owned
  const SRawBitmap* rawBitmap = nullptr;
  const Daxo::Image* image = nullptr;  // the resource system's; preferred when present
  uint16_t tableIndex = 0;
  float scale = 1.0f;
};
