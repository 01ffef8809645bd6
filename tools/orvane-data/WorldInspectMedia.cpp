// The inspector of the media chunk: the pictures and variants as the media store reads them, nothing
// loaded (`orvane-data media` loads them).
#include <string>

#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "Game/SMediaVariant.h"
#include "WorldInspector.h"

namespace OrvaneData {
namespace {

void InspectMedia(WorldInspection& inspection) {
  SMediaStore store;
  store.Load(inspection.database, inspection.cursor, inspection.archive, inspection.version);
  inspection.elements = uint32_t(store.imageCount - 1) + uint32_t(store.variantCount - 1);
  for (uint32_t index = 1; index < store.imageCount; ++index) {
    const SMediaObject* picture = store.images[index];
    inspection.Line("picture", picture->name,
                    picture->database != nullptr ? Field("record", picture->recordId) : std::string(" file"));
  }
  for (uint32_t index = 1; index < store.variantCount; ++index) {
    const SMediaVariant* variant = store.variants[index];
    inspection.Line("variant", variant->name,
                    Field("base", variant->baseImageName) + Field("data", variant->dataLength));
  }
}

RegisterChunkInspector media(WorldChunk::kMedia, &InspectMedia);

}  // namespace
}  // namespace OrvaneData
