#include "Game/SMediaStore.h"

#include <algorithm>
#include <string>

#include "Core/PdbFile.h"
#include "Core/PdbRecord.h"
#include "Core/SArchive.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SExplorationHost.h"
#include "Game/SGameContext.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaVariant.h"
#include "Objects/STypeTable.h"

SMediaStore::~SMediaStore() {
  FreeEntries();
}

void SMediaStore::Init(SGame* owner) {
  game = owner;
  if (imageCapacity < kInitialImages) GrowImages(uint16_t(kInitialImages - imageCapacity));
  if (variantCapacity < kInitialVariants) GrowVariants(uint16_t(kInitialVariants - variantCapacity));
}

namespace {

// A table's capacity grown by n: past the 16-bit indexes, fatal, naming the world record when known.
uint16_t Grown(uint16_t capacity, uint32_t n, bool pictures, const char* source) {
  if (uint32_t(capacity) + n <= SMediaStore::kMaxEntries) return uint16_t(capacity + n);
  const std::string who = source != nullptr ? "\"" + std::string(source) + "\"" : "the world";
  if (pictures)
    FATAL_ERROR_DETAIL("Game/SMediaStore", 97, "Too many pictures: %s needs more than %u.", who.c_str(),
                       SMediaStore::kMaxEntries);
  FATAL_ERROR_DETAIL("Game/SMediaStore", 98, "Too many media variants: %s needs more than %u.", who.c_str(),
                     SMediaStore::kMaxEntries);
}

}  // namespace

void SMediaStore::GrowImages(uint16_t n) {
  GrowImages(n, nullptr);
}

void SMediaStore::GrowImages(uint16_t n, const char* source) {
  const uint16_t capacity = Grown(imageCapacity, n, true, source);
  images.resize(capacity, nullptr);
  rawHeaders.resize(capacity, nullptr);
  imageFlags.resize(capacity, 0);
  imageCapacity = capacity;
}

void SMediaStore::GrowVariants(uint16_t n) {
  GrowVariants(n, nullptr);
}

void SMediaStore::GrowVariants(uint16_t n, const char* source) {
  const uint16_t capacity = Grown(variantCapacity, n, false, source);
  variants.resize(capacity, nullptr);
  variantData.resize(capacity, nullptr);
  variantCapacity = capacity;
}

void SMediaStore::MakeRoomForImage(const char* source) {
  // One slot stays spare at the end, as the tables have always kept it.
  if (int32_t(imageCount) >= int32_t(imageCapacity) - 1) GrowImages(kGrowth, source);
}

uint16_t SMediaStore::AddImage(std::unique_ptr<SMediaObject> picture, const char* source) {
  MakeRoomForImage(source);
  const uint16_t index = imageCount++;
  images[index] = picture.release();
  return index;
}

uint16_t SMediaStore::AddVariant(std::unique_ptr<SMediaVariant> variant, const char* source) {
  if (int32_t(variantCount) >= int32_t(variantCapacity) - 1) GrowVariants(kGrowth, source);
  const uint16_t index = variantCount++;
  variants[index] = variant.release();
  return index;
}

void SMediaStore::Load(PdbFile& database, uint32_t& cursor, SArchive& archive, int /*version*/) {
  const uint32_t start = cursor;

  // Kept before anything points into it, so that the names stay valid whatever happens next.
  keptRecords.push_back(STypeTable::ReadChunk(database, cursor, archive));
  // A table that overflows names the chunk record that asked for the room.
  std::string source = archive.GetRecordName();
  archive.SerializeTag(kPicturesTag);
  // An entry takes its name's NUL, a marker and a record id at the least.
  const uint16_t pictureTotal = STypeTable::SerializeCount(archive, 0, 7);
  const uint32_t firstPicture = imageCount;
  const std::string picturesRecord = source;
  uint32_t withRecord = 0;
  for (uint32_t i = 0; i < pictureTotal; ++i) {
    auto picture = std::make_unique<SMediaObject>();
    bool hasRecord = false;
    picture->SerializeEntry(archive, hasRecord);
    if (hasRecord) {
      picture->database = &database;
      ++withRecord;
    }
    AddImage(std::move(picture), source.c_str());
  }
  if (pictureTotal == 0) keptRecords.pop_back();

  // The pictures' own records lie between the two chunk records.
  cursor = start + 1 + withRecord;
  keptRecords.push_back(STypeTable::ReadChunk(database, cursor, archive));
  source = archive.GetRecordName();
  archive.SerializeTag(kVariantsTag);
  // Two names' NULs, dataLength and a record id at the least.
  const uint16_t variantTotal = STypeTable::SerializeCount(archive, 0, 6);
  const uint32_t firstVariant = variantCount;
  for (uint32_t i = 0; i < variantTotal; ++i) {
    auto variant = std::make_unique<SMediaVariant>();
    variant->SerializeEntry(archive);
    variant->database = &database;
    AddVariant(std::move(variant), source.c_str());
  }
  if (variantTotal == 0) keptRecords.pop_back();
  // Past the variants' own records; the next chunk's read checks that it is still a record id.
  cursor = start + withRecord + variantTotal + 2;
  CheckPictures(firstPicture, firstVariant, picturesRecord);
}

