#pragma once

#include "Objects/STypeTable.h"

class SSounds : public STypeTable {
 public:
  // Stops the area sound, all sounds and the music, and deletes every sound entry.
  void Clear();
  // Marks the sounds that monster appearances and map-object records name as in use, the rest not.
  void MarkUsedSounds();
};
