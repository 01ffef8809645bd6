/*
 * Carries a record's variant names through the archive and loads or unloads the variants they name
 * in the media store. The loaded state belongs to the store's variant and not to the record, so
 * records that list the same variant share it.
 */
#include "Objects/SNamedRecord.h"

#include "Daxo/Memory/FatalError.h"
#include "Game/SGame.h"
#include "Game/SMediaStore.h"
#include "Game/SMediaVariant.h"

void SNamedRecord::ReadMediaVariantNames(SArchive& archive) {
  mediaVariants.Serialize(archive);
}

void SNamedRecord::UnknownRecord(const SArchive& archive, const char* recordName) {
  FATAL_ERROR_DETAIL("Core/PointerArray", 620, "No record \"%s\" for the media variants of \"%s\"",
                     recordName ? recordName : "", archive.GetRecordName().c_str());
}

void SNamedRecord::LoadMediaVariants(SGame* game) {
  SMediaStore& store = game->mediaStore;
  for (const char* variantName : mediaVariants.strings) {
    SMediaVariant* variant = store.FindVariant(variantName);
    // Skipping loaded variants lets this be called again without loading one twice.
    if (variant == nullptr || variant->IsLoaded()) continue;
    variant->Load();
    store.ShowVariantData(*variant);
  }
}

void SNamedRecord::UnloadMediaVariants(SGame* game) {
  SMediaStore& store = game->mediaStore;
  for (const char* variantName : mediaVariants.strings) {
    SMediaVariant* variant = store.FindVariant(variantName);
    // One unload serves every record that lists the variant; later calls skip it.
    if (variant == nullptr || !variant->IsLoaded()) continue;
    variant->Unload();
    store.ShowVariantData(*variant);
  }
}
