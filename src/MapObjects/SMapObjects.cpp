/*
 * Owns the list of map objects and turns a kind number into an object of the matching class. Init
 * links the game and copies the compiled kind rows, which CreateObject needs for every object it
 * builds. SerializeChunk writes the list or appends records to it, making the object from a kind
 * byte before the object reads its own fields. ResolveImageIndexes then turns picture names into
 * indexes and derives frame counts and the animated mark, so it has to follow loading, with the
 * media store already filled. The look-ups read the same list until Clear empties it.
 */
#include "MapObjects/SMapObjects.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

#include "Core/PdbFile.h"
#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SGame.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "MapObjects/SMapObjectDoor.h"
#include "MapObjects/SMapObjectFloorSwitch.h"
#include "MapObjects/SMapObjectFlower.h"
#include "MapObjects/SMapObjectFootbridge.h"
#include "MapObjects/SMapObjectKind10.h"
#include "MapObjects/SMapObjectKind11.h"
#include "MapObjects/SMapObjectKind14.h"
#include "MapObjects/SMapObjectKind15.h"
#include "MapObjects/SMapObjectKind17.h"
#include "MapObjects/SMapObjectKind18.h"
#include "MapObjects/SMapObjectKind19.h"
#include "MapObjects/SMapObjectKind26.h"
#include "MapObjects/SMapObjectKind27.h"
#include "MapObjects/SMapObjectKind29.h"
#include "MapObjects/SMapObjectKind32.h"
#include "MapObjects/SMapObjectKind38.h"
#include "MapObjects/SMapObjectKind39.h"
#include "MapObjects/SMapObjectKind4.h"
#include "MapObjects/SMapObjectKind40.h"
#include "MapObjects/SMapObjectKind41.h"
#include "MapObjects/SMapObjectKind6.h"
#include "MapObjects/SMapObjectKind7.h"
#include "MapObjects/SMapObjectKind9.h"
#include "MapObjects/SMapObjectLargeSwitch.h"
#include "MapObjects/SMapObjectPerson.h"
#include "MapObjects/SMapObjectSecretSwitch.h"
#include "MapObjects/SMapObjectStairs.h"
#include "MapObjects/SMapObjectTeleport.h"
#include "MapObjects/SMapObjectTexture.h"
#include "MapObjects/SMapObjectTrap.h"
#include "MapObjects/SMapObjectWall.h"
#include "MapObjects/SMapObjectWallOfForce.h"
#include "MapObjects/SMapObjectWeb.h"

