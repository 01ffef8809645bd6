/*
 * Supplies the behaviour map objects share: neutral defaults for the per-kind hooks, script
 * functions, the record's reading and writing, resource loading, and the arithmetic that places
 * pictures in a cell. What differs between placements is kept in the SMapEntry passed in: on/off
 * and visible bits in flags, and two levels packed in state. Serialize fills names and place
 * values, LoadResources later looks the names up in the game's store, and the placement and fire
 * helpers use the picture indexes when a view is built. The game and table pointers may be null,
 * and the helpers then answer 0 or null or do nothing.
 */
#include "MapObjects/SMapObject.h"

#include <algorithm>
#include <cstring>

#include "Core/Random.h"
#include "Core/SArchive.h"
#include "Core/View/ViewObject.h"
#include "Core/View/ViewSide.h"
#include "Game/CreatureSprites.h"
#include "Game/SDungeonMap.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SMapCell.h"
#include "Game/SMapEntry.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "MapObjects/SMapObjects.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"
#include "Objects/SSounds.h"

// The sum is taken in 32 bits and then capped: 65000 raised by 1000 gives 65535, where 16-bit
// addition would come round to 464.
void SMapObject::RaiseLight(uint16_t& light, uint32_t amount) {
  const uint32_t raised = light + amount;
  light = static_cast<uint16_t>(std::min<uint32_t>(raised, 0xFFFF));
}

void SMapObject::InitEntryState(SMapEntry*) {}

bool SMapObject::IsBlocking(const SMapEntry*) const {
  return false;
}

const char* SMapObject::CentreFault(bool, bool) const {
  return nullptr;
}

const char* SMapObject::LayerCentreFault(bool) const {
  return nullptr;
}

// Overrides answer a real number here; the door's, for example, answers 15 or 16.
int SMapObject::FillSectionView(SMapEntry*, SMapCell*, ViewObject&, uint16_t&) {
  return 0;
}

void SMapObject::FillLayerView(SMapEntry*, SMapCellLayer*, ViewObject&, uint16_t&) {}

void SMapObject::FillSideView(SMapEntry*, const SMapCell*, int, ViewSide&, uint16_t&) {}

void SMapObject::FillSideOverlayView(SMapEntry*, const SMapCell*, int, ViewSide&, uint16_t&) {}

int SMapObject::FillSectionViewExtra(SMapEntry*, SMapCell*, ViewObject&, uint16_t&) {
  return 0;
}

void SMapObject::FillMapSideView(SMapEntry*, const SMapCell*, int, ViewSide&, uint16_t&) {}

void SMapObject::FillMapSideOverlayView(SMapEntry*, const SMapCell*, int, ViewSide&, uint16_t&) {}

const char* SMapObject::GetAmbientSound(const SMapEntry*, const SMapCell*) const {
  return nullptr;
}

const char* SMapObject::GetAmbientSound2(const SMapEntry*, const SMapCell*) const {
  return nullptr;
}

void SMapObject::Animate(SMapEntry*, int, int, SMapCell*, ViewObject&, int) {}

namespace {

// A level field of the state word, in tens, clamped before dividing so 160 never wraps to 0.
void SetLevel(SMapEntry& entry, int shift, int32_t value, int32_t highest) {
  // Whole tens are all that survive: 57 is stored as 5 and reads back as 50. A negative value
  // becomes 0.
  const int32_t clamped = std::clamp<int32_t>(value, 0, highest);
  const uint16_t mask = static_cast<uint16_t>(15u << shift);
  // Only the four bits at shift are replaced, so the other level and the remaining bits of the
  // state word keep their values.
  entry.state = static_cast<uint16_t>((entry.state & ~mask) | (((clamped / 10) & 15) << shift));
}

}  // namespace

