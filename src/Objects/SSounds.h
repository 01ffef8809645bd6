#pragma once

#include "Objects/STypeTable.h"

class SSounds : public STypeTable {
 public:
  // Stops the area sound, all sounds and the music, and deletes every sound entry.
  void Clear();
  // Marks the sounds that monster appearances and map-object records name as in use, the rest not.
  void MarkUsedSounds();
  // Plays the named sound at a level 0..10; -1 when the bank has no sound of that name.
  int Play(const char* name, int level, bool loop);
};
