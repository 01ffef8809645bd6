#pragma once

#include <cstdint>

#include "Core/SName.h"

class PdbFile;
struct PdbRecord;
struct SRawBitmap;
namespace Daxo {
class Image;
}

// A picture of the media store: a database record with its raw bitmap, or an engine image.
class SMediaObject : public SName {
 public:
  SMediaObject() = default;

  // A control picture: nothing when the picture already has pixels; otherwise the override file of
  // the record id when the resources hold one, else the record itself (missing or damaged: fatal).
  void LoadFromRecord(PdbFile& database, uint16_t id);
  // A world picture: nothing when it already has pixels; otherwise the picture file its name makes
  // when the resources hold one, then the raw picture of its record when it has a database.
  void Load();

  // The engine image's size when there is one, else the raw bitmap's; 0 without either.
  int32_t GetWidth() const;
  int32_t GetHeight() const;
  void GetSize(int32_t& width, int32_t& height) const;

  PdbRecord* record = nullptr;  // owned
  PdbFile* database = nullptr;  // where a world picture's record is read from; not owned
  const SRawBitmap* rawBitmap = nullptr;
  const Daxo::Image* image = nullptr;  // the resource system's; preferred when present
  uint16_t recordId = 0;
  uint16_t tableIndex = 0;
  float scale = 1.0f;
};
