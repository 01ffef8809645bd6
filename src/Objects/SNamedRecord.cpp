#include "Objects/SNamedRecord.h"

#include "Daxo/Memory/FatalError.h"
#include "Game/SGame.h"
#include "Game/SMediaVariant.h"

void SNamedRecord::ReadMediaVariantNames(SArchive& archive) {
  mediaVariants.Serialize(archive);
}

namespace {

// The renderer's data slot of a variant of the store, or null.
const uint16_t** DataSlot(SMediaStore& store, const SMediaVariant* variant) {
  const uint16_t index = store.IndexOfVariant(variant);
  return index < store.variantData.size() ? &store.variantData[index] : nullptr;
}

}  // namespace

void SNamedRecord::LoadMediaVariants(SGame& game) {
  SMediaStore& store = game.mediaStore;
  for (const char* variantName : mediaVariants.strings) {
    SMediaVariant* variant = store.FindVariant(variantName);
    if (variant == nullptr || variant->record != nullptr) continue;
    variant->Load();
    if (const uint16_t** slot = DataSlot(store, variant)) *slot = variant->data;
  }
}

void SNamedRecord::UnloadMediaVariants(SGame& game) {
  SMediaStore& store = game.mediaStore;
  for (const char* variantName : mediaVariants.strings) {
    SMediaVariant* variant = store.FindVariant(variantName);
    if (variant == nullptr || variant->record == nullptr) continue;
    variant->record.reset();
    variant->data = nullptr;
    if (const uint16_t** slot = DataSlot(store, variant)) *slot = nullptr;
  }
}

void SNamedRecord::UnknownRecord(const SArchive& archive, const char* recordName) {
  FATAL_ERROR_DETAIL("Core/PointerArray", 620, "No record \"%s\" for the media variants of \"%s\"",
                     recordName ? recordName : "", archive.GetRecordName().c_str());
}
