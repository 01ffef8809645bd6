#pragma once

#include <cstdint>

#include "Core/PointerArray.h"
#include "Objects/SFace.h"
#include "Objects/STypeTable.h"

class PdbFile;
class SArchive;

// The face table of the loaded worlds, chunk '%'.
class SFaces : public STypeTable {
 public:
  static constexpr uint8_t kChunkTag = '%';

  // The first face of that name, or null.
  const SFace* Find(const char* name) const { return faces.FindItemByName(name); }
  // Appends the faces of the chunk at the cursor and keeps its record.
  void LoadFromWorld(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
    LoadChunk(*this, database, cursor, archive, version);
  }
  // The chunk in both directions: tag, count and faces.
  void SerializeChunk(SArchive& archive, int version) {
    archive.SerializeTag(kChunkTag);
    // A tag and a NUL at the least.
    SerializeList(archive, version, faces, 2);
  }
  // The faces go on a game reset.
  void Clear() {
    faces.DeleteNamedItems();
    STypeTable::Clear();
  }

  PointerArray<SFace> faces;
};
