/*
 * Loads a picture's pixels, either as an engine image from the resources or as a raw bitmap inside
 * a database record, and reports its size. Record bytes are checked against their own header
 * before a bitmap pointer is set into them, so that pointer is valid only while the record lives.
 * Control pictures take the override file or the record; world pictures may hold both, and then
 * the image decides the size.
 */
#include "Game/SMediaObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Core/PdbFile.h"
#include "Core/PdbRecord.h"
#include "Core/SArchive.h"
#include "Core/WorldPath.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SMediaStore.h"
#include "Game/SRawBitmap.h"

namespace {

// True when the bytes hold the header, every index and every palette entry an index can select.
bool HoldsRawBitmap(const uint8_t* data, uint32_t size) {
  if (size < sizeof(SRawBitmap)) return false;
  const uint8_t format = data[0];
  const uint32_t width = uint32_t(data[2] | data[3] << 8);
  const uint32_t height = uint32_t(data[4] | data[5] << 8);
  // Both sides are at most 65535, so the product, at most 4,294,836,225, fits in 32 bits.
  const uint32_t pixels = width * height;
  uint32_t indexBytes;
  // Format 0 has one index byte per pixel, format 1 one byte per four pixels, format 2 a two-byte
  // index per four pixels. A 64 x 64 picture thus needs 4096, 1024 or 2048 bytes.
  if (format == 0) {
    indexBytes = pixels;
  } else if (format == 1) {
    indexBytes = pixels / 4;
  } else if (format == 2) {
    indexBytes = pixels / 2;
  } else {
    return false;
  }
  // The palette starts on an even offset, so an odd index count is followed by a padding byte. The
  // sum is 64-bit so that a huge picture cannot wrap round and pass the size test, which must come
  // before the loops read the indexes.
  const uint64_t paletteStart = sizeof(SRawBitmap) + uint64_t(indexBytes) + (indexBytes % 2);
  if (paletteStart > size) return false;
  uint32_t largest = 0;
  if (format == 2) {
    for (uint32_t i = 0; i + 1 < indexBytes; i += 2)
      largest = std::max<uint32_t>(largest, uint32_t(data[8 + i] | data[9 + i] << 8));
  } else {
    for (uint32_t i = 0; i < indexBytes; ++i) largest = std::max<uint32_t>(largest, data[8 + i]);
  }
  // Formats 1 and 2 select blocks of four colours.
  const uint64_t entries = format == 0 ? uint64_t(largest) + 1 : (uint64_t(largest) + 1) * 4;
  // A colour takes two bytes. In format 1 a largest index of 9 needs (9 + 1) * 4 = 40 colours, or
  // 80 bytes. Without indexes no palette is needed.
  return indexBytes == 0 || paletteStart + entries * 2 <= size;
}

// Load recognises this fault by comparing pointers, so WorldRecordFault must return this very
// constant and not an equal text.
constexpr const char* kNoTag = "it has no picture tag";

}  // namespace

const char* SMediaObject::WorldRecordFault(const PdbRecord* loaded) {
  if (loaded == nullptr) return "it is missing";
  // A world picture's record starts with its tag and three spare bytes.
  if (loaded->size < 4 || loaded->data[0] != '>') return kNoTag;
  if (!HoldsRawBitmap(loaded->data.get() + 4, loaded->size - 4))
    return "its raw picture is damaged: an unknown format, or indexes or a palette past the record's end";
  return nullptr;
}

void SMediaObject::LoadFromRecord(PdbFile& database, uint16_t id) {
  if (rawBitmap != nullptr || image != nullptr) return;
  recordId = id;
  // With an override present the record is never read, so a missing or damaged one goes unnoticed
  // here.
  if (const char* override = SMediaStore::FindControlImageOverride(id)) {
    Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();
    if (resources.Exists(override)) {
      image = resources.GetOrFail<Daxo::Image>(override);
      return;
    }
  }
  std::unique_ptr<PdbRecord> loaded = database.ReadRecord(id);
  if (loaded == nullptr)
    FATAL_ERROR_DETAIL("Game/SMediaStore", 66, "Picture record %u is missing from \"%s\"", unsigned(id),
                       database.GetName().c_str());
  if (!HoldsRawBitmap(loaded->data.get(), loaded->size))
    FATAL_ERROR_DETAIL("Game/SMediaStore", 67, "Picture record %u of \"%s\" is damaged", unsigned(id),
                       database.GetName().c_str());
  // The picture takes over the record because rawBitmap points into its data. A control record has
  // its bitmap at byte 0, a world record at byte 4, after the tag.
  record = loaded.release();
  rawBitmap = reinterpret_cast<const SRawBitmap*>(record->data.get());
}

