#pragma once

#include <cstdint>

class SDungeonMap;

// Small reads of a monster's timed effects that the monster rules share.
namespace MonsterRules {

// The monster carries a plain timed effect of the kind.
bool Carries(const SDungeonMap& map, uint8_t id, uint8_t kind);
// The plain sum of the strengths of its timed effects of the kind, not decoded; 0 without a map.
int32_t TimedSum(const SDungeonMap* map, uint8_t id, uint8_t kind);
int32_t Bonus(const SDungeonMap* map, uint8_t id, uint8_t kind, uint8_t key);
// x less percent per cent of it.
int32_t Reduce(int32_t x, int32_t percent);
// Same column and one row apart, or same row and one column apart.
bool Adjacent(int32_t x, int32_t y, int32_t px, int32_t py);

}  // namespace MonsterRules
