#include "Game/SSaveManager.h"

#include <cstdio>

#include "Core/CallTrace.h"

bool SSaveManager::SaveToSlot(uint32_t slot) {
  char note[48];
  std::snprintf(note, sizeof(note), "SSaveManager::SaveToSlot %u", slot);
  CallTrace::Note(note);
  return true;
}
