#include "Objects/SScenes.h"

#include "Objects/SScenePictures.h"

size_t SScenes::AnimatedPages(const char* sceneName) {
  const auto* lists = SScenePictures::Find(sceneName);
  return lists != nullptr ? lists->size() : 0;
}

void SScenes::LoadFromWorld(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
  LoadChunk(*this, database, cursor, archive, version);
}

void SScenes::SerializeChunk(SArchive& archive, int version) {
  archive.SerializeTag(kChunkTag);
  if (version >= kFirstNamesVersion) SerializeList(archive, version, names, 1);
  // A scene takes its tag, two NULs and its page count at the least.
  SerializeList(archive, version, scenes, 5);
}

void SScenes::Clear() {
  names.DeleteNamedItems();
  scenes.DeleteNamedItems();
  STypeTable::Clear();
}
