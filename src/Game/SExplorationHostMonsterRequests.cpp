// The base's answers to the monster rules' requests, for a game without an exploration state: no
// active monsters, nothing recorded.
#include "Game/SExplorationHost.h"

bool SExplorationHost::FindActiveMonster(const SMonster&, bool& ranged) {
  ranged = false;
  return false;
}
bool SExplorationHost::TakeActiveMonster(const SMonster&, ActivePlace&) {
  return false;
}
void SExplorationHost::LaunchMonsterMissile(int32_t, int32_t, int32_t, SDungeonMap&, SMonster&,
                                            SItemAnimation*, SMediaVariant*) {}
void SExplorationHost::LaunchMissile(int32_t, int32_t, int32_t, SMonster&, const SSpell&, int32_t) {}
void SExplorationHost::QueueMonsterInfo(int32_t, SDungeonMap&, SMonster&, int32_t) {}
void SExplorationHost::QueuePickpocketQuestion(SDungeonMap&, SMonster&, SMapEntry*) {}
void SExplorationHost::StopTownsperson(SMonster&) {}
int32_t SExplorationHost::TalkToMonster(SDungeonMap&, SMapEntry*, SMonster&) {
  return 0;
}
void SExplorationHost::RemoveMonster(SDungeonMap&, SMonster&) {}
bool SExplorationHost::FindWindowMap(const SDungeonMap*) const {
  return false;
}
