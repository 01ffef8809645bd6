// The base's answers to what the player's rules ask of the exploration state, for a game without one;
// the state overrides them.
#include <algorithm>
#include <cstdint>
#include <string>

#include "Game/SExplorationHost.h"

// ---- The player's requests without a state.
void SExplorationHost::PassTime(int32_t days, int32_t hours, int32_t minutes) {
  const int64_t total = int64_t(days) * 1440 + int64_t(hours) * 60 + minutes;
  if (total > 0) gameMinutes += uint32_t(std::min<int64_t>(total, UINT32_MAX));
}
void SExplorationHost::ShowEffectDamage(int32_t) {}
void SExplorationHost::QueueSpellEvent(int32_t, int32_t) {}
int32_t SExplorationHost::SetMonstersAggressive(int32_t, bool) {
  return 0;
}
void SExplorationHost::ShowSpellEffect(const SSpell&, int32_t) {}
int32_t SExplorationHost::RemoveActiveMonster(const SMonster&) {
  return -1;
}
bool SExplorationHost::FindMonsterAttack(int32_t, std::string& missSound) {
  missSound.clear();
  return false;
}