// Answers go out through result, which stays untouched for ids that have nothing to report. Ids
// 103 and 104 flip the same bit as 113 and 114, but only the latter pair sets changed. The door's
// override takes 102 to 108 itself and passes the rest here, along with calls that have no entry.
int SMapObject::ScriptMethod(SDungeonMap* map, SMapEntry* entry, int, int, int id, SScriptValue& first,
                             SScriptValue& second, SScriptValue&, std::optional<SScriptValue>& result,
                             bool& changed) {
  // Pile functions answer without an entry; the others need one.
  switch (id) {
    case 138:
    case 139:
      if (entry != nullptr) AddItemsToPile(map, entry, first.GetText().c_str(), second.GetInt());
      return 0;
    case 140:
      if (entry != nullptr) RemoveItemsFromPile(map, entry, first.GetText().c_str(), second.GetInt());
      return 0;
    case 141:
      // The count is given even without an entry, so a script that asks for it still receives a
      // number.
      result = SScriptValue(entry != nullptr ? CountItemsInPile(map, entry, first.GetText().c_str()) : 0);
      return 0;
    default:
      break;
  }
  // From here on the entry is dereferenced freely; without one the call ends with no result.
  if (entry == nullptr) return 0;
  const bool off = (entry->flags & kEntryOff) != 0;
  switch (id) {
    case 102:
    case 112:
      result = SScriptValue(off ? 0 : 1);
      break;
    case 103:
      entry->flags &= static_cast<uint8_t>(~kEntryOff);
      break;
    case 104:
      entry->flags |= kEntryOff;
      break;
    case 105:
      result = SScriptValue(((entry->state >> 6) & 15) * 10);
      break;
    case 106:
      // 150 is the highest level four bits can hold in tens.
      SetLevel(*entry, 6, first.GetInt(), 150);
      break;
    case 107:
      result = SScriptValue(((entry->state >> 10) & 15) * 10);
      break;
    case 108:
      SetLevel(*entry, 10, first.GetInt(), 150);
      break;
    case 109:
      result = SScriptValue((entry->flags & kEntryVisible) != 0 ? 1 : 0);
      break;
    case 110:
      entry->flags |= kEntryVisible;
      changed = true;
      break;
    case 111:
      entry->flags &= static_cast<uint8_t>(~kEntryVisible);
      changed = true;
      break;
    case 113:
      entry->flags &= static_cast<uint8_t>(~kEntryOff);
      changed = true;
      break;
    case 114:
      entry->flags |= kEntryOff;
      changed = true;
      break;
    case 115:
      result = SScriptValue(entry->scriptByte);
      break;
    case 116:
      // The low byte is kept and taken as signed, so 200 turns into -56.
      entry->scriptByte = static_cast<int8_t>(first.GetInt() & 0xFF);
      break;
    case 126:
      // The reverse of ids 102 and 112: 1 means switched off.
      result = SScriptValue(off ? 1 : 0);
      break;
    default:
      break;
  }
  return 0;
}

int SMapObject::OnEvent(int, SDungeonMap*, SMapEntry*, SMapCell*, int, int, bool&) {
  return 0;
}

