/*
 * Loads, checks and looks up the item records of the worlds, and draws random items from them.
 * LoadFromWorld reads pictures, animations, classes and types in that order, because a class is
 * checked against the pictures read so far and a type against the classes. Once the records are
 * in, ResolveImageIndexes and LoadResources tie them to the game's media, and BuildRandomTables
 * fills the tables that GenerateLoot draws from. Those tables hold positions in `types`, not
 * pointers, so they have to be rebuilt whenever that array changes.
 */
#include "Objects/SItemTypes.h"

#include <cctype>
#include <cstring>

#include "Core/PdbFile.h"
#include "Core/Random.h"
#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMediaObject.h"
#include "Objects/SItemList.h"

namespace {

// One bit for each class, by class number. Classes 0 and 10 have none, so the bits after the gap
// shift by one: class 9 has 1 << 8 and class 11 has 1 << 9.
constexpr uint16_t kClassShopBits[SItemTypes::kClasses] = {0,   1,   2, 4,   8,    16,   32,   64,
                                                           128, 256, 0, 512, 1024, 2048, 4096, 8192};
// By class number as well; the two classes without a bit also weigh 0.
constexpr uint8_t kClassShopWeights[SItemTypes::kClasses] = {0,  10, 10, 10, 5, 10, 1,  10,
                                                             10, 10, 0,  5,  5, 1,  10, 5};

// Returned by reference for a level or class out of range, so it has to outlive every call.
const std::vector<uint32_t> kNoTypes;

// Each record takes its tag (or its name's NUL) at the least.
constexpr uint32_t kMinimumRecordSize = 1;

// Animations of these kinds load their frames when first asked for.
bool LoadsOnFirstUse(uint8_t kind) {
  // LoadResources passes these kinds over and FindAnimation loads them, so a kind added here gets
  // its frames from the lookup and not at the general load.
  return kind == 1 || kind == 2 || kind == 3 || kind == 5 || kind == 13;
}

// A record list's media-variant block. The pictures and animations carry their variant names in
// their own records, so a written block is empty.
template <class Record>
void SerializeVariantBlock(SArchive& archive, const PointerArray<Record>& records, int first, int version) {
  // `first` is the position of the first record this read added, so the block is matched with the
  // new records and not with those of worlds opened earlier.
  if (!archive.IsWriting()) {
    SNamedRecord::ReadMediaVariantLists(archive, records, first, version);
  } else if (version >= SNamedRecord::kFirstMediaVariantVersion) {
    uint16_t none = 0;
    archive.SerializeShort(none);
  }
}

// Whether a type's name begins with the four-character world id, ignoring case.
bool BelongsTo(const char* name, const char* worldId) {
  if (name == nullptr) return false;
  for (int i = 0; i < 4; ++i) {
    // The test for NUL stops at the end of a name shorter than four characters. The casts keep
    // characters above 127 from reaching tolower as negative numbers, which it does not accept.
    if (name[i] == 0 || std::tolower(uint8_t(name[i])) != std::tolower(uint8_t(worldId[i]))) return false;
  }
  return true;
}

// A type's weight in the shop tables: once, five times its frequency from 2, or not at all.
uint32_t ShopWeight(uint8_t frequency) {
  // The result is the number of times the type's index is listed, so frequencies 0, 1, 2 and 3
  // give 0, 1, 10 and 15 entries. The step from 1 to 2 is thus tenfold.
  return frequency <= 1 ? frequency : 5u * frequency;
}

}  // namespace

SItemTypes::~SItemTypes() = default;

// Has to run before any world is loaded, because AddType copies the game pointer into each type as
// it comes in.
void SItemTypes::Init(SGame* owner) {
  SetGame(owner);
  for (int i = 0; i < kClasses; ++i) {
    classShopBits[i] = kClassShopBits[i];
    classShopWeights[i] = kClassShopWeights[i];
  }
}

void SItemTypes::SerializePictures(SArchive& archive, int version) {
  archive.SerializeTag(kPicturesTag);
  // Reading appends to the records of earlier worlds, so the size beforehand marks where the new
  // ones start.
  const int first = archive.IsWriting() ? 0 : pictures.Size();
  SerializeList(archive, version, pictures, kMinimumRecordSize);
  SerializeVariantBlock(archive, pictures, first, version);
}