namespace {

// Kind, property bits, default flags, picture slots, event mask.
#define KIND(kind, bits, flags, slots, mask) \
  { kind, bits, flags, slots, 0, {nullptr, nullptr, nullptr}, mask }
// A row's position must equal its kind, since kinds are later looked up by index; BuildKinds stops
// on a row out of place. Row 0 is a filler, as valid kinds run from 1 to 43.
const SMapObjectKindInfo kKinds[SMapObjects::kKindCount] = {
    {0, 0, 0, 0, 0, {"", "", ""}, 0},    KIND(1, 0x08008081, 0x8, 1, 0),
    KIND(2, 0x00001000, 0x8, 47, 0),     KIND(3, 0x0800C000, 0x8, 0, 0),
    KIND(4, 0x00084000, 0x8, 0, 0x207),  KIND(5, 0x0008A081, 0x2, 1, 0x38),
    KIND(6, 0x00202081, 0x2, 1, 0),      KIND(7, 0x04080881, 0x1, 1, 0x23B),
    KIND(8, 0x04080881, 0x1, 1, 0x23B),  KIND(9, 0x80100080, 0x2, 16, 0x38),
    KIND(10, 0x001001C0, 0x2, 8, 0x38),  KIND(11, 0x00120182, 0x4002, 2, 0x38),
    KIND(12, 0x04120182, 0x2, 2, 0x38),  KIND(13, 0x14080082, 0x1, 2, 0x223),
    KIND(14, 0x44120082, 0x2, 2, 0x3C),  KIND(15, 0x040A0082, 0x1, 2, 0x223),
    KIND(16, 0x04120788, 0x2, 4, 0x38),  KIND(17, 0x44120182, 0x2, 2, 0x3C),
    KIND(18, 0x04200182, 0x2, 2, 0),     KIND(19, 0x04080081, 0x1, 1, 0x38),
    KIND(20, 0x054A0A84, 0x5, 3, 0x238), KIND(21, 0x00008082, 0x10, 2, 0),
    KIND(22, 0x054A0A84, 0x5, 3, 0x238), KIND(23, 0x00008082, 0x10, 2, 0),
    KIND(24, 0x02480081, 0x1, 1, 0),     KIND(25, 0x050A4000, 0x1, 4, 0x21B),
    KIND(26, 0x04080081, 0x1, 1, 0x238), KIND(27, 0x04090000, 0x1, 0, 0x203),
    KIND(28, 0x04120788, 0x2, 4, 0x38),  KIND(29, 0x04080081, 0x1, 1, 0x203),
    KIND(30, 0x00004000, 0, 0, 0),       KIND(31, 0x040A0182, 0x1, 2, 0x207),
    KIND(32, 0x040A0182, 0x1, 2, 0x38),  KIND(33, 0x040A0B84, 0x4001, 3, 0x20),
    KIND(34, 0x00000384, 0, 3, 0),       KIND(35, 0x040A0182, 0x1, 2, 0x238),
    KIND(36, 0x00004000, 0x20, 0, 0),    KIND(37, 0x040A4000, 0x4001, 0, 0x238),
    KIND(38, 0x04080081, 0x1, 1, 0x23B), KIND(39, 0x040B0000, 0x1, 0, 0x203),
    KIND(40, 0x80100080, 0x2, 16, 0x38), KIND(41, 0x04084000, 0x1, 1, 0x23B),
    KIND(42, 0x040A0182, 0x1, 2, 0x23B), KIND(43, 0x04090000, 0x1, 0, 0x203),
};
#undef KIND

// Some kinds share a class (7 and 8, 20 and 22, 39 and 43), so code that must tell them apart has
// to read the object's kind field. The caller checks the range first, because an unknown number
// would quietly become a plain SMapObject here.
std::unique_ptr<SMapObject> MakeObject(int kind) {
  switch (kind) {
    case 1:
      return std::make_unique<SMapObjectTexture>();
    case 4:
      return std::make_unique<SMapObjectKind4>();
    case 5:
      return std::make_unique<SMapObjectWall>();
    case 6:
      return std::make_unique<SMapObjectKind6>();
    case 7:
    case 8:
      return std::make_unique<SMapObjectKind7>();
    case 9:
      return std::make_unique<SMapObjectKind9>();
    case 10:
      return std::make_unique<SMapObjectKind10>();
    case 11:
      return std::make_unique<SMapObjectKind11>();
    case 12:
      return std::make_unique<SMapObjectPerson>();
    case 13:
      return std::make_unique<SMapObjectFlower>();
    case 14:
      return std::make_unique<SMapObjectKind14>();
    case 15:
      return std::make_unique<SMapObjectKind15>();
    case 16:
      return std::make_unique<SMapObjectLargeSwitch>();
    case 17:
      return std::make_unique<SMapObjectKind17>();
    case 18:
      return std::make_unique<SMapObjectKind18>();
    case 19:
      return std::make_unique<SMapObjectKind19>();
    case 20:
    case 22:
      return std::make_unique<SMapObjectDoor>();
    case 24:
      return std::make_unique<SMapObjectFootbridge>();
    case 25:
      return std::make_unique<SMapObjectTeleport>();
    case 26:
      return std::make_unique<SMapObjectKind26>();
    case 27:
      return std::make_unique<SMapObjectKind27>();
    case 28:
      return std::make_unique<SMapObjectSecretSwitch>();
    case 29:
      return std::make_unique<SMapObjectKind29>();
    case 31:
      return std::make_unique<SMapObjectFloorSwitch>();
    case 32:
      return std::make_unique<SMapObjectKind32>();
    case 33:
      return std::make_unique<SMapObjectStairs>();
    case 35:
      return std::make_unique<SMapObjectWeb>();
    case 37:
      return std::make_unique<SMapObjectWallOfForce>();
    case 38:
      return std::make_unique<SMapObjectKind38>();
    case 39:
    case 43:
      return std::make_unique<SMapObjectKind39>();
    case 40:
      return std::make_unique<SMapObjectKind40>();
    case 41:
      return std::make_unique<SMapObjectKind41>();
    case 42:
      return std::make_unique<SMapObjectTrap>();
    default:
      return std::make_unique<SMapObject>();  // kinds 2, 3, 21, 23, 30, 34, 36
  }
}

const char* RecordName(const SArchive& archive) {
  return archive.GetRecordName().empty() ? "(no record)" : archive.GetRecordName().c_str();
}

// Passing a null pointer to a %s format is undefined, so names go through here before they reach
// an error message.
const char* Printable(const char* text) {
  return text != nullptr ? text : "(null)";
}

}  // namespace

