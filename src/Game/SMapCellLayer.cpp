/*
 * Moves one cell layer between its fields and the archive, and resolves the stored 16-bit indexes
 * to objects and media variants. Reading and writing share one routine, so both use the same field
 * order, and a leading flag word says which fields the stream holds. Reading leaves a field alone
 * when its bit is clear, so the layer must be cleared first.
 */
#include "Game/SMapCellLayer.h"

#include "Core/SArchive.h"
#include "Game/MapCellStream.h"
#include "Game/SMapCell.h"

namespace {

void StreamLayer(SMapCellLayer& layer, SArchive& archive, const SDungeonWorld* world, uint16_t flags,
                 int version) {
  MapCellStream::Io io{archive, world};
  // Reading replaces the 0 that Read passes in; writing stores the caller's word, which selects
  // fields regardless of what they hold.
  archive.SerializeShort(flags);
  if (flags == 0) return;
  const bool allTextures = version < SMapCell::kFirstOptionalTextureVersion;
  if (flags & 0x0001) {
    io.Object(layer.section1Object);
    // Older streams carry this texture whenever the object is there. In newer ones 0x0001 alone
    // brings just the object, and 0x1001 brings both.
    if ((flags & 0x1000) || allTextures) io.Texture(layer.section1Texture);
  }
  if (flags & 0x0004) {
    io.Object(layer.section3Object);
    if ((flags & 0x4000) || allTextures) io.Texture(layer.section3Texture);
    io.Byte(layer.section3Entry);
  }
  if (flags & 0x0008) {
    io.Object(layer.section4Object);
    // A layer's section-4 texture has no older form.
    if (flags & 0x8000) io.Texture(layer.section4Texture);
  }
  for (int i = 0; i < 4; ++i) {
    // Side i has bit 4 + i and its overlay bit 8 + i: for side 2, 0x0040 and 0x0400.
    if (flags & (0x0010 << i)) {
      io.Object(layer.sideObject[i]);
      io.Texture(layer.sideTexture[i]);
      io.Byte(layer.sideEntry[i]);
    }
    if (flags & (0x0100 << i)) {
      io.Object(layer.sideOverlayObject[i]);
      io.Texture(layer.sideOverlayTexture[i]);
    }
  }
  archive.AlignTo(2);
}

}  // namespace

void SMapCellLayer::Clear() {
  *this = SMapCellLayer();
}

void SMapCellLayer::Read(SArchive& archive, const SDungeonWorld& world, int version) {
  StreamLayer(*this, archive, &world, 0, version);
}

void SMapCellLayer::Write(SArchive& archive, uint16_t flagWord, int version) const {
  // StreamLayer takes a layer it may modify, so this const method hands it a copy.
  SMapCellLayer copy = *this;
  StreamLayer(copy, archive, nullptr, flagWord, version);
}

SMapObject* SMapCellLayer::GetSection1Object() const {
  return MapCellStream::Object(section1Object);
}
SMapObject* SMapCellLayer::GetSection3Object() const {
  return MapCellStream::Object(section3Object);
}
SMapObject* SMapCellLayer::GetSection4Object() const {
  return MapCellStream::Object(section4Object);
}
// The side must be 0 to 3; it is not checked here.
SMapObject* SMapCellLayer::GetSideObject(int side) const {
  return MapCellStream::Object(sideObject[side]);
}

SMapObject* SMapCellLayer::GetSideOverlayObject(int side) const {
  return MapCellStream::Object(sideOverlayObject[side]);
}

SMediaVariant* SMapCellLayer::GetSection3Texture() const {
  return MapCellStream::Variant(section3Texture);
}
SMediaVariant* SMapCellLayer::GetSection4Texture() const {
  return MapCellStream::Variant(section4Texture);
}

SMediaVariant* SMapCellLayer::GetSideTexture(int side) const {
  return MapCellStream::Variant(sideTexture[side]);
}

void SMapCellLayer::MarkObjectsUsed() const {
  for (uint16_t index : {section1Object, section3Object, section4Object}) MapCellStream::MarkObject(index);
  for (int i = 0; i < 4; ++i) {
    MapCellStream::MarkObject(sideObject[i]);
    MapCellStream::MarkObject(sideOverlayObject[i]);
  }
}