void SItemTypes::SerializeAnimations(SArchive& archive, int version) {
  archive.SerializeTag(kAnimationsTag);
  const int first = archive.IsWriting() ? 0 : animations.Size();
  SerializeList(archive, version, animations, kMinimumRecordSize);
  SerializeVariantBlock(archive, animations, first, version);
  // After a failed read the new records may be incomplete, and checking them would blame the wrong
  // thing.
  if (archive.IsWriting() || archive.HasFailed()) return;
  // A hand or missile that play shows from a frame the animation lacks goes blank.
  for (int i = first; i < animations.Size(); ++i) {
    // An empty text means the animation has the frames it needs; otherwise the text completes the
    // fatal message.
    const std::string fault = animations[i]->FrameFault();
    if (!fault.empty())
      FATAL_ERROR_DETAIL("Objects/SItemTypes", 316, "%s: item animation \"%s\" %s",
                         archive.GetRecordName().c_str(),
                         animations[i]->GetName() != nullptr ? animations[i]->GetName() : "", fault.c_str());
  }
}

void SItemTypes::SerializeClasses(SArchive& archive, int version) {
  archive.SerializeTag(kClassesTag);
  const int first = archive.IsWriting() ? 0 : classes.Size();
  SerializeList(archive, version, classes, kMinimumRecordSize);
  // Without requireEarlierRecords a class may name a picture of a world that is not loaded, so the
  // check is left out.
  if (archive.IsWriting() || archive.HasFailed() || !requireEarlierRecords) return;
  // The inventory shows a class's picture for each of its types: it comes from this world's pictures,
  // read just before, or from a world opened earlier.
  for (int i = first; i < classes.Size(); ++i) {
    const SItemClass& itemClass = *classes[i];
    // Just the inventory picture is required. A class whose iconName finds no picture gets
    // through, and ResolveImageIndexes then leaves the type's icon index as it was.
    if (FindPicture(itemClass.pictureName) == nullptr)
      FATAL_ERROR_DETAIL(
          "Objects/SItemTypes", 313, "Item class \"%s\" in %s has the picture \"%s\", which no world defines",
          itemClass.name.name != nullptr ? itemClass.name.name : "", archive.GetRecordName().c_str(),
          itemClass.pictureName != nullptr ? itemClass.pictureName : "");
  }
}

// Writes or reads the type chunk in the form its version calls for. In the newer form reading
// takes in the count and adds no types; LoadFromWorld reads that form itself, since it has to
// fetch a record for each type.
void SItemTypes::SerializeTypes(SArchive& archive, int version) {
  archive.SerializeTag(kTypesTag);
  if (version >= kFirstOwnRecordsVersion) {
    // Only the count: the types follow in records of their own.
    uint16_t count = static_cast<uint16_t>(archive.IsWriting() ? types.Size() : 0);
    // The count is stored in 16 bits, and 65536 types would turn into 0. The check stops that
    // before anything but the tag is serialized.
    if (archive.IsWriting() && types.Size() > 0xFFFF) FATAL_ERROR("Objects/STypeTable", 22);
    archive.SerializeShort(count);
    return;
  }
  if (archive.IsWriting()) {
    SerializeList(archive, version, types, kMinimumRecordSize);
    return;
  }
  // Read one by one and not through SerializeList, so that each type passes the checks of AddType
  // and receives its game pointer.
  const uint16_t count = SerializeCount(archive, 0, kMinimumRecordSize);
  for (uint16_t i = 0; i < count; ++i) {
    auto type = std::make_unique<SItemType>();
    type->Serialize(archive, version);
    AddType(std::move(type), archive);
  }
}

SItemTypes::SubclassRange SItemTypes::SubclassesOf(uint8_t itemClass) {
  static constexpr SubclassRange kSubclasses[kClasses] = {{0, 255}, {0, 13}, {1, 8}, {1, 8}, {1, 2}, {1, 3},
                                                          {1, 1},   {1, 1},  {1, 1}, {1, 5}, {1, 1}, {1, 2},
                                                          {1, 1},   {1, 1},  {1, 2}, {1, 1}};
  // Class 0 and classes beyond the table accept any subclass. AddType rejects the latter before
  // asking, so there the fallback does not come into play.
  return itemClass < kClasses ? kSubclasses[itemClass] : SubclassRange{0, 255};
}