SMapObjects::SMapObjects() = default;

SMapObjects::~SMapObjects() {
  Clear();
}

const SMapObjectKindInfo* SMapObjects::CompiledKinds() {
  return kKinds;
}

void SMapObjects::Init(SGame* owner) {
  SetGame(owner);
  BuildKinds(kKinds, kKindCount);
}

// Copies no more rows than both the table and the argument hold. A shorter argument leaves the
// later kinds as they were.
void SMapObjects::BuildKinds(const SMapObjectKindInfo* rows, int count) {
  for (int i = 0; i < kKindCount && i < count; ++i) {
    if (rows[i].kind != i) FATAL_ERROR("Objects/SMapObjects", 822);
    kinds[i] = rows[i];
    defaultFlags[i] = static_cast<uint16_t>(rows[i].defaultFlags & 0xFFFF);
  }
}

// Needs Init to have run: the property bits, event mask and default flags come from the tables it
// fills, and the game pointer is passed on to the object. The new object belongs to the caller and
// is not in the list yet.
std::unique_ptr<SMapObject> SMapObjects::CreateObject(int kind) {
  if (kind < 1 || kind > 43) FATAL_ERROR_DETAIL("Objects/SMapObjects", 994, "Map-object kind %d", kind);
  std::unique_ptr<SMapObject> object = MakeObject(kind);
  object->game = game;
  object->table = this;
  object->kind = static_cast<uint8_t>(kind);
  object->propertyBits = kinds[kind].propertyBits;
  object->eventMask = static_cast<uint16_t>(kinds[kind].eventMask & 0xFFFF);
  object->flags = defaultFlags[kind];
  return object;
}

// The number of picture names a record must have to be accepted. It can be lower than the slot
// count in the kind table: kind 25 has 4 slots but needs 1 name. Kinds 9 and 40 need 16 because
// their frame runs reach position 15.
int SMapObjects::MinimumImageNames(int kind) {
  switch (kind) {
    case 9:
    case 40:
      return 16;
    case 10:
      return 8;
    case 16:
      return 4;
    case 20:
    case 22:
    case 28:
    case 33:
      return 3;
    case 11:
    case 15:
    case 18:
    case 31:
    case 32:
    case 35:
    case 42:
      return 2;
    case 1:
    case 5:
    case 6:
    case 7:
    case 8:
    case 12:
    case 13:
    case 14:
    case 17:
    case 19:
    case 24:
    case 25:
    case 26:
    case 29:
    case 38:
    case 41:
      return 1;
    default:
      return 0;
  }
}

void SMapObjects::LoadFromWorld(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
  LoadChunk(*this, database, cursor, archive, version);
}

