/*
 * Gives the world writer a function that adds the item tables' records in a fixed order, followed
 * by one per item type from kFirstOwnRecordsVersion on. It holds `table` by reference, so the
 * table must outlive the writer's use of it.
 */
#include "common/ItemTypeChunks.h"

#include "Core/SArchive.h"
#include "Objects/SItemTypes.h"

namespace OrvaneTools {

WorldRecordWriter::ChunkWriter ItemTypeChunks(SItemTypes& table) {
  return [&table](ChunkRecords& out) {
    out.Add([&](SArchive& archive) { table.SerializePictures(archive, out.version); });
    out.Add([&](SArchive& archive) { table.SerializeAnimations(archive, out.version); });
    out.Add([&](SArchive& archive) { table.SerializeClasses(archive, out.version); });
    out.Add([&](SArchive& archive) { table.SerializeTypes(archive, out.version); });
    if (out.version < SItemTypes::kFirstOwnRecordsVersion) return;
    for (SItemType* type : table.types)
      out.Add([&](SArchive& archive) { type->Serialize(archive, out.version); });
  };
}

}  // namespace OrvaneTools
