// The inspector of the media chunk: the pictures and media variants as the store reads them, none of
// them loaded.
#include <cstdio>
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
  for (uint32_t i = 1; i < store.imageCount; ++i) {
    const SMediaObject& picture = *store.images[i];
    if (picture.database != nullptr) {
      inspection.Line("picture", picture.name, Field("record", picture.recordId));
      continue;
    }
    char scale[32];
    std::snprintf(scale, sizeof(scale), "%g", double(picture.scale));
    // A picture file: its scale in the first-person view.
    inspection.Line("picture", picture.name, std::string(" scale=") + scale);
  }
  for (uint32_t i = 1; i < store.variantCount; ++i) {
    const SMediaVariant& variant = *store.variants[i];
    inspection.Line("variant", variant.name,
                    Field("base", variant.baseImageName) + Field("dataLength", variant.dataLength) +
                        Field("record", variant.recordId));
  }
}

RegisterChunkInspector media(WorldChunk::kMedia, &InspectMedia);

}  // namespace
}  // namespace OrvaneData
