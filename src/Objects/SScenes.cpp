#include "Objects/SScenes.h"

#include <cstring>

namespace {

// The cut-scene screen's own table of animations, one per page, names these scenes.
struct AnimatedScene {
  const char* name;
  size_t pages;
};
constexpr AnimatedScene kAnimatedScenes[] = {
    {"bres_intro", 6},
    {"bres_goodending", 4},
    {"bres_badending", 5},
    {"isle_misspack-bad-end", 2},
    {"isle_misspack-good-end", 2},
    {"isle_misspack-intro", 4},
};

}  // namespace

size_t SScenes::AnimatedPages(const char* sceneName) {
  for (const AnimatedScene& scene : kAnimatedScenes)
    if (sceneName != nullptr && std::strcmp(scene.name, sceneName) == 0) return scene.pages;
  return 0;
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
