#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PdbFile;
class SArchive;
class SGame;
class SMediaObject;
class SMediaVariant;
struct PdbRecord;
struct SRawBitmap;

// All pictures and media variants of the loaded worlds, addressed by 16-bit indexes (0 none, 0xffff
// none in world records). Slot 0 of both tables always stays empty.
class SMediaStore {
 public:
  static constexpr uint16_t kInitialImages = 15000;
  static constexpr uint16_t kInitialVariants = 10000;
  // Indexes are 16-bit with 0xffff meaning none: a table never grows past this.
  static constexpr uint32_t kMaxEntries = 0xfffe;
  static constexpr uint16_t kGrowth = 100;
  static constexpr uint8_t kPicturesTag = '<';
  static constexpr uint8_t kVariantsTag = '=';
  static constexpr uint16_t kNoIndex = 0xffff;

  SMediaStore() = default;
  ~SMediaStore();
  SMediaStore(const SMediaStore&) = delete;
  SMediaStore& operator=(const SMediaStore&) = delete;

  // Keeps the game object and sizes the tables.
  void Init(SGame* owner);
  // Reads a world's media chunk at the cursor: the '<' record with the pictures, the '=' record after
  // the pictures' own records, and leaves the cursor past the variants' records. Nothing is loaded
  // yet; the pictures and variants are appended after those of the worlds read before.
  void Load(PdbFile& database, uint32_t& cursor, SArchive& archive, int version);
  // The pictures from index `first` on and the variants from `firstVariant` on, which a world's media
  // chunk added, checked as they will load: the file each picture's name makes among the resources, by
  // the readers' header rule (a picture without a record must have one), each raw picture record, and
  // each variant's record. The first that would not load is fatal: a picture's report names it, why,
  // and the chunk record `source` (its world's file and record); a variant's names its record. Load
  // ends with it.
  void CheckPictures(uint32_t first, uint32_t firstVariant, const std::string& source) const;
  // Grow a table and its parallel arrays by n entries; existing entries stay. Fatal past 0xfffe.
  void GrowImages(uint16_t n);
  void GrowVariants(uint16_t n);
  // Store at the next index, growing the table first when that index would not fit; `source` names
  // the world record in the report when the table would pass its limit.
  uint16_t AddImage(std::unique_ptr<SMediaObject> picture, const char* source = nullptr);
  uint16_t AddVariant(std::unique_ptr<SMediaVariant> variant, const char* source = nullptr);
  // Grows the picture table when one more picture would not fit; AddImage cannot fail after it.
  void MakeRoomForImage(const char* source = nullptr);

  // The first picture from index 1 with that name, or null.
  SMediaObject* FindImage(const char* name) const;
  // The first variant from index 0 with that name, or null.
  SMediaVariant* FindVariant(const char* name) const;
  // The published index of the first variant with that name; 0 when none has it.
  uint16_t GetVariantIndex(const char* name) const;
  // Where the variant sits in the table; kNoIndex for null or a variant the table lacks.
  uint16_t IndexOfVariant(const SMediaVariant* variant) const;
  // The picture or variant in a slot (null when empty); an index outside the table is fatal.
  SMediaObject* GetImage(uint32_t index) const;
  SMediaVariant* GetVariant(uint32_t index) const;

  // The raw picture's width; 0 when the index has none.
  uint16_t GetImageWidth(uint32_t index) const;
  // A picture's size as the first-person view draws it: with `fullSize` the picture's own size;
  // otherwise the raw picture's, or for a picture file its scaled view size.
  int32_t GetSpriteWidth(uint32_t index, bool fullSize) const;
  int32_t GetSpriteHeight(uint32_t index, bool fullSize) const;
  void GetSpriteSize(uint32_t index, int32_t& width, int32_t& height) const;

  // The resource id of a picture file that replaces the game database's record, or null.
  static const char* FindControlImageOverride(uint16_t recordId);
  // Lets the driver drop its textures (keyed by our pixel buffers) first, then frees every picture,
  // variant and kept record and takes the tables from the exploration state; the tables start again
  // empty at capacity 0.
  void Release();
  // Numbers every picture and variant by its slot and hands the per-index tables to the exploration
  // state (when the game has one); the picture flags start cleared.
  void PublishTables();
  // Points a published variant's slot at its current data (null draws the base picture's own
  // palette); a variant not published yet has no slot.
  void ShowVariantData(const SMediaVariant& variant);

  SGame* game = nullptr;
  std::vector<SMediaObject*> images;  // owned
  std::vector<const SRawBitmap*> rawHeaders;
  std::vector<uint16_t> imageFlags;
  uint16_t imageCount = 1;
  uint16_t imageCapacity = 0;
  std::vector<SMediaVariant*> variants;  // owned
  std::vector<const uint16_t*> variantData;
  uint16_t variantCount = 1;
  uint16_t variantCapacity = 0;
  // The '<' and '=' records of every world read: the names point into them.
  std::vector<std::unique_ptr<PdbRecord>> keptRecords;

 private:
  void GrowImages(uint16_t n, const char* source);
  void GrowVariants(uint16_t n, const char* source);
  void FreeEntries();
  // The picture in a slot, null for an empty slot or an index past the table.
  const SMediaObject* ImageAt(uint32_t index) const;
};