// The same statements read and write, so their order is the record's layout and must not change.
// The name has to come first, because the sprite set is looked up by it further down.
void SMapObject::Serialize(SArchive& archive, int version) {
  name.Serialize(archive, version);
  archive.SerializeCString(description);
  archive.SerializeByte(kind);
  archive.SerializeCString(linkedName);
  for (uint16_t* place : {&place0, &place1, &place2, &place3, &place4, &place5})
    archive.SerializeShort(*place);
  // A field newer than the record's version is skipped in both directions, so on reading it keeps
  // the value the member already had.
  if (version >= kFirstTextVersion) archive.SerializeCString(text);
  if (version >= kFirstSound1Version) archive.SerializeCString(sound1);
  if (version >= kFirstSound2Version) archive.SerializeCString(sound2);
  if (version >= kFirstSound3Version) archive.SerializeCString(sound3);
  if (version >= kFirstEntryBitsVersion) archive.SerializeByte(entryBits);
  if (version >= kFirstFlagsVersion) archive.SerializeShort(flags);
  if (version >= kFirstFrameValuesVersion) {
    // The flag is brought to 0 or 1 both ways. The five values follow whether or not it is set, so
    // the record's length does not depend on it.
    uint8_t has = hasFrameValues != 0 ? 1 : 0;
    archive.SerializeByte(has);
    hasFrameValues = has != 0 ? 1 : 0;
    for (uint16_t* value : {&frameValue0, &frameValue1, &frameValue2, &frameValue3, &frameValue4})
      archive.SerializeShort(*value);
  }
  if (archive.IsWriting()) {
    // Pictures a sprite set added are the table's, not the record's.
    const CreatureSprites::Set* set = CreatureSprites::Find(GetName() ? GetName() : "");
    // With 10 names and a set of 4 frames, the first 6 are written. The size check keeps the
    // unsigned subtraction from wrapping when the list is shorter than the set.
    size_t own = imageNames.size();
    if (set != nullptr && own >= set->frames.size()) own -= set->frames.size();
    uint16_t count = static_cast<uint16_t>(own);
    archive.SerializeShort(count);
    for (size_t i = 0; i < own; ++i) archive.SerializeCString(imageNames[i]);
    StringList written(false);
    // The set's entries sit at the end of this list as well, so leaving off the same number drops
    // exactly the ones added on reading.
    const int variants = mediaVariants.Size() - (set != nullptr ? static_cast<int>(set->frames.size()) : 0);
    for (int i = 0; i < variants; ++i) written.Add(mediaVariants.At(i));
    written.Serialize(archive);
    written.strings.clear();
    return;
  }
  uint16_t count = 0;
  archive.SerializeShort(count);
  // Each name takes its NUL at the least.
  if (!archive.CheckCount(count, 1)) return;
  // Names are appended, so reading expects an object whose picture list is still empty.
  for (uint16_t i = 0; i < count; ++i) {
    const char* picture = nullptr;
    archive.SerializeCString(picture);
    imageNames.push_back(picture);
  }
  mediaVariants.Serialize(archive);
  // Each frame of the set adds one name and one null variant at the tail, which is what the
  // writing branch above counts off again. Adding to one list only would upset that count.
  if (const CreatureSprites::Set* set = CreatureSprites::Find(GetName() ? GetName() : "")) {
    for (const std::string& frame : set->frames) {
      // The list stores a pointer into the set's own string, so the set must stay in place and
      // unchanged as long as this object uses the name.
      imageNames.push_back(frame.c_str());
      mediaVariants.Add(nullptr);
    }
  }
}

void SMapObject::MarkSounds() {
  // Set before the game is checked, so it tells that marking was asked for, not that a sound was
  // found.
  soundsMarked = 1;
  if (game == nullptr) return;
  for (const char* sound : {sound1, sound2, sound3}) {
    if (sound == nullptr) continue;
    // This only flags the sound; a name the bank does not hold is passed over.
    if (SSound* entry = game->sounds.Find(sound)) entry->needed = 1;
  }
}

// The pictures and media variants are gone through on each call; resourcesLoaded only guards the
// step to the linked object.
void SMapObject::LoadResources() {
  if (game == nullptr) return;
  for (const char* picture : imageNames) {
    SMediaObject* media = game->mediaStore.FindImage(picture);
    if (media == nullptr) continue;
    media->Load();
  }
  // A fire or second object is drawn with this one; a chain of links is followed once per object.
  if (linkedName != nullptr && table != nullptr && resourcesLoaded == 0) {
    // Set before following the link so that a ring ends: if A links to B and B to A, B finds A
    // already flagged and goes no further.
    resourcesLoaded = 1;
    if (SMapObject* linked = table->Find(linkedName); linked != nullptr && linked != this)
      if (linked->resourcesLoaded == 0) linked->LoadResources();
  }
  LoadMediaVariants(game);
  resourcesLoaded = 1;
}

// The linked object is not touched and keeps its own flag. Clearing the flag here lets the next
// LoadResources follow the link again.
void SMapObject::UnloadResources() {
  if (game != nullptr) UnloadMediaVariants(game);
  resourcesLoaded = 0;
}

// Null names are left out, so the answer can be smaller than the list and is no bound for its
// positions.
int SMapObject::CountImageNames() const {
  return static_cast<int>(
      std::count_if(imageNames.begin(), imageNames.end(), [](const char* n) { return n; }));
}

// A negative position answers 0 as well, so callers may ask for a picture the object does not
// have.
uint16_t SMapObject::ImageAt(int position) const {
  return position >= 0 && static_cast<size_t>(position) < imageIndexes.size() ? imageIndexes[position] : 0;
}

