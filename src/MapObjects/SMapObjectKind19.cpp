#include "MapObjects/SMapObjectKind19.h"

#include "Game/SExplorationHost.h"
#include "Game/SMapEntry.h"

int SMapObjectKind19::OnEvent(int event, SDungeonMap*, SMapEntry* entry, SMapCell*, int, int, bool&) {
  if (event != kEventUse || entry == nullptr || entry->names == nullptr || entry->names->npcKey == nullptr)
    return 0;
  // World text: handed over as the message itself, never as a format. Its text variables are
  // expanded by the script engine's message path.
  if (SExplorationHost* host = Host()) host->QueueMessage(entry->names->npcKey, 1, nullptr);
  return 0;
}