void SMediaObject::Load() {
  if (rawBitmap != nullptr || image != nullptr) return;
  const std::string id = FileId();
  if (!id.empty()) {
    Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();
    if (resources.Exists(id)) image = resources.GetOrFail<Daxo::Image>(id);
  }
  // Finding a file does not end the load: a picture with a database still needs a sound record.
  // With neither file nor database it stays without pixels, and a later call tries again.
  if (database == nullptr) return;
  std::unique_ptr<PdbRecord> loaded = database->ReadRecord(recordId);
  if (const char* fault = WorldRecordFault(loaded.get())) {
    if (loaded == nullptr)
      FATAL_ERROR_DETAIL("Game/SMediaStore", 103, "Picture record %u is missing from \"%s\"",
                         unsigned(recordId), database->GetName().c_str());
    if (fault == kNoTag)
      FATAL_ERROR_DETAIL("Game/SMediaStore", 104, "Picture record %u of \"%s\" has no picture tag",
                         unsigned(recordId), database->GetName().c_str());
    FATAL_ERROR_DETAIL("Game/SMediaStore", 105, "Picture record %u of \"%s\" is damaged", unsigned(recordId),
                       database->GetName().c_str());
  }
  delete record;
  record = loaded.release();
  rawBitmap = reinterpret_cast<const SRawBitmap*>(record->data.get() + 4);
}

std::string SMediaObject::FileId() const {
  // A name needs its four-letter package, the separator and at least one more character to make a
  // resource id; without one the picture can only come from its record.
  if (name == nullptr || std::strlen(name) < 6) return {};
  return WorldPath::FromName(name);
}

void SMediaObject::SerializeEntry(SArchive& archive, bool& hasRecord) {
  archive.SerializeCString(name);
  // On reading, any marker other than -1 means a record id follows; the scale then keeps its
  // present value.
  int32_t marker = hasRecord ? 0 : -1;
  archive.SerializeInt(marker);
  hasRecord = marker != -1;
  if (hasRecord) {
    archive.SerializeShort(recordId);
    return;
  }
  // The scale travels as its bit pattern: the first copy supplies it for writing, the second takes
  // it back after reading.
  uint32_t bits = 0;
  std::memcpy(&bits, &scale, sizeof(bits));
  archive.SerializeUInt(bits);
  std::memcpy(&scale, &bits, sizeof(scale));
}

// Subtracting a half before rounding up rounds to nearest with exact halves going down: 8 pixels
// at scale 1 make 3.5 and give 3, while 64 make 28. The range tests are negated so that a NaN
// fails the first one and gives 0.
int32_t SMediaObject::SpriteExtent(int32_t pixels, float scale) {
  const float extent = std::ceil(static_cast<float>(pixels) * 0.4375f * scale - 0.5f);
  // World data chooses the scale: keep the conversion defined whatever it holds.
  if (!(extent > -2147483648.0f)) return extent < 0.0f ? INT32_MIN : 0;
  // The bound is 2^31 because a float cannot hold INT32_MAX exactly.
  if (!(extent < 2147483648.0f)) return INT32_MAX;
  return static_cast<int32_t>(extent);
}

int32_t SMediaObject::GetRawWidth() const {
  return rawBitmap != nullptr ? rawBitmap->width : 0;
}

int32_t SMediaObject::GetRawHeight() const {
  return rawBitmap != nullptr ? rawBitmap->height : 0;
}

// The image wins even when a raw bitmap is loaded too, so this can differ from GetRawWidth.
int32_t SMediaObject::GetWidth() const {
  if (image != nullptr) return image->width;
  return GetRawWidth();
}

int32_t SMediaObject::GetHeight() const {
  if (image != nullptr) return image->height;
  return GetRawHeight();
}

void SMediaObject::GetSize(int32_t& width, int32_t& height) const {
  width = GetWidth();
  height = GetHeight();
}