namespace {

// Pile id 0 stands for no pile, so it is never looked up.
SItemList* PileOf(SDungeonMap* map, const SMapEntry* entry) {
  if (map == nullptr || entry == nullptr || entry->pileId == 0) return nullptr;
  return map->FindItemPileById(entry->pileId);
}

}  // namespace

void SMapObject::AddItemsToPile(SDungeonMap* map, SMapEntry* entry, const char* typeName, int n) {
  SItemList* pile = PileOf(map, entry);
  // The type is looked up only once a pile and a game are known, so a non-null type proves all
  // three and one test is enough below. An unknown type name leaves the pile as it was.
  const SItemType* type = pile != nullptr && game != nullptr ? game->FindItemType(typeName) : nullptr;
  if (type != nullptr) pile->AddItems(type, n);
}

void SMapObject::RemoveItemsFromPile(SDungeonMap* map, SMapEntry* entry, const char* typeName, int n) {
  SItemList* pile = PileOf(map, entry);
  const SItemType* type = pile != nullptr && game != nullptr ? game->FindItemType(typeName) : nullptr;
  if (type != nullptr) pile->RemoveItems(type, n);
}

// A missing pile, an unknown type and a pile without such items all answer 0.
int SMapObject::CountItemsInPile(SDungeonMap* map, SMapEntry* entry, const char* typeName) {
  SItemList* pile = PileOf(map, entry);
  const SItemType* type = pile != nullptr && game != nullptr ? game->FindItemType(typeName) : nullptr;
  return type != nullptr ? pile->CountType(type) : 0;
}

// The first '#' divides the text: "cellar#Go down?" gives "cellar" and "Go down?", and "a#b#c"
// gives "a" and "b#c". Both outputs are cleared first, so text must not point into either of them.
void SMapObject::SplitTarget(const char* text, std::string& target, std::string& question) {
  target.clear();
  question.clear();
  if (text == nullptr) return;
  const char* hash = std::strchr(text, '#');
  if (hash == nullptr) {
    target = text;
    return;
  }
  // With nothing before the '#', the question is dropped too and both outputs stay empty.
  if (hash == text) return;
  target.assign(text, hash);
  question = hash + 1;
}

// Turns a point about the middle (16, 16) of a cell 32 units wide. The point (8, 4) becomes (28,
// 8) for side 1, (24, 28) for side 2 and (4, 24) for side 3; another side leaves it alone.
void SMapObject::RotateCellPoint(int side, int& x, int& y) {
  // Copies are needed because x is overwritten before y is worked out from it.
  const int px = x, py = y;
  switch (side) {
    case 1:
      x = 32 - py;
      y = px;
      break;
    case 2:
      x = 32 - px;
      y = 32 - py;
      break;
    case 3:
      x = py;
      y = 32 - px;
      break;
    default:
      break;
  }
}

// The word holds x in bits 0 to 4, y in bits 5 to 9 and a fixed 1 from bit 10. x and y are given
// as for side 0 and turned to the wanted side at the end.
uint16_t SMapObject::PlaceInCell(int side, uint16_t picture, bool keepY, int x, int y) const {
  const SMediaStore* store = game != nullptr ? &game->mediaStore : nullptr;
  const int32_t width = store != nullptr ? store->GetSpriteWidth(picture, false) : 0;
  // Too wide to be shifted inside the cell: x, y and the third field are all 1, whatever point was
  // asked for.
  if (width >= 336) return 0x421;
  const int t = width * 32 / 240 - 1;
  // Narrows the range so that the picture's width stays in the cell. A width of 120 gives t = 15,
  // so x = 0 moves to 7, 16 to 15 and 32 to 24.
  x = (32 - t) * x / 32 + t / 2;
  if (!keepY) y = (32 - t) * y / 32 + t / 2;
  // Turning comes after the scaling because keepY refers to the unturned y; turned first, the
  // wrong axis would be spared on sides 1 and 3.
  RotateCellPoint(side, x, y);
  return static_cast<uint16_t>(((x & 31) | (y & 31) << 5 | 1 << 10));
}

