// World databases from outside: the media chunk read as a world's first chunk, then every picture
// and every media variant loaded as the game loads them on first use.
#include <vector>

#include "Core/PdbFile.h"
#include "Core/SArchive.h"
#include "Core/SFileStore.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "Game/SMediaVariant.h"
#include "Game/WorldChunkOrder.h"
#include "support/Fuzz.h"

ORVANE_FUZZ_TARGET(data, size) {
  // Pictures named by the input are looked up among the resources; there are none, and every miss
  // is forgotten again so the cache does not grow over the run.
  static const bool initialised = (Daxo::ResourceSystem::Initialize(), true);
  (void)initialised;
  struct ForgetMisses {
    ~ForgetMisses() { Daxo::ResourceSystem::Instance().ClearCache(); }
  } forget;

  SFileStore store(nullptr, "/nonexistent");
  PdbFile file(nullptr, &store);
  if (!file.OpenBytes("fuzz", std::vector<uint8_t>(data, data + size), nullptr)) return;
  SMediaStore media;
  uint32_t cursor = WorldChunkOrder::kFirstChunkRecord;
  SArchive archive(nullptr);
  try {
    media.Load(file, cursor, archive, 133);
  } catch (const OrvaneTest::FatalErrorException&) {
  }
  // Whatever the chunk read before it failed is loaded too.
  for (uint32_t i = 1; i < media.imageCount; ++i) {
    try {
      media.images[i]->Load();
    } catch (const OrvaneTest::FatalErrorException&) {
    }
  }
  for (uint32_t i = 1; i < media.variantCount; ++i) {
    try {
      media.variants[i]->Load();
    } catch (const OrvaneTest::FatalErrorException&) {
    }
    volatile uint32_t sum = 0;
    const SMediaVariant& variant = *media.variants[i];
    if (variant.data != nullptr)
      for (uint32_t k = 0; k < variant.dataLength; ++k) sum = sum + variant.data[k];
  }
  media.PublishTables();
  for (uint32_t i = 0; i < media.imageCount; ++i) {
    int32_t width = 0, height = 0;
    media.GetSpriteSize(i, width, height);
    (void)media.GetSpriteWidth(i, true);
  }
}