// Takes ownership of a type and appends it once its fields have been checked. The name comes first
// because the other messages quote it, and the class comes before the subclass because the
// permitted range depends on it.
void SItemTypes::AddType(std::unique_ptr<SItemType> type, const SArchive& archive) {
  const char* typeName = type->name.name != nullptr ? type->name.name : "";
  // Items, shops, saves and scripts find a type by its name.
  if (typeName[0] == 0)
    FATAL_ERROR_DETAIL("Objects/SItemTypes", 310, "An item type in %s has an empty name",
                       archive.GetRecordName().c_str());
  // The level picks a row of the random tables, which have rows 0 to 6.
  if (type->level >= kLevels)
    FATAL_ERROR_DETAIL("Objects/SItemTypes", 305,
                       "Item type \"%s\" in %s has level %u; levels go from 0 to %d", typeName,
                       archive.GetRecordName().c_str(), unsigned(type->level), kLevels - 1);
  if (type->itemClass >= kClasses)
    FATAL_ERROR_DETAIL("Objects/SItemTypes", 306,
                       "Item type \"%s\" in %s has class %u; classes go from 0 to %d", typeName,
                       archive.GetRecordName().c_str(), unsigned(type->itemClass), kClasses - 1);
  // A class 11 type, for instance, may have subclass 1 or 2, and 3 is fatal.
  const auto [firstSubclass, lastSubclass] = SubclassesOf(type->itemClass);
  if (type->subclass < firstSubclass || type->subclass > lastSubclass)
    FATAL_ERROR_DETAIL("Objects/SItemTypes", 307,
                       "Item type \"%s\" in %s has subclass %u; class %u has subclasses %u to %u", typeName,
                       archive.GetRecordName().c_str(), unsigned(type->subclass), unsigned(type->itemClass),
                       unsigned(firstSubclass), unsigned(lastSubclass));
  if (type->alignment > kLastAlignment)
    FATAL_ERROR_DETAIL("Objects/SItemTypes", 308,
                       "Item type \"%s\" in %s has alignment %u; alignments go from 0 to %d", typeName,
                       archive.GetRecordName().c_str(), unsigned(type->alignment), kLastAlignment);
  // A base price in gold: what an item is worth never starts below nothing.
  if (type->price < 0)
    FATAL_ERROR_DETAIL("Objects/SItemTypes", 309,
                       "Item type \"%s\" in %s has the price %d; prices are not negative", typeName,
                       archive.GetRecordName().c_str(), int(type->price));
  // Equal values pass and give a fixed damage.
  if (type->damageMin > type->damageMax)
    FATAL_ERROR_DETAIL("Objects/SItemTypes", 311,
                       "Item type \"%s\" in %s has the damage %u to %u; the least is above the most",
                       typeName, archive.GetRecordName().c_str(), unsigned(type->damageMin),
                       unsigned(type->damageMax));
  // The inventory, the shops and every message name an item by its shown name.
  if (type->displayName == nullptr || type->displayName[0] == 0)
    FATAL_ERROR_DETAIL("Objects/SItemTypes", 314, "Item type \"%s\" in %s has an empty shown name", typeName,
                       archive.GetRecordName().c_str());
  // The class gives the type its inventory picture and its first-person animation: it comes from this
  // world's classes, read just before, or from a world opened earlier.
  if (requireEarlierRecords && FindItemClass(type->className) == nullptr)
    FATAL_ERROR_DETAIL("Objects/SItemTypes", 315,
                       "Item type \"%s\" in %s has the class \"%s\", which no world defines", typeName,
                       archive.GetRecordName().c_str(), type->className != nullptr ? type->className : "");
  // Set before the move, after which `type` is null.
  type->game = game;
  types.Add(std::move(type));
}

