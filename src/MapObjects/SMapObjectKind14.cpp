#include "MapObjects/SMapObjectKind14.h"

#include "Game/SExplorationHost.h"

int32_t SMapObjectKind14::Open(const SMapObject& object, int event, SDungeonMap* map, SMapEntry* entry,
                               bool& changed) {
  if (event != kEventUse) return 0;
  // Scripts watch containers, so a use counts as a change even without a pile to show.
  changed = true;
  SExplorationHost* host = object.Host();
  if (entry == nullptr || host == nullptr) return 0;
  return host->OpenContainer(map, entry);
}

int SMapObjectKind14::OnEvent(int event, SDungeonMap* map, SMapEntry* entry, SMapCell*, int, int,
                              bool& changed) {
  return Open(*this, event, map, entry, changed);
}
