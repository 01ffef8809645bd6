/*
 * Moves a scene and its frames through an archive and puts the frames' pictures into the media
 * store's rawHeaders. Both image methods look pictures up by the names that Serialize reads, so it
 * comes first. LoadImages loads each picture before filling its slot, while RebindImages refills
 * slots from bitmaps already present and loads nothing.
 */
#include "Objects/SInteriorPicture.h"

#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SGameContext.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"

void SInteriorPicture::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kTag);
  SName::Serialize(archive, version);
  if (version >= kFirstMusicVersion) archive.SerializeCString(musicKey);
  uint16_t count = static_cast<uint16_t>(frames.size());
  archive.SerializeShort(count);
  // A NUL and three numbers at the least.
  if (!archive.IsWriting()) frames.assign(archive.CheckCount(count, 7) ? count : 0, SInteriorFrame{});
  // Reading has sized the vector above, so one loop serves both directions; after a rejected count
  // it has nothing to do.
  for (SInteriorFrame& frame : frames) {
    archive.SerializeCString(frame.pictureName);
    // The numbers travel as unsigned 16-bit values, so a stored 0xFFFF is read as 65535, not -1.
    uint16_t numbers[3] = {uint16_t(frame.x), uint16_t(frame.y), uint16_t(frame.duration)};
    for (uint16_t& number : numbers) archive.SerializeShort(number);
    frame.x = numbers[0];
    frame.y = numbers[1];
    frame.duration = numbers[2];
  }
  // A shop or inn shows its scene from the base picture, the first frame.
  if (!archive.IsWriting() && !archive.HasFailed() && frames.empty())
    FATAL_ERROR_DETAIL("Objects/SInteriorPictures", 78,
                       "%s: the scene \"%s\" has no frame: its first is its base picture",
                       archive.GetRecordName().c_str(), name != nullptr ? name : "");
}

const SInteriorFrame& SInteriorPicture::GetFrame(int32_t index) const {
  if (index < 0 || size_t(index) >= frames.size()) FATAL_ERROR("Objects/SInteriorPictures", 77);
  return frames[size_t(index)];
}

void SInteriorPicture::LoadImages(SGame& game) const {
  SMediaStore& store = SGameContext(&game).Media();
  for (const SInteriorFrame& frame : frames) {
    SMediaObject* picture = store.FindImage(frame.pictureName);
    if (picture == nullptr) continue;
    picture->Load();
    // The bitmap pointer is taken after Load, and an index beyond rawHeaders is left out.
    if (picture->tableIndex < store.rawHeaders.size())
      store.rawHeaders[picture->tableIndex] = picture->rawBitmap;
  }
}

void SInteriorPicture::RebindImages(SGame& game) const {
  SMediaStore& store = SGameContext(&game).Media();
  for (const SInteriorFrame& frame : frames) {
    SMediaObject* picture = store.FindImage(frame.pictureName);
    // A picture without a bitmap leaves its slot as it is instead of overwriting it with null.
    if (picture == nullptr || picture->rawBitmap == nullptr) continue;
    if (picture->tableIndex < store.rawHeaders.size())
      store.rawHeaders[picture->tableIndex] = picture->rawBitmap;
  }
}