// Each ReadChunk call fetches the next record at the cursor for the archive to read, so the calls
// have to follow the order in the database. A record goes to keptRecords after it has been read;
// moving the pointer does not move the record itself, so pointers into it stay valid.
void SItemTypes::LoadFromWorld(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
  std::unique_ptr<PdbRecord> record = ReadChunk(database, cursor, archive);
  SerializePictures(archive, version);
  keptRecords.Add(std::move(record));

  record = ReadChunk(database, cursor, archive);
  SerializeAnimations(archive, version);
  keptRecords.Add(std::move(record));

  record = ReadChunk(database, cursor, archive);
  SerializeClasses(archive, version);
  keptRecords.Add(std::move(record));

  record = ReadChunk(database, cursor, archive);
  // Older worlds hold the types inside the chunk itself, so this one record is the last.
  if (version < kFirstOwnRecordsVersion) {
    SerializeTypes(archive, version);
    keptRecords.Add(std::move(record));
    return;
  }
  // The same tag and count that SerializeTypes writes, read here because the loop needs the number
  // of records that follow.
  archive.SerializeTag(kTypesTag);
  uint16_t count = 0;
  archive.SerializeShort(count);
  // This record held just the tag and the count, so it is freed and not kept.
  record.reset();
  for (uint16_t i = 0; i < count; ++i) {
    std::unique_ptr<PdbRecord> typeRecord = ReadChunk(database, cursor, archive);
    auto type = std::make_unique<SItemType>();
    type->Serialize(archive, version);
    AddType(std::move(type), archive);
    keptRecords.Add(std::move(typeRecord));
  }
}

// The random tables go together with the types, since their indexes would otherwise point past the
// end of the emptied array. The base class, which holds the kept records, is cleared after the
// items that were read from them.
void SItemTypes::Clear() {
  classes.DeleteNamedItems();
  types.DeleteNamedItems();
  animations.DeleteNamedItems();
  pictures.DeleteNamedItems();
  ClearRandomTables();
  STypeTable::Clear();
}

SItemAnimation* SItemTypes::FindAnimation(const char* name) const {
  SItemAnimation* animation = animations.FindItemByName(name);
  // Runs for any kind that is found, not just those loaded on first use. Without a game the
  // animation is returned as it is.
  if (animation != nullptr && game != nullptr) animation->LoadImages(*game);
  return animation;
}

// Needs the media store to be filled, and has to be called again when its table indexes change,
// since the numbers are copied into the records.
void SItemTypes::ResolveImageIndexes() {
  if (game == nullptr) return;
  const SMediaStore& store = game->mediaStore;
  for (SItemAnimation* animation : animations) animation->ResolveImageIndexes(*game);
  for (SItemPicture* picture : pictures) {
    if (picture->noImage != 0) continue;
    const SMediaObject* image = store.FindImage(picture->GetName());
    // A picture whose name the store does not know gets index 0.
    picture->imageIndex = image != nullptr ? image->tableIndex : 0;
  }
  // Comes after the pictures, because it copies the indexes just set. The path runs from the type
  // to its class by className, then to the picture named by iconName; if either is not found,
  // iconIndex keeps its value.
  for (SItemType* type : types) {
    const SItemClass* itemClass = FindItemClass(type->className);
    const SItemPicture* icon = itemClass != nullptr ? FindPicture(itemClass->iconName) : nullptr;
    if (icon != nullptr) type->iconIndex = icon->imageIndex;
  }
}

void SItemTypes::LoadResources() {
  if (game == nullptr) return;
  for (SItemPicture* picture : pictures) {
    if (picture->noImage == 0) picture->Load(*game);
  }
  for (const SItemAnimation* animation : animations) {
    // The remaining animations are loaded up front, so nothing has to be read for them when play
    // first shows them.
    if (!LoadsOnFirstUse(animation->kind)) animation->LoadImages(*game);
  }
}

const char* SItemTypes::ClassPictureName(const char* className) const {
  const SItemClass* itemClass = FindItemClass(className);
  return itemClass != nullptr ? itemClass->pictureName : nullptr;
}

// Does nothing when the class, its picture or the game is absent.
void SItemTypes::LoadClassPicture(const char* className) const {
  const char* name = ClassPictureName(className);
  SItemPicture* picture = name != nullptr ? FindPicture(name) : nullptr;
  if (picture != nullptr && game != nullptr) picture->Load(*game);
}

void SItemTypes::ClearRandomTables() {
  for (auto& row : randomByLevelAndClass) {
    // Swapping with an empty temporary gives the memory back, which clear() would not do.
    for (auto& cell : row) std::vector<uint32_t>().swap(cell);
  }
  for (auto& cell : randomByLevel) std::vector<uint32_t>().swap(cell);
}

