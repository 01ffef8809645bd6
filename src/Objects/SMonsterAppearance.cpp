/*
 * Reads and writes a look, checks it, and answers which picture slot shows a given pose. The slot
 * number ties everything together: imageNames and imageIndexes run in parallel, the slot getters
 * compute positions in them, and SlotFault refuses a look with a gap where play would draw.
 * Reading has to come first, because it sizes both vectors and sets frameCount, on which the walk
 * and stand slots of a person depend. LoadImages and RebindImages then work from the indexes
 * alone.
 */
#include "Objects/SMonsterAppearance.h"

#include <cstddef>

#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/CreatureSprites.h"
#include "Game/SGameContext.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "Objects/SSound.h"
#include "Objects/SSounds.h"

void SMonsterAppearance::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kTag);
  name.Serialize(archive, version);
  archive.SerializeCString(textA);
  archive.SerializeCString(textB);
  // Only the record's own names are counted, so names appended from the sprite table on reading
  // are not written back.
  uint16_t count = static_cast<uint16_t>(storedImageCount);
  archive.SerializeShort(count);
  if (!archive.IsWriting()) {
    // Each name takes its NUL at the least.
    if (!archive.CheckCount(count, 1)) count = 0;
    imageNames.assign(count, nullptr);
    storedImageCount = count;
  }
  for (uint16_t i = 0; i < count; ++i) archive.SerializeCString(imageNames[i]);
  if (version >= kFirstParalysedVariantVersion) archive.SerializeCString(paralysedVariantName);
  if (version >= kFirstSoundsVersion) {
    archive.SerializeCString(attackSound);
    archive.SerializeCString(hurtSound);
    if (version >= kFirstDeathSoundVersion) archive.SerializeCString(deathSound);
    archive.SerializeCString(idleSound);
  }
  for (uint16_t& stat : baseStats) archive.SerializeShort(stat);
  archive.SerializeByte(category);
  if (version >= kFirstUsageWordVersion) {
    archive.SerializeShort(imageUsage);
  } else if (version >= kFirstUsageByteVersion) {
    // Versions 45 to 130 hold the usage in one byte, so it passes through a byte-sized local and
    // is widened again.
    uint8_t usage = static_cast<uint8_t>(imageUsage);
    archive.SerializeByte(usage);
    imageUsage = usage;
  }
  if (version >= kFirstElevationVersion) archive.SerializeByte(elevation);
  if (version >= kFirstWalkFlagBVersion) archive.SerializeByte(walkFlagB);
  if (version >= kFirstWalkFlagCVersion) archive.SerializeByte(walkFlagC);
  ReadMediaVariantNames(archive);
  if (version >= kFirstAttackKindVersion) archive.SerializeByte(attackKind);
  if (version >= kFirstMissileVersion) archive.SerializeCString(missileAnimation);
  if (archive.IsWriting()) return;

  // Only the first variant name may stand empty.
  std::vector<const char*>& variants = mediaVariants.strings;
  // Running from the back keeps the positions still to be visited valid after an erase; the loop
  // ends at index 1 and does nothing for an empty list.
  for (size_t i = variants.size(); i-- > 1;)
    if (variants[i] == nullptr) variants.erase(variants.begin() + static_cast<std::ptrdiff_t>(i));
  // This goes by the stored names alone, while frameCount goes by the total: 7 stored names plus 5
  // from the sprite table make 12, so the look walks but is no large set.
  largeSet = storedImageCount == 12 || storedImageCount == 28 ? 1 : 0;
  if (GetName() != nullptr) {
    CreatureSprites::BuildTable();
    if (const CreatureSprites::Set* set = CreatureSprites::Find(GetName()))
      for (const std::string& frame : set->frames) imageNames.push_back(frame.c_str());
  }
  const size_t total = imageNames.size();
  frameCount = WalkFramesOf(total);
  // Index 0 stands for no picture: loading skips it, and the drawing of walking looks treats it as
  // fatal.
  imageIndexes.assign(total, 0);
  // The category picks how the look is drawn and what it is: 0 none to 4 a person.
  if (category > kCategoryPerson)
    FATAL_ERROR_DETAIL("Objects/SMonsterTypes", 111,
                       "%s: monster look \"%s\" has category %u; they go from 0 to %u",
                       archive.GetRecordName().c_str(), GetName() != nullptr ? GetName() : "",
                       unsigned(category), unsigned(kCategoryPerson));
  // Play draws every monster of the look from its slots and ends the game on an empty one.
  const std::string fault = SlotFault();
  if (!fault.empty())
    FATAL_ERROR_DETAIL("Objects/SMonsterTypes", 114, "%s: monster look \"%s\" %s",
                       archive.GetRecordName().c_str(), GetName() != nullptr ? GetName() : "", fault.c_str());
}

