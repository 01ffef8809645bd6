#pragma once

#include <cstdint>
#include <string>

#include "Core/SName.h"

class PdbFile;
class SArchive;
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

  // The resource id of the picture file a world picture's name makes; empty for a name that makes none.
  std::string FileId() const;
  // Why a world picture's record, as read from its database (null for none), would not draw: it is
  // missing, has no picture tag or holds no raw picture whose indexes and palette it carries. Null when
  // it draws. The loading and the opening of a world share it.
  static const char* WorldRecordFault(const PdbRecord* loaded);

  // The picture's entry in its world's '<' record, either way: the name, a marker (-1 for a picture
  // file, followed by its scale) and otherwise the id of its raw picture record. `hasRecord` says
  // which: read on writing, set on reading.
  void SerializeEntry(SArchive& archive, bool& hasRecord);

  // The engine image's size when there is one, else the raw bitmap's; 0 without either.
  int32_t GetWidth() const;
  int32_t GetHeight() const;
  void GetSize(int32_t& width, int32_t& height) const;
  // The raw bitmap's size; 0 without one.
  int32_t GetRawWidth() const;
  int32_t GetRawHeight() const;

  // A picture file's extent in the first-person view: its pixels at 7/16 of their size, times the
  // picture's scale, rounded as the view rounds. A scale that makes no number gives 0.
  static int32_t SpriteExtent(int32_t pixels, float scale);

  PdbRecord* record = nullptr;  // owned
  PdbFile* database = nullptr;  // where a world picture's record is read from; not owned
  const SRawBitmap* rawBitmap = nullptr;
  const Daxo::Image* image = nullptr;  // the resource system's; preferred when present
  uint16_t recordId = 0;
  uint16_t tableIndex = 0;
  float scale = 1.0f;
};