// Runs in two passes over the types, one to count and one to fill. Both use the same `eligible`
// test, so the reserved sizes match what is added. It has to run after the current world is set,
// because that world's id decides which types are listed.
void SItemTypes::BuildRandomTables() {
  ClearRandomTables();
  if (game == nullptr) return;
  // Four characters of id and a NUL. Without a current world the first stays 0, and just the types
  // of the base world can qualify.
  char currentId[5] = {};
  if (game->currentWorld != nullptr) std::memcpy(currentId, game->currentWorld->id, 4);
  const bool baseLoaded = game->worldList.FindWorld("base") != nullptr;
  auto eligible = [&](const SItemType& type) {
    // Level 0 marks types that are never random, so row 0 of both tables stays empty.
    if (type.level == 0 || type.level >= kLevels || type.itemClass >= kClasses) return false;
    if (currentId[0] != 0 && BelongsTo(type.name.name, currentId)) return true;
    return baseLoaded && BelongsTo(type.name.name, "base");
  };
  // Counted first, so each table is allocated once.
  size_t byLevel[kLevels] = {};
  size_t byLevelAndClass[kLevels][kClasses] = {};
  for (const SItemType* type : types) {
    if (!eligible(*type)) continue;
    ++byLevel[type->level];
    // A frequency of 0 adds nothing here, yet the type was counted for its level above: it can
    // still turn up in loot drawn by level.
    byLevelAndClass[type->level][type->itemClass] += ShopWeight(type->frequency);
  }
  for (int level = 0; level < kLevels; ++level) {
    randomByLevel[level].reserve(byLevel[level]);
    for (int itemClass = 0; itemClass < kClasses; ++itemClass)
      randomByLevelAndClass[level][itemClass].reserve(byLevelAndClass[level][itemClass]);
  }
  for (int index = 0; index < types.Size(); ++index) {
    const SItemType& type = *types[index];
    if (!eligible(type)) continue;
    randomByLevel[type.level].push_back(uint32_t(index));
    // Repeating the index turns an even draw into a weighted one. Two types of one level and class
    // with frequencies 1 and 2 take 1 and 10 places, so the second comes up 10 times in 11.
    randomByLevelAndClass[type.level][type.itemClass].insert(
        randomByLevelAndClass[type.level][type.itemClass].end(), ShopWeight(type.frequency), uint32_t(index));
  }
}

const std::vector<uint32_t>& SItemTypes::RandomByLevel(int level) const {
  return level >= 0 && level < kLevels ? randomByLevel[level] : kNoTypes;
}

const std::vector<uint32_t>& SItemTypes::RandomByLevelAndClass(int level, int itemClass) const {
  if (level < 0 || level >= kLevels || itemClass < 0 || itemClass >= kClasses) return kNoTypes;
  return randomByLevelAndClass[level][itemClass];
}

// Each specification makes `count` separate attempts, each with its own roll against `chance`. A
// count of 3 with a chance of 50 therefore yields anything from no items to three.
void SItemTypes::GenerateLoot(const PointerArray<SLootSpec>& specs, SItemList& target) const {
  if (game == nullptr || game->random == nullptr) return;
  Random& random = *game->random;
  for (const SLootSpec* spec : specs) {
    if (spec->typeName != nullptr || spec->typeNumber != 0) {
      const SItemType* type = FindType(spec->typeName);
      // A specification meant for a certain type yields nothing when the type is not found; it
      // does not fall back to a random draw.
      if (type == nullptr) continue;
      for (int i = 0; i < spec->count; ++i) {
        if (random.Next(100) < spec->chance) target.AddEntry(type->CreateItem(spec->quality));
      }
      continue;
    }
    // This table lists each type once, so frequency has no influence on loot; it counts just in
    // the tables by level and class.
    const std::vector<uint32_t>& candidates = RandomByLevel(spec->level);
    for (int i = 0; i < spec->count; ++i) {
      // The roll is made before the test for candidates, so an empty level uses up as many random
      // numbers as there are attempts. The test keeps the draw below from being asked for a number
      // out of none.
      if (random.Next(100) >= spec->chance || candidates.empty()) continue;
      const int32_t pick = random.Next(int32_t(candidates.size()));
      target.AddEntry(types[int(candidates[size_t(pick)])]->CreateItem(spec->quality));
    }
  }
}