void SMediaStore::CheckPictures(uint32_t first, uint32_t firstVariant, const std::string& source) const {
  // A tool that reads a world without the resources has no picture files to look at.
  Daxo::ResourceSystem* resources =
      Daxo::ResourceSystem::IsInitialized() ? &Daxo::ResourceSystem::Instance() : nullptr;
  for (uint32_t i = first; i < imageCount && i < images.size(); ++i) {
    const SMediaObject& picture = *images[i];
    const char* name = picture.name != nullptr ? picture.name : "";
    // A picture with a record draws it when no file replaces it; one without draws its file or nothing.
    const std::string id = picture.FileId();
    const bool checked = resources != nullptr && !id.empty() &&
                         (picture.database == nullptr || resources->FindEntry(id) != nullptr);
    std::string file;
    const std::string fault = checked ? Daxo::Image::CheckResource(*resources, id, file) : std::string();
    if (!fault.empty())
      FATAL_ERROR_DETAIL("Game/SMediaStore", 106,
                         "Picture \"%s\" of the world is the file \"%s\", which does not load: %s, in \"%s\"",
                         name, file.c_str(), fault.c_str(), source.c_str());
    if (picture.database == nullptr) continue;
    const std::unique_ptr<PdbRecord> record = picture.database->ReadRecord(picture.recordId);
    if (const char* recordFault = SMediaObject::WorldRecordFault(record.get()))
      FATAL_ERROR_DETAIL("Game/SMediaStore", 107,
                         "Picture \"%s\" of the world is record %u, which does not load: %s, in \"%s\"", name,
                         unsigned(picture.recordId), recordFault, source.c_str());
  }
  // A variant's record is read as its first use reads it, by a copy: the variant itself keeps its
  // first ranges until it is used.
  for (uint32_t i = firstVariant; i < variantCount && i < variants.size(); ++i) {
    const SMediaVariant& variant = *variants[i];
    SMediaVariant copy;
    copy.database = variant.database;
    copy.recordId = variant.recordId;
    copy.dataLength = variant.dataLength;
    copy.Load();
  }
}

void SMediaStore::FreeEntries() {
  for (SMediaObject*& image : images) {
    if (image == nullptr) continue;
    delete image->record;
    delete image;
    image = nullptr;
  }
  for (SMediaVariant*& variant : variants) {
    delete variant;
    variant = nullptr;
  }
}

void SMediaStore::Release() {
  if (game != nullptr) SGameContext(game).ReleasePictureTextures();
  FreeEntries();
  keptRecords.clear();
  images = {};
  rawHeaders = {};
  imageFlags = {};
  variants = {};
  variantData = {};
  imageCount = 1;
  imageCapacity = 0;
  variantCount = 1;
  variantCapacity = 0;
  // The view must not keep the freed tables.
  if (SExplorationHost* exploration = game != nullptr ? SGameContext(game).Exploration() : nullptr)
    exploration->ReceiveMediaTables(SMediaTables{});
}

