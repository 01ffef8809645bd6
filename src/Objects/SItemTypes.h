#pragma once

#include <cstdint>
#include <vector>

#include "Core/PointerArray.h"
#include "Objects/SItemAnimation.h"
#include "Objects/SItemClass.h"
#include "Objects/SItemPicture.h"
#include "Objects/SItemType.h"
#include "Objects/SLootSpec.h"
#include "Objects/STypeTable.h"

class PdbFile;
class SArchive;
class SItemList;

// Everything the loaded worlds define about items: classes, inventory pictures, first-person
// animations and item types, with the random-item tables drawn from for loot and shop stock.
class SItemTypes : public STypeTable {
 public:
  static constexpr uint8_t kPicturesTag = 22;
  static constexpr uint8_t kAnimationsTag = 56;
  static constexpr uint8_t kClassesTag = 18;
  static constexpr uint8_t kTypesTag = 20;
  // From this version each item type lies in a database record of its own after the chunk record.
  static constexpr int kFirstOwnRecordsVersion = 48;
  // The random tables have rows for these levels and classes only.
  static constexpr int kLevels = 7;
  static constexpr int kClasses = SItemType::kClassCount;
  // Alignments: 0 any, 1 good, 2 evil.
  static constexpr int kLastAlignment = 2;
  // The first and last subclass of a class (0..15): the kind within it, where it is worn, how it is
  // used. The game's open and the world tool both ask it.
  struct SubclassRange {
    uint8_t first, last;
  };
  static SubclassRange SubclassesOf(uint8_t itemClass);

  SItemTypes() = default;
  ~SItemTypes();
  SItemTypes(const SItemTypes&) = delete;
  SItemTypes& operator=(const SItemTypes&) = delete;

  // Keeps the game object and fills the class bits and weights of the shop tables.
  void Init(SGame* owner);
  // Reads the four chunks at the cursor: pictures, animations, classes, item types.
  void LoadFromWorld(PdbFile& database, uint32_t& cursor, SArchive& archive, int version);
  // The chunk records in both directions (reading appends). The item-type chunk holds the types
  // only before version 48; from then on it holds their count.
  void SerializePictures(SArchive& archive, int version);
  void SerializeAnimations(SArchive& archive, int version);
  void SerializeClasses(SArchive& archive, int version);
  void SerializeTypes(SArchive& archive, int version);
  // Deletes every class, type, animation and picture and the random tables; frees the kept records.
  void Clear();

  SItemClass* FindItemClass(const char* name) const { return classes.FindItemByName(name); }
  SItemType* FindType(const char* name) const { return types.FindItemByName(name); }
  SItemPicture* FindPicture(const char* name) const { return pictures.FindItemByName(name); }
  // The inventory picture's name of the named class (its first picture name); null without the class.
  const char* ClassPictureName(const char* className) const;
  // The animation of that name with its frames loaded, or null.
  SItemAnimation* FindAnimation(const char* name) const;

  // Turns the records' picture names into media-store indexes.
  void ResolveImageIndexes();
  // Loads the inventory pictures and the animations that are not loaded on first use.
  void LoadResources();
  // Loads the picture of the named class.
  void LoadClassPicture(const char* className) const;
  // Lists the types of the current world (and of the base world when it is loaded) by level and,
  // weighted by frequency, by level and class.
  void BuildRandomTables();
  // Appends to the list the items the specifications yield.
  void GenerateLoot(const PointerArray<SLootSpec>& specs, SItemList& target) const;

  // Indexes into `types`.
  const std::vector<uint32_t>& RandomByLevel(int level) const;
  const std::vector<uint32_t>& RandomByLevelAndClass(int level, int itemClass) const;

  // Whether a class's picture and a type's class must be records of this world or of one opened
  // earlier; off only for listing one world alone, whose records may name another's.
  bool requireEarlierRecords = true;
  uint16_t classShopBits[kClasses] = {};
  uint8_t classShopWeights[kClasses] = {};
  PointerArray<SItemClass> classes;
  PointerArray<SItemType> types;
  PointerArray<SItemAnimation> animations;
  PointerArray<SItemPicture> pictures;
  std::vector<uint32_t> randomByLevelAndClass[kLevels][kClasses];
  std::vector<uint32_t> randomByLevel[kLevels];

 private:
  // Appends a type read from the archive's record; a level or class outside the tables, an empty name or
  // shown name, and a class no world read so far defines are fatal.
  void AddType(std::unique_ptr<SItemType> type, const SArchive& archive);
  void ClearRandomTables();
};