void SMapObjects::SerializeChunk(SArchive& archive, int version) {
  archive.SerializeTag(kChunkTag);
  if (archive.IsWriting()) {
    uint16_t count = SerializeCount(archive, objects.Size(), 1);
    for (uint16_t i = 0; i < count; ++i) {
      SMapObject* object = objects[i];
      uint8_t kind = object->kind;
      // The kind goes out ahead of the record because the reader must choose a class before it can
      // call Serialize.
      archive.SerializeByte(kind);
      object->Serialize(archive, version);
    }
    // The records carry their variant names; the block after them lists none.
    if (version >= SNamedRecord::kFirstMediaVariantVersion) {
      uint16_t none = 0;
      archive.SerializeShort(none);
    }
    return;
  }
  // Reading appends to the list, so the old size marks where this chunk's objects begin. The
  // variant lists read at the end apply from there on.
  const int first = objects.Size();
  // A kind byte, three NULs and six u16 at the least.
  const uint16_t count = SerializeCount(archive, 0, 16);
  for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) {
    uint8_t kind = 0;
    archive.SerializeByte(kind);
    // A failed read may leave kind at 0, which would otherwise be reported as a bad kind instead
    // of a failed archive.
    if (archive.HasFailed()) break;
    if (kind < 1 || kind > 43)
      FATAL_ERROR_DETAIL("Objects/SMapObjects", 994, "%s: map-object kind %d", RecordName(archive), kind);
    std::unique_ptr<SMapObject> object = CreateObject(kind);
    object->Serialize(archive, version);
    // Leaving here destroys the half-read object, as the list takes ownership only at Add. Objects
    // added before it stay in the list.
    if (archive.HasFailed()) break;
    // The class comes from the first kind byte: a record whose two kinds differ is broken.
    if (object->kind != kind)
      FATAL_ERROR_DETAIL("Objects/SMapObjects", 994, "%s: map object \"%s\" has kinds %d and %d",
                         RecordName(archive), Printable(object->GetName()), kind, object->kind);
    // Set again after the read, so the kind table decides these two fields whatever Serialize did
    // to them.
    object->propertyBits = kinds[kind].propertyBits;
    object->eventMask = static_cast<uint16_t>(kinds[kind].eventMask & 0xFFFF);
    // These two kinds count as passages even if the record's own flags don't say so.
    if (kind == 11 || kind == 33) object->flags |= SMapObject::kFlagPassage;
    // Turns a request to clear the place into a mark that it was done. This has to happen before
    // ResolveImageIndexes, which hands place2 on as the value of the object's pictures.
    if ((object->flags & SMapObject::kFlagClearPlace) != 0) {
      object->flags = static_cast<uint16_t>((object->flags & ~SMapObject::kFlagClearPlace) |
                                            SMapObject::kFlagPlaceCleared);
      object->place2 = 0;
    }
    // Checked before the object joins the list, so later code can count on the required positions
    // being there.
    if (static_cast<int>(object->imageNames.size()) < MinimumImageNames(kind))
      FATAL_ERROR_DETAIL("Objects/SMapObjects", 998, "%s: map object \"%s\" of kind %d has %d pictures of %d",
                         RecordName(archive), Printable(object->GetName()), kind,
                         static_cast<int>(object->imageNames.size()), MinimumImageNames(kind));
    objects.Add(std::move(object));
  }
  SNamedRecord::ReadMediaVariantLists(archive, objects, first, version);
}

// Gives kNoIndex for a null object, for one that is not in the list and for an index too large to
// be told apart from kNoIndex itself.
uint16_t SMapObjects::IndexOf(const SMapObject* object) const {
  if (object == nullptr) return kNoIndex;
  const int index = objects.IndexOf(object);
  return index < 0 || index >= kNoIndex ? kNoIndex : static_cast<uint16_t>(index);
}

// Searches the game's shared table, which need not be the table a caller is working with; without
// one the answer is kNoIndex.
uint16_t SMapObjects::GlobalIndexOf(const SMapObject* object) {
  return SGame::mapObjectTable != nullptr ? SGame::mapObjectTable->IndexOf(object) : kNoIndex;
}

int SMapObjects::CountKind3() const {
  int count = 0;
  for (const SMapObject* object : objects) count += object->kind == 3 ? 1 : 0;
  return count;
}

// Returns null when the list has no texture; GetFirstTexture is the variant for callers that can't
// go on without one.
SMapObject* SMapObjects::FindFirstTexture() const {
  for (SMapObject* object : objects)
    if (object->kind == 1) return object;
  return nullptr;
}

SMapObject* SMapObjects::GetFirstTexture() const {
  if (SMapObject* texture = FindFirstTexture()) return texture;
  FATAL_ERROR("Objects/SMapObjects", 1050);
}

// Uses the game's media store both as the source of names and as the target: its imageFlags
// receive the picture values. Does nothing while no game is set.
void SMapObjects::ResolveImageIndexes() {
  if (game == nullptr) return;
  SMediaStore& store = game->mediaStore;
  ResolveImageIndexes(store, store.imageFlags.data(), store.imageFlags.size());
}