void SMediaStore::PublishTables() {
  for (uint32_t i = 0; i < images.size(); ++i) {
    SMediaObject* picture = images[i];
    if (picture != nullptr) picture->tableIndex = uint16_t(i);
    rawHeaders[i] = picture != nullptr ? picture->rawBitmap : nullptr;
  }
  std::fill(imageFlags.begin(), imageFlags.end(), uint16_t{0});
  for (uint32_t i = 0; i < variants.size(); ++i) {
    SMediaVariant* variant = variants[i];
    if (variant != nullptr) variant->tableIndex = uint16_t(i);
    variantData[i] = variant != nullptr ? variant->data : nullptr;
  }
  SExplorationHost* exploration = game != nullptr ? SGameContext(game).Exploration() : nullptr;
  if (exploration == nullptr) return;
  SMediaTables tables;
  tables.pictures = images.data();
  tables.rawPictures = rawHeaders.data();
  tables.pictureFlags = imageFlags.data();
  tables.pictureCount = imageCount;
  tables.variants = variants.data();
  tables.variantData = variantData.data();
  tables.variantCount = variantCount;
  exploration->ReceiveMediaTables(tables);
}

void SMediaStore::ShowVariantData(const SMediaVariant& variant) {
  const uint16_t slot = variant.tableIndex;
  if (slot != 0 && slot < variantData.size() && variants[slot] == &variant) variantData[slot] = variant.data;
}

SMediaObject* SMediaStore::FindImage(const char* name) const {
  for (uint32_t i = 1; i < imageCount && i < images.size(); ++i) {
    if (images[i] != nullptr && images[i]->Equals(name)) return images[i];
  }
  return nullptr;
}

SMediaVariant* SMediaStore::FindVariant(const char* name) const {
  for (uint32_t i = 0; i < variantCount && i < variants.size(); ++i) {
    if (variants[i] != nullptr && variants[i]->Equals(name)) return variants[i];
  }
  return nullptr;
}

uint16_t SMediaStore::GetVariantIndex(const char* name) const {
  const SMediaVariant* variant = FindVariant(name);
  return variant != nullptr ? variant->tableIndex : 0;
}

uint16_t SMediaStore::IndexOfVariant(const SMediaVariant* variant) const {
  if (variant == nullptr) return kNoIndex;
  for (uint32_t i = 0; i < variantCount && i < variants.size(); ++i) {
    if (variants[i] == variant) return uint16_t(i);
  }
  return kNoIndex;
}

SMediaObject* SMediaStore::GetImage(uint32_t index) const {
  if (index >= images.size()) FATAL_ERROR("Game/SMediaStore", 595);
  return images[index];
}

SMediaVariant* SMediaStore::GetVariant(uint32_t index) const {
  // Slots past the count are capacity only: no variant was ever stored there.
  if (index >= variantCount || index >= variants.size()) FATAL_ERROR("Game/SMediaStore", 681);
  return variants[index];
}

const SMediaObject* SMediaStore::ImageAt(uint32_t index) const {
  return index < images.size() ? images[index] : nullptr;
}

uint16_t SMediaStore::GetImageWidth(uint32_t index) const {
  const SMediaObject* picture = ImageAt(index);
  return picture != nullptr ? uint16_t(picture->GetRawWidth()) : 0;
}

int32_t SMediaStore::GetSpriteWidth(uint32_t index, bool fullSize) const {
  const SMediaObject* picture = ImageAt(index);
  if (picture == nullptr) return 0;
  // Full size of a picture without a file is its raw size, as the view draws raw-only pictures.
  if (fullSize && picture->image != nullptr) return picture->image->width;
  if (picture->rawBitmap != nullptr || picture->image == nullptr) return picture->GetRawWidth();
  return SMediaObject::SpriteExtent(picture->image->width, picture->scale);
}

int32_t SMediaStore::GetSpriteHeight(uint32_t index, bool fullSize) const {
  const SMediaObject* picture = ImageAt(index);
  if (picture == nullptr) return 0;
  if (fullSize && picture->image != nullptr) return picture->image->height;
  if (picture->rawBitmap != nullptr || picture->image == nullptr) return picture->GetRawHeight();
  return SMediaObject::SpriteExtent(picture->image->height, picture->scale);
}

void SMediaStore::GetSpriteSize(uint32_t index, int32_t& width, int32_t& height) const {
  width = GetSpriteWidth(index, false);
  height = GetSpriteHeight(index, false);
}
