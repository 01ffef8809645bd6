#include "MapObjects/SMapObjectKind7.h"

#include <string>

#include "Game/SExplorationHost.h"
#include "Game/SMapEntry.h"

int SMapObjectKind7::OnEvent(int event, SDungeonMap*, SMapEntry* entry, SMapCell*, int, int, bool&) {
  if (event == kEventUse && (flags & kFlagPassage) != 0) UsePassage(entry);
  return 0;
}

void SMapObjectKind7::UsePassage(const SMapEntry* entry) const {
  std::string target, question;
  SExplorationHost* host = Host();
  if (host == nullptr || !EntryTarget(entry, target, question)) return;
  const int mode = entry->state & 7;
  if (!question.empty())
    host->QueueMoveQuestion(target.c_str(), question.c_str(), mode, 0);
  else
    host->MoveToMapObject(target.c_str(), mode);
}

bool SMapObjectKind7::BlocksWhenFlagged(const SMapObject& object, const SMapEntry* entry) {
  return (object.flags & kFlagBlocks) != 0 && (entry == nullptr || (entry->flags & kEntryVisible) != 0);
}
