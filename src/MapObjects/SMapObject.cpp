#include "MapObjects/SMapObject.h"

#include "Game/SGame.h"
#include "Objects/SSounds.h"

void SMapObject::MarkSounds() {
  soundsMarked = 1;
  if (game == nullptr) return;
  for (const char* name : {sound1, sound2, sound3}) {
    if (name == nullptr) continue;
    if (SSound* sound = game->sounds.Find(name)) sound->needed = 1;
  }
}
