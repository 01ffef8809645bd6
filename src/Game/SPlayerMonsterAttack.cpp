// The least form of a monster's strike: the monster's damage roll comes off the player's health.
// Dodging, armour and wear belong to the combat rules.
#include "Game/SDungeonMap.h"
#include "Game/SExplorationHost.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "Objects/SMonsterType.h"

void SPlayer::ReceiveMonsterAttack(SDungeonMap& map, SMonster& monster, int32_t direction, bool) {
  if (monster.type == nullptr) return;
  const int32_t damage = monster.type->RollDamage(map, monster);
  if (damage <= 0) return;
  AddHealth(-damage, false);
  if (SExplorationHost* host = map.Exploration()) host->ShowPlayerDamage(damage, direction);
}
