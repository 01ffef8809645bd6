/*
 * Moves a map cell between its fields and the packed stream of a map, and turns the stored indexes
 * into map objects and media variants. Read and Write share one routine, so the two directions
 * cannot drift apart in field order. A flag word at the front says which parts follow; the getters
 * then resolve the indexes on each call, and flowers in section 3 are swapped for a picture of
 * their own.
 */
#include "Game/SMapCell.h"

#include <map>
#include <string_view>

#include "Core/SArchive.h"
#include "Game/MapCellStream.h"
#include "Game/SGame.h"
#include "Game/SMediaStore.h"
#include "Game/SMediaVariant.h"

namespace {

// Flowers that a cell shows by a picture of their own.
const std::map<std::string_view, const char*> kPlantReplacements = {
    {"bres_bush04bblue", "base_bush04bblue2"},       {"bres_bush04bgreen", "base_bush04bgreen2"},
    {"bres_flower04red", "base_flower04red2"},       {"bres_flower04yellow", "base_flower04yellow2"},
    {"bres_flower04purple", "base_flower04purple2"}, {"bres_flower06blue", "base_flower06blue2"},
    {"bres_flower06red", "base_flower06red2"},       {"bres_flower06yellow", "base_flower06yellow2"},
    {"bres_flower07blue", "base_flower07blue2"},     {"bres_flower07yellow", "base_flower07yellow2"},
};

// Works in the archive's direction: when reading, flags comes in as 0 and is replaced by the
// stored word; when writing, it is the word to store. Fields whose bit is clear are not touched.
uint16_t Stream(SMapCell& cell, MapCellStream::Io io, uint16_t flags, int version) {
  io.archive.SerializeShort(flags);
  // An empty cell is the flag word alone, with no alignment step after it.
  if (flags == 0) return 0;
  const bool allTextures = version < SMapCell::kFirstOptionalTextureVersion;
  if (flags & 0x0001) {
    io.Object(cell.section1Object);
    // With flags 0x0001 a version 34 stream holds just the two objects; 0x1001 puts the texture
    // between them. Before version 34 the texture is there in both cases.
    if ((flags & 0x1000) || allTextures) io.Texture(cell.section1Texture);
    io.Object(cell.section1Object2);
  }
  if (flags & 0x0002) {
    io.Object(cell.section2Object);
    if ((flags & 0x2000) || allTextures) io.Texture(cell.section2Texture);
    io.Object(cell.section2Object2);
  }
  if (flags & 0x0004) {
    io.Object(cell.section3Object);
    if ((flags & 0x4000) || allTextures) io.Texture(cell.section3Texture);
    io.Byte(cell.section3Entry);
    if (version >= SMapCell::kFirstSection3ExtraVersion) io.Byte(cell.section3Extra);
  }
  if (flags & 0x0008) {
    io.Object(cell.section4Object);
    io.Texture(cell.section4Texture);
  }
  for (int i = 0; i < 4; ++i) {
    // Side i has bit 0x0010 << i, so side 2 is 0x0040. The overlays below use 0x0100 to 0x0800,
    // just under the texture bits.
    if (flags & (0x0010 << i)) {
      io.Object(cell.sideObject[i]);
      io.Texture(cell.sideTexture[i]);
      io.Byte(cell.sideEntry[i]);
    }
  }
  for (int i = 0; i < 4; ++i) {
    if (flags & (0x0100 << i)) {
      io.Object(cell.sideOverlayObject[i]);
      io.Texture(cell.sideOverlayTexture[i]);
    }
  }
  // The single entry bytes can leave the position odd, so both directions step to an even one
  // before whatever follows.
  io.archive.AlignTo(2);
  return flags;
}

}  // namespace

void SMapCell::Clear() {
  *this = SMapCell();
}

uint16_t SMapCell::Read(SArchive& archive, const SDungeonWorld& world, int version) {
  // Parts missing from the stream keep their old values, so a reused cell must go through Clear
  // first.
  return Stream(*this, MapCellStream::Io{archive, &world}, 0, version);
}

void SMapCell::Write(SArchive& archive, uint16_t flagWord, int version) const {
  // Stream takes a cell it may change, so a const cell is written from a copy. Only parts named by
  // flagWord are stored; a filled field without its bit is left out.
  SMapCell copy = *this;
  Stream(copy, MapCellStream::Io{archive, nullptr}, flagWord, version);
}

SMapObject* SMapCell::GetSection1Object() const {
  return MapCellStream::Object(section1Object);
}
SMapObject* SMapCell::GetSection1Object2() const {
  return MapCellStream::Object(section1Object2);
}
SMapObject* SMapCell::GetSection2Object() const {
  return MapCellStream::Object(section2Object);
}
SMapObject* SMapCell::GetSection2Object2() const {
  return MapCellStream::Object(section2Object2);
}
SMapObject* SMapCell::GetSection3Object() const {
  return MapCellStream::Object(section3Object);
}
SMapObject* SMapCell::GetSection4Object() const {
  return MapCellStream::Object(section4Object);
}

SMapObject* SMapCell::GetSideObject(int side, uint16_t* rawIndex) const {
  // The raw index is reported even when no object is found, kNone included. The side must be 0 to
  // 3.
  if (rawIndex != nullptr) *rawIndex = sideObject[side];
  return MapCellStream::Object(sideObject[side]);
}

SMapObject* SMapCell::GetSideOverlayObject(int side) const {
  return MapCellStream::Object(sideOverlayObject[side]);
}

SMediaVariant* SMapCell::GetSection1Texture() const {
  return MapCellStream::Variant(section1Texture);
}
SMediaVariant* SMapCell::GetSection2Texture() const {
  return MapCellStream::Variant(section2Texture);
}
SMediaVariant* SMapCell::GetSection4Texture() const {
  return MapCellStream::Variant(section4Texture);
}
SMediaVariant* SMapCell::GetSideTexture(int side) const {
  return MapCellStream::Variant(sideTexture[side]);
}

SMediaVariant* SMapCell::GetSideOverlayTexture(int side) const {
  return MapCellStream::Variant(sideOverlayTexture[side]);
}

SMediaVariant* SMapCell::GetSection3Texture() const {
  SMediaVariant* variant = MapCellStream::Variant(section3Texture);
  if (variant == nullptr) return nullptr;
  // A variant named bres_flower04red is looked up again as base_flower04red2; names outside the
  // table keep their own variant.
  const char* replacement = PlantReplacement(variant->name != nullptr ? variant->name : "");
  if (replacement == nullptr) return variant;
  return SGame::mediaStoreTable->FindVariant(replacement);
}

const char* SMapCell::PlantReplacement(const char* name) {
  // A string_view must not be built from a null pointer, hence the empty string. Names match whole
  // and case-sensitively.
  auto found = kPlantReplacements.find(name != nullptr ? name : "");
  return found != kPlantReplacements.end() ? found->second : nullptr;
}

void SMapCell::MarkObjectsUsed() const {
  for (uint16_t index :
       {section1Object, section1Object2, section2Object, section2Object2, section3Object, section4Object})
    MapCellStream::MarkObject(index);
  for (int i = 0; i < 4; ++i) {
    MapCellStream::MarkObject(sideObject[i]);
    MapCellStream::MarkObject(sideOverlayObject[i]);
  }
}
