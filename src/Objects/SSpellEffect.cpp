/*
 * Reads a spell effect's frame names, checks that there are enough frames to show, and links the
 * names to the media store. Serialize must fill imageNames before the other methods are of use.
 * ResolveImageIndexes and LoadImages each look the names up themselves, so neither depends on the
 * other's result.
 */
#include "Objects/SSpellEffect.h"

#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SGameContext.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"

void SSpellEffect::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kTag);
  name.Serialize(archive, version);
  archive.SerializeByte(byteA);
  // Both ends of the range are included; skipping the text would misplace the fields after it.
  if (version >= kFirstExtraTextVersion && version <= kLastExtraTextVersion) {
    const char* dropped = nullptr;
    archive.SerializeCString(dropped);
  }
  imageNames.Serialize(archive);
  ReadMediaVariantNames(archive);
  // A failed read may have left the frame list incomplete, so its frames are not judged.
  if (archive.IsWriting() || archive.HasFailed()) return;
  // A cast or a missile shown from a frame the effect lacks is drawn as nothing.
  const std::string fault = FrameFault();
  if (!fault.empty())
    FATAL_ERROR_DETAIL("Objects/SSpellEffects", 186, "%s: spell effect \"%s\" %s",
                       archive.GetRecordName().c_str(), GetName() != nullptr ? GetName() : "", fault.c_str());
}

std::string SSpellEffect::FrameFault() const {
  if (imageNames.Size() == 0) return "has no frame";
  if (byteA == kStartsOnSecondFrame && imageNames.Size() < 2)
    return "starts on its second frame, but has one";
  return {};
}

void SSpellEffect::ResolveImageIndexes(const SGame& game) {
  const SMediaStore& store = SGameContext::Media(game);
  // Cleared first so that a repeated call does not append; each index keeps its name's position.
  imageIndexes.clear();
  for (const char* imageName : imageNames.strings) {
    const SMediaObject* image = store.FindImage(imageName);
    if (image == nullptr)
      FATAL_ERROR_DETAIL("Objects/SSpellEffects", 185,
                         "Spell effect \"%s\"%s names the missing picture \"%s\"", GetName() ? GetName() : "",
                         InSource().c_str(), imageName ? imageName : "");
    imageIndexes.push_back(image->tableIndex);
  }
}

void SSpellEffect::LoadImages(SGame& game) {
  SMediaStore& store = SGameContext(&game).Media();
  // By name: the game loads the effects before it resolves the frame indexes.
  for (const char* imageName : imageNames.strings) {
    SMediaObject* image = store.FindImage(imageName);
    // A missing picture is passed over here; ResolveImageIndexes is what reports it.
    if (image == nullptr) continue;
    image->Load();
    const uint32_t index = image->tableIndex;
    // The slot is updated if it exists and still holds this very image.
    if (index < store.rawHeaders.size() && store.GetImage(index) == image)
      store.rawHeaders[index] = image->rawBitmap;
  }
  LoadMediaVariants(&game);
}
