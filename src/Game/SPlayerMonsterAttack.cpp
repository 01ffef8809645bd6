// A monster's strike on the player: the damage roll, armour and wear, the miss, and the special
// attacks of the monster type.
#include <algorithm>
#include <cstdint>
#include <string>

#include "Core/Random.h"
#include "Game/SDungeonMap.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "Objects/SEnchantment.h"
#include "Objects/SEnchantmentList.h"
#include "Objects/SMonsterType.h"

namespace {

// Carries one monster strike through to its effects on the player. The rolled damage is weakened
// by weather for shots, passed to armour wear, and reduced by the shield. What remains is taken
// from health, and a strike with nothing left gets one more chance before it counts as a miss.
// Only a strike that does damage reaches the monster type's on-hit effects, several of which scale
// with that damage.
constexpr int kPlayerMonsterAttackSkillBlock = 1;

}  // namespace

void SPlayer::ReceiveMonsterAttack(SDungeonMap& map, SMonster& monster, int32_t direction, bool ranged) {
  if (monster.type == nullptr) return;
  SExplorationHost* exploration = game != nullptr ? game->Exploration() : nullptr;
  int64_t damage = monster.type->RollDamage(map, monster);
  if (ranged) {
    // Rain and darkness spoil a shot outdoors.
    if (exploration != nullptr && exploration->weatherShown != 0) {
      // The two parts add up to a percentage: rainStrength 100 at night gives 5 + 50 = 55, so 40
      // damage loses 22 and 18 remain.
      const int64_t weakening = exploration->rainStrength / 20 + (exploration->IsNight() ? 50 : 0);
      damage -= damage * weakening / 100;
    }
  } else if (direction == -1) {
    direction = exploration != nullptr ? exploration->RemoveActiveMonster(monster) : -1;
  } else {
    // Turns the direction to the opposite side of four: 0 becomes 2 and 3 becomes 1. Shots keep
    // theirs unchanged.
    direction = (direction + 2) % 4;
  }

  bool shieldWasHit = false;
  WearArmorOnHit(int32_t(std::clamp<int64_t>(damage, INT32_MIN, INT32_MAX)), direction, shieldWasHit);
  // Armour wear runs first because it settles shieldWasHit, which the block needs.
  damage -= TryShieldBlock(shieldWasHit);
  if (damage <= 0) {
    // A fully absorbed blow may still land: a first draw above 50 allows a second, which becomes
    // the damage unless it is 0.
    damage = RandomBelow(game, 100) > 50 ? RandomBelow(game, 5) : 0;
    if (damage == 0) {
      std::string missSound;
      if (exploration != nullptr && exploration->FindMonsterAttack(direction, missSound)) {
        if (practice[kPlayerMonsterAttackSkillBlock] < kPracticeLimit)
          ++practice[kPlayerMonsterAttackSkillBlock];
        if (!missSound.empty()) game->sounds.Play(missSound.c_str(), 10, false);
      }
      return;
    }
  }
  const int32_t d = int32_t(std::min<int64_t>(damage, INT32_MAX));
  AddHealth(-d, false);
  if (exploration != nullptr) exploration->ShowPlayerDamage(d, direction);

  for (const SEnchantment* effect : monster.type->effects.entries) {
    if (effect->mode != SEnchantment::kModeOnHit) continue;
    // Above 100, the excess is the chance: strength 130 gives 30, so a draw of 29 triggers the
    // effect and 30 does not.
    const int32_t chance = effect->strength < -100 ? effect->strength + 100 : effect->strength - 100;
    if (RandomBelow(game, 100) >= chance) continue;
    switch (effect->type) {
      case 26:
        // Keeps the amount at 1 or more: 7 damage gives 0 + 1, 25 gives 2.
        TryPoison(d / 10 + (d < 10 ? 1 : 0));
        break;
      case 27:
        TrySicken(d / 5 + (d < 5 ? 1 : 0));
        break;
      case 28:
        // As the rules have it: the extra minute only below 5.
        TryParalyze(d / 10 + (d < 5 ? 1 : 0));
        if (exploration != nullptr) exploration->UpdateHandSprites();
        break;
      case 29:
        // The monster is healed by what the drain returns, not by the amount asked for.
        monster.AddHealth(TryDrainHealth(d / 2));
        break;
      case 30:
        TryDrainMana(d / 2);
        break;
      case 32:
        TryInfect(effect->name);
        break;
      case 53:
        TryDrainExperience();
        break;
      default:
        break;
    }
  }
}

void SPlayer::TryInfect(const char* disease) {
  int32_t attributePart = 0;
  bool changed = false;
  const int32_t general = GetDiseaseResistance(attributePart, changed);
  const int32_t named = GetDiseaseResistanceFor(disease, attributePart, changed);
  // One draw must beat both resistances: with 30 and 50, a 45 does not infect but a 51 does.
  const int32_t draw = RandomBelow(game, 100);
  if (draw > general && draw > named) InfectDisease(disease);
}