// u runs along the side and v is the third field of the word, fitted to the picture's height.
uint16_t SMapObject::PlaceOnSide(int side, uint16_t picture, int u, int v) const {
  const SMediaStore* store = game != nullptr ? &game->mediaStore : nullptr;
  const int32_t width = store != nullptr ? store->GetSpriteWidth(picture, false) : 0;
  const int32_t height = store != nullptr ? store->GetSpriteHeight(picture, false) : 0;
  if (width >= 336) {
    u = 16;
  } else if (u != 16) {
    // The exact middle, 16, is kept out of this, since rounding would move it to 15 for a picture
    // 120 wide.
    const int t = width * 32 / 240 - 1;
    u = (32 - t) * u / 32 + t / 2;
  }
  // Heights under 240 squeeze v: a height of 120 turns 16 into 16 * 16 / 32 + 1 = 9. A v of 1 is
  // kept as given.
  if (height < 240 && v != 1) v = (32 - height * 32 / 240) * v / 32 + 1;
  // The sides follow the same turn as RotateCellPoint, applied to the point (u, 1).
  int x = u, y = 1;
  switch (side) {
    case 1:
      x = 31;
      y = u;
      break;
    case 2:
      x = 32 - u;
      y = 31;
      break;
    case 3:
      x = 1;
      y = 32 - u;
      break;
    default:
      break;
  }
  // On side 1 with u = 16 and v = 9 this packs 31, 16 and 9 into 31 + 512 + 9216 = 9759.
  return static_cast<uint16_t>((x & 31) | (y & 31) << 5 | (v & 31) << 10);
}

SExplorationHost* SMapObject::Host() const {
  if (table != nullptr && table->exploration != nullptr) return table->exploration;
  return game != nullptr ? game->Exploration() : nullptr;
}

int32_t SMapObject::RandomNext(int32_t n) const {
  return game != nullptr && game->random != nullptr ? game->random->Next(n) : 0;
}

void SMapObject::PlaySound(const char* sound, int level) const {
  if (game != nullptr && sound != nullptr) game->sounds.Play(sound, level, false);
}

// An index outside 0 to 3 answers 0 too.
uint32_t SMapObject::Counter(int which) const {
  return game != nullptr && which >= 0 && which < 4 ? game->animationCounters[which] : 0;
}

// Hour 21 still counts as day, so night starts at 22. Without a host the answer is false.
bool SMapObject::IsSurfaceDay() const {
  const SExplorationHost* host = Host();
  if (host == nullptr || host->surfaceWindow == 0) return false;
  const int hour = host->GetHour();
  return hour >= 6 && hour <= 21;
}

// Both strings are emptied on the failing paths too, so no earlier target is left in them.
bool SMapObject::EntryTarget(const SMapEntry* entry, std::string& target, std::string& question) {
  target.clear();
  question.clear();
  if (entry == nullptr || entry->names == nullptr || entry->names->npcKey == nullptr) return false;
  SplitTarget(entry->names->npcKey, target, question);
  return !target.empty();
}

SMapObject::KeyUse SMapObject::GetKeyUse() const {
  // The bit matters only to kinds 7, 8, 9, 15 and 40; kind 9 without it falls back to text, the
  // others to nothing.
  const bool passage = (flags & kFlagPassage) != 0;
  switch (kind) {
    case 25:  // teleport
    case 33:  // stairs
      return KeyUse::kDestination;
    case 7:
    case 8:
    case 15:
    case 40:
      return passage ? KeyUse::kDestination : KeyUse::kNothing;
    case 9:
      return passage ? KeyUse::kDestination : KeyUse::kText;
    case 19:
      return KeyUse::kText;
    case 20:
    case 22:
      return KeyUse::kKeyItem;
    default:
      return KeyUse::kNothing;
  }
}

SMapObject* SMapObject::LinkedObject() const {
  return linkedName != nullptr && table != nullptr ? table->Find(linkedName) : nullptr;
}