// Picks the last slot play draws for the kind of look, then reports the first gap up to it. The
// limits must agree with the slot getters: a walking person ends at 27, which is the stand slot of
// column 2, and a walking creature at 11, which is frame 7. A walking person's look of 12 pictures
// therefore fails at slot 12 at the latest.
std::string SMonsterAppearance::SlotFault(uint8_t category, const std::vector<const char*>& pictures,
                                          size_t stored) {
  // A person walks in three facings of eight frames and stands in three, or steps in three facings of
  // three; a creature walks in eight frames, or stands and steps in slots 0 to 2 (2 may stay empty: the
  // first is then mirrored). Both wind up, strike and are hurt in 3 to 5. The portrait comes last.
  const bool person = category == kCategoryPerson;
  const bool walks = WalkFramesOf(pictures.size()) > 0;
  struct Drawn {
    int32_t last;
    bool skipsSlot2;
    const char* what;
  };
  Drawn drawn{6, true, "play draws a creature's look from slots 0, 1 and 3 to 6"};
  if (person && walks)
    drawn = {27, false, "a person's look of 12 or 28 pictures walks, and play draws it from slots 0 to 27"};
  else if (person)
    drawn = {9, false, "play draws a person's look from slots 0 to 9"};
  else if (walks)
    drawn = {11, false, "a creature's look of 12 or 28 pictures walks, and play draws it from slots 0 to 11"};
  for (int32_t slot = 0; slot <= drawn.last; ++slot) {
    if (slot == 2 && drawn.skipsSlot2) continue;
    const size_t at = size_t(slot);
    // A null or empty name counts as a gap just like a slot past the end.
    if (at < pictures.size() && pictures[at] != nullptr && pictures[at][0] != 0) continue;
    std::string count = std::to_string(pictures.size()) + " pictures";
    if (stored != pictures.size()) count += " (" + std::to_string(stored) + " of its own)";
    return "has " + count + " and none in slot " + std::to_string(slot) + ": " + drawn.what;
  }
  return {};
}

const char* SMonsterAppearance::GetPortraitName() const {
  const size_t slot = size_t(GetPortraitSlot());
  return slot < imageNames.size() ? imageNames[slot] : nullptr;
}

uint16_t SMonsterAppearance::GetImageIndex(int32_t slot) const {
  return slot >= 0 && size_t(slot) < imageIndexes.size() ? imageIndexes[size_t(slot)] : 0;
}

// Frames 0 to 2 of the three columns fill slots 0 to 8, slot 9 is the portrait, and the remaining
// five frames of each column follow from 10. With 8 frames, frame 2 of column 1 is slot 5, frame 3
// of column 0 is slot 10 and frame 7 of column 2 is slot 24.
int32_t SMonsterAppearance::GetPersonFrameIndex(int32_t frame, int32_t column) const {
  if (category != kCategoryPerson) FATAL_ERROR("Objects/SMonsterTypes", 110);
  if (frame <= 2) return frame + 3 * column;
  return column * (frameCount - 3) + frame + 7;
}

int32_t SMonsterAppearance::GetPersonStandIndex(int32_t column) const {
  if (category != kCategoryPerson) FATAL_ERROR("Objects/SMonsterTypes", 134);
  // The standing pictures follow the 24 walk frames and the portrait: 3 * 8 + 1 gives slots 25 to
  // 27.
  return 3 * frameCount + 1 + column;
}

int32_t SMonsterAppearance::GetCreatureFrameIndex(int32_t frame) const {
  if (category == kCategoryPerson) FATAL_ERROR("Objects/SMonsterTypes", 122);
  // Slots 3 to 5 are the fighting poses and 6 the portrait, so frames 3 to 7 move up to slots 7 to
  // 11.
  return frame >= 3 ? frame + 4 : frame;
}

void SMonsterAppearance::LoadImages(SGame& game) {
  SMediaStore& store = SGameContext(&game).Media();
  for (uint16_t index : imageIndexes) {
    SMediaObject* image = index != 0 ? store.GetImage(index) : nullptr;
    if (image == nullptr) continue;
    image->Load();
    // The store's header table may be shorter than the index, so the bitmap is entered only where
    // a place exists.
    if (index < store.rawHeaders.size()) store.rawHeaders[index] = image->rawBitmap;
  }
  LoadMediaVariants(&game);
  loaded = 1;
}

void SMonsterAppearance::RebindImages(SGame& game) {
  SMediaStore& store = SGameContext(&game).Media();
  for (uint16_t index : imageIndexes) {
    SMediaObject* image = index != 0 ? store.GetImage(index) : nullptr;
    // Nothing is loaded here: a picture without a bitmap is passed over and its header entry stays
    // as it is.
    if (image == nullptr || image->rawBitmap == nullptr) continue;
    if (index < store.rawHeaders.size()) store.rawHeaders[index] = image->rawBitmap;
  }
  UnloadMediaVariants(&game);
  loaded = 0;
}

void SMonsterAppearance::MarkSounds(SGame& game) const {
  SSounds& sounds = SGameContext(&game).Sounds();
  for (const char* sound : {attackSound, hurtSound, deathSound, idleSound}) {
    if (SSound* entry = sounds.Find(sound)) entry->needed = 1;
  }
}