// Fills in what each object derives from its picture names: indexes, frame counts and the animated
// mark. All of these are set afresh, so the pass can be repeated. A null pictureValues skips the
// per-picture values and still updates the objects.
void SMapObjects::ResolveImageIndexes(const SMediaStore& store, uint16_t* pictureValues, size_t valueCount) {
  // One look-up table per pass; the first picture of a name wins, as a linear search would.
  std::unordered_map<std::string_view, uint16_t> byName;
  byName.reserve(store.imageCount);
  // Starts at 1 because index 0 stands for no picture, which the frame count below relies on.
  for (uint32_t i = 1; i < store.imageCount && i < store.images.size(); ++i) {
    const SMediaObject* picture = store.images[i];
    if (picture == nullptr || picture->name == nullptr) continue;
    // The keys point into the pictures' own names, so those must stay in place while the map is in
    // use. emplace leaves an existing key alone, which is what makes the first picture win.
    byName.emplace(std::string_view(picture->name), static_cast<uint16_t>(i));
  }
  for (SMapObject* object : objects) {
    // Starting from zeros leaves 0 at positions whose name is null.
    object->imageIndexes.assign(object->imageNames.size(), 0);
    for (size_t position = 0; position < object->imageNames.size(); ++position) {
      const char* name = object->imageNames[position];
      if (name == nullptr) continue;
      auto found = byName.find(std::string_view(name));
      if (found == byName.end())
        FATAL_ERROR_DETAIL("Objects/SMapObjects", 1065, "Picture \"%s\" of map object \"%s\"%s", name,
                           Printable(object->GetName()), object->InSource().c_str());
      const uint16_t index = found->second;
      object->imageIndexes[position] = index;
      // The object's place2 goes to its pictures, with two exceptions: position 2 of kinds 20 and
      // 22 takes the frame value or 20, and position 1 of kind 11 takes 2. When several objects
      // use the same picture, the last one in the list decides its value.
      uint16_t value = object->place2;
      if ((object->kind == 20 || object->kind == 22) && position == 2)
        value = object->hasFrameValues != 0 ? object->frameValue0 : 20;
      else if (object->kind == 11 && position == 1)
        value = 2;
      if (pictureValues != nullptr && index < valueCount) pictureValues[index] = value;
    }
    const int kind = object->kind;
    if (kind < 1 || kind > 43)
      FATAL_ERROR_DETAIL("Objects/SMapObjects", 1157, "Map object \"%s\" of kind %d",
                         Printable(object->GetName()), kind);
    // Counts pictures without a gap from the first position on. With pictures at 1, 2, 3 and 5,
    // run(1, 7) gives 3, because position 4 ends the run. It reads the indexes, so it must come
    // after the loop above.
    auto run = [object](int from, int to) {
      int count = 0;
      for (int position = from; position <= to && object->ImageAt(position) != 0; ++position) ++count;
      return static_cast<uint8_t>(count);
    };
    const size_t names = object->imageNames.size();
    // Kinds the switch doesn't list keep 0, which the drawing code treats as no animation.
    object->frameCount = 0;
    object->frameCount2 = 0;
    switch (kind) {
      case 1:
      case 3:
      case 4:
      case 30:
      case 36:
      case 37:
      case 41:
        // Capped because the field holds 8 bits: 300 names would otherwise wrap round to 44.
        object->frameCount = static_cast<uint8_t>(names > 255 ? 255 : names);
        break;
      case 9:
      case 40:
        // Two separate runs, at 1 to 7 and 9 to 15; positions 0 and 8 lie outside both and are not
        // counted.
        object->frameCount = run(1, 7);
        object->frameCount2 = run(9, 15);
        break;
      case 10:
        object->frameCount = run(2, 4);
        object->frameCount2 = run(5, 7);
        break;
      case 25:
        // Position 0 is the teleport's resting picture and is left out, so 5 names give 4 frames,
        // at positions 1 to 4. The test for 0 comes first because names is unsigned and names - 1
        // would wrap to a huge number.
        object->frameCount = static_cast<uint8_t>(names == 0 ? 0 : (names - 1 > 255 ? 255 : names - 1));
        break;
      default:
        break;
    }
    // Comes after the frame counts, since kinds 4, 9, 10 and 40 are animated only if one of them
    // is not 0. Kinds 7 and 8 depend on a linked name instead.
    switch (kind) {
      case 3:
      case 20:
      case 22:
      case 25:
      case 33:
      case 37:
      case 41:
      case 42:
        object->animated = 1;
        break;
      case 4:
      case 9:
      case 10:
      case 40:
        object->animated = object->frameCount != 0 || object->frameCount2 != 0 ? 1 : 0;
        break;
      case 7:
      case 8:
        object->animated = object->linkedName != nullptr ? 1 : 0;
        break;
      default:
        object->animated = 0;
        break;
    }
    object->SettleDefaultFrame();
  }
}

// Objects that don't match have their mark reset, so the method can run again after the list has
// changed.
void SMapObjects::MarkAmbientObjects() {
  for (SMapObject* object : objects) {
    if (object->name.Equals("bres_animfire") || object->kind == 34)
      object->MarkSounds();
    else
      object->soundsMarked = 0;
  }
}

void SMapObjects::Clear() {
  // Deals with the listed objects first, then lets the base class clear its own part. The
  // destructor takes the same route.
  objects.DeleteNamedItems();
  STypeTable::Clear();
}