// Builds both fires from the linked object's pictures, while picture belongs to this object and
// only supplies the width to mirror across.
void SMapObject::DrawLinkedFires(ViewObject& view, int slotA, int slotB, int x, int y, uint16_t& light,
                                 int lightRange, uint16_t picture) const {
  const SMapObject* fire = LinkedObject();
  if (fire == nullptr) return;
  const SExplorationHost* host = Host();
  if (host != nullptr && host->surfaceWindow != 0) {
    const int hour = host->GetHour();
    if (hour >= 6 && hour <= 21) return;
  }
  // A lightRange of 3 adds 80, 96 or 128, drawn anew on each call. The shift stops at 11, so one
  // call adds at most 32832.
  RaiseLight(light, 64u + (16u << std::min(RandomNext(lightRange), 11)));
  const uint32_t counter = Counter(0);
  // A linked object with no frames uses position 0, which also avoids dividing by zero. With 8
  // frames and the counter at 7, the two fires show frames 7 and 1.
  const int frame = fire->frameCount != 0 ? static_cast<int>(counter % fire->frameCount) : 0;
  const int ahead = fire->frameCount != 0 ? static_cast<int>((counter + 2) % fire->frameCount) : 0;
  const uint16_t first = fire->ImageAt(frame);
  const uint16_t second = fire->ImageAt(ahead);
  int32_t fireWidth = 0, doorWidth = 0;
  if (game != nullptr) {
    fireWidth = game->mediaStore.GetSpriteWidth(second, true);
    doorWidth = game->mediaStore.GetSpriteWidth(picture, true);
    if (hasFrameValues != 0) {
      // The fire's width is scaled by the ratio of the object's two widths: 40 with 300 and 200
      // becomes 60. Multiplying before dividing keeps the integer result from losing the fraction
      // early.
      const int32_t doorView = game->mediaStore.GetSpriteWidth(picture, false);
      fireWidth = doorView != 0 ? fireWidth * doorWidth / doorView : 0;
    }
  }
  view.image[slotA] = first;
  view.variant[slotA] = 0;
  view.x[slotA] = static_cast<uint16_t>(x);
  view.y[slotA] = static_cast<uint16_t>(y);
  view.image[slotB] = second;
  view.variant[slotB] = 0;
  // Leaves the same gap at the far edge: for a width of 200, x = 20 and a fire 40 wide, the second
  // fire starts at 140.
  view.x[slotB] = static_cast<uint16_t>(doorWidth - x - fireWidth);
  view.y[slotB] = static_cast<uint16_t>(y);
}

void SMapObject::SettleDefaultFrame() {
  // Without pictures no name matches, so kinds 20, 22 and 33 take their fallback values.
  const char* first = imageNames.empty() ? nullptr : imageNames[0];
  auto is = [first](const char* name) { return first != nullptr && std::strcmp(first, name) == 0; };
  // Set for any kind, because a door reads it from the object in section 4 of its cell.
  isInnerDoorFrame = is("bres_door-in07") ? 1 : 0;
  auto set = [this](uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1) {
    defaultFrame[0] = x0;
    defaultFrame[1] = y0;
    defaultFrame[2] = x1;
    defaultFrame[3] = y1;
  };
  // Kinds other than 20, 22 and 33 keep the placement they had. The door's view takes only the
  // last pair, as the position of its leaves.
  if (kind == 22) {
    if (is("bres_door05"))
      set(68, 69, 68, 70);
    else
      set(55, 71, 43, 71);
  } else if (kind == 20) {
    if (is("bres_door01"))
      set(43, 34, 43, 34);
    else if (is("bres_door02"))
      set(43, 43, 43, 34);
    else if (is("bres_door03"))
      set(43, 46, 43, 34);
    else if (is("bres_door04"))
      set(93, 182, 89, 67);
    else
      set(43, 43, 43, 43);
  } else if (kind == 33) {
    if (is("bres_stair01"))
      set(43, 37, 43, 37);
    else
      set(44, 44, 44, 44);
  }
}

bool SMapObject::IsEntryOff(const SMapEntry* entry) {
  return entry != nullptr && (entry->flags & kEntryOff) != 0;
}

// The side is reduced to 0 to 3, so 5 reads side 1 and the arrays are not overrun.
uint16_t SMapObject::SideTextureOf(const SMapCell* cell, int side, bool overlay) {
  if (cell == nullptr) return 0;
  return TextureValue(overlay ? cell->sideOverlayTexture[side & 3] : cell->sideTexture[side & 3]);
}
