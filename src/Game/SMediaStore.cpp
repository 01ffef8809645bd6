#include "Game/SMediaStore.h"

#include <algorithm>

#include "Core/CallTrace.h"
#include "Core/PdbRecord.h"

#include "Daxo/Memory/FatalError.h"
#include "Game/SGame.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaVariant.h"

void SMediaStore::Init(SGame* owner) {
  game = owner;
  images.assign(kInitialImages, nullptr);
  rawHeaders.assign(kInitialImages, nullptr);
  imageFlags.assign(kInitialImages, 0);
  imageCapacity = kInitialImages;
  variants.assign(kInitialVariants, nullptr);
  variantCapacity = kInitialVariants;
}

void SMediaStore::GrowImages(uint16_t n) {
  uint32_t capacity = uint32_t(imageCapacity) + n;
  if (capacity > kMaxEntries) {
    FATAL_ERROR_DETAIL("Game/SMediaStore", 97, "Too many pictures: the world needs more than %u.",
                       kMaxEntries);
  }
  images.resize(capacity, nullptr);
  rawHeaders.resize(capacity, nullptr);
  imageFlags.resize(capacity, 0);
  imageCapacity = uint16_t(capacity);
}

void SMediaStore::Release() {
  if (game != nullptr) game->ReleasePictureTextures();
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
  std::fill(rawHeaders.begin(), rawHeaders.end(), nullptr);
  std::fill(imageFlags.begin(), imageFlags.end(), uint8_t{0});
  imageCount = 0;
  variantCount = 0;
}

void SMediaStore::PublishTables() {
  CallTrace::Note("SMediaStore::PublishTables");
}

SMediaObject* SMediaStore::FindImage(const char* name) const {
  for (uint32_t i = 1; i < imageCount && i < images.size(); ++i) {
    if (images[i] != nullptr && images[i]->Equals(name)) return images[i];
  }
  return nullptr;
}

SMediaObject* SMediaStore::GetImage(uint32_t index) const {
  if (index >= images.size()) FATAL_ERROR("Game/SMediaStore", 595);
  return images[index];
}

SMediaVariant* SMediaStore::GetVariant(uint32_t index) const {
  if (index >= variants.size()) FATAL_ERROR("Game/SMediaStore", 681);
  return variants[index];
}
