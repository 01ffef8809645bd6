// The values of a monster of a type and its attack cycle: attributes, resistances, damage, the choice
// between melee, missile and spell.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Core/Random.h"
#include "Core/View/ViewMonster.h"
#include "Game/SDungeonMap.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SMonster.h"
#include "Game/SMonsterEffect.h"
#include "Game/SMonsterEffectList.h"
#include "Game/SPlayer.h"
#include "Objects/SMonsterAppearance.h"
#include "Objects/SMonsterType.h"
#include "Objects/SMonsterTypeRules.h"
#include "Objects/SSpell.h"
#include "Objects/SSpells.h"

namespace MonsterRules {

// Looks at timed effects only; an effect of another class with the same kind number does not
// count. A monster without an effect list carries nothing.
bool Carries(const SDungeonMap& map, uint8_t id, uint8_t kind) {
  const SMonsterEffectList* list = map.FindMonsterEffects(id);
  if (list == nullptr) return false;
  for (const auto& effect : list->effects)
    if (effect->effectClass == SMonsterEffect::kClassTimed && effect->kind == kind) return true;
  return false;
}

// Adds up the strengths of all timed effects of the kind, so several of them stack. A null map
// gives 0, which lets the resistances be computed from the type alone.
int32_t TimedSum(const SDungeonMap* map, uint8_t id, uint8_t kind) {
  if (map == nullptr) return 0;
  const SMonsterEffectList* list = map->FindMonsterEffects(id);
  if (list == nullptr) return 0;
  int32_t sum = 0;
  for (const auto& effect : list->effects)
    if (effect->effectClass == SMonsterEffect::kClassTimed && effect->kind == kind) sum += effect->strength;
  return sum;
}

int32_t Bonus(const SDungeonMap* map, uint8_t id, uint8_t kind, uint8_t key) {
  return map != nullptr ? map->SumMonsterEffectBonus(id, kind, key) : 0;
}

// Multiplies in 64 bits so large values do not overflow. 20 at 25 percent gives 15; a negative
// percentage adds, so 20 at -50 gives 30. The part taken off is rounded toward zero: 3 at 30
// percent stays 3.
int32_t Reduce(int32_t x, int32_t percent) {
  return static_cast<int32_t>(int64_t(x) - int64_t(x) * percent / 100);
}

// True for the four cells beside, above and below, false for diagonals and for the same cell:
// (4,5) touches (4,6) but not (5,6).
bool Adjacent(int32_t x, int32_t y, int32_t px, int32_t py) {
  return (x == px && std::abs(y - py) == 1) || (y == py && std::abs(x - px) == 1);
}

}  // namespace MonsterRules

// Without a generator each roll is 0, so the methods still work but take the lowest result.
int32_t SMonsterType::Roll(int32_t n) const {
  return game != nullptr && game->random != nullptr ? game->random->Next(n) : 0;
}

// The four attributes share effect kind 2 and differ in the key, 1 to 4. None falls below 1:
// strength 5 with a bonus of -8 gives 1.
int32_t SMonsterType::GetStrength(const SDungeonMap* map, const SMonster& monster) const {
  return std::max<int32_t>(MonsterRules::Bonus(map, monster.id, 2, 1) + strength, 1);
}

int32_t SMonsterType::GetDexterity(const SDungeonMap* map, const SMonster& monster) const {
  return std::max<int32_t>(MonsterRules::Bonus(map, monster.id, 2, 2) + dexterity, 1);
}

int32_t SMonsterType::GetEndurance(const SDungeonMap* map, const SMonster& monster) const {
  return std::max<int32_t>(MonsterRules::Bonus(map, monster.id, 2, 3) + endurance, 1);
}

int32_t SMonsterType::GetIntelligence(const SDungeonMap* map, const SMonster& monster) const {
  return std::max<int32_t>(MonsterRules::Bonus(map, monster.id, 2, 4) + intelligence, 1);
}

// Twice the intelligence, changed by a percentage and kept within 0 to 100: intelligence 30 gives
// 60, and a decoded bonus of 50 raises it to 90. CastSpellVia hands it over with the spell.
int32_t SMonsterType::GetSpellPower(const SDungeonMap* map, const SMonster& monster) const {
  int64_t power = 2 * int64_t(GetIntelligence(map, monster));
  const int64_t fortify = SMonsterEffect::Decode(MonsterRules::Bonus(map, monster.id, 36, 0));
  power += power * fortify / 100;
  return static_cast<int32_t>(std::clamp<int64_t>(power, 0, 100));
}

// The four resistances add an attribute, timed effects and the type's own effects. The limit of
// 100 keeps a reduction from turning an amount negative; values below 0 make the monster take
// more.
int32_t SMonsterType::GetMagicResistance(const SDungeonMap* map, const SMonster& monster) const {
  const int64_t r = int64_t(GetIntelligence(map, monster)) + MonsterRules::TimedSum(map, monster.id, 22) +
                    SumOwnEffects(22);
  return static_cast<int32_t>(std::clamp<int64_t>(r, -100, 100));
}

int32_t SMonsterType::GetPoisonResistance(const SDungeonMap* map, const SMonster& monster) const {
  const int64_t r =
      int64_t(GetEndurance(map, monster)) + MonsterRules::TimedSum(map, monster.id, 15) + SumOwnEffects(15);
  return static_cast<int32_t>(std::clamp<int64_t>(r, -100, 100));
}

// Intelligence counts double here, so 50 already gives full resistance before any effects.
int32_t SMonsterType::GetParalysisResistance(const SDungeonMap* map, const SMonster& monster) const {
  const int64_t r = 2 * int64_t(GetIntelligence(map, monster)) + MonsterRules::TimedSum(map, monster.id, 16) +
                    SumOwnEffects(16);
  return static_cast<int32_t>(std::clamp<int64_t>(r, -100, 100));
}

// Half the endurance, rounded down, so 31 gives 15. Kind 17 is stored with a disease name, but its
// strength counts here against every disease; the type's own effects count for kind 33 only.
int32_t SMonsterType::GetDiseaseResistance(const SDungeonMap* map, const SMonster& monster) const {
  const int64_t r = int64_t(GetEndurance(map, monster)) / 2 + MonsterRules::TimedSum(map, monster.id, 33) +
                    MonsterRules::TimedSum(map, monster.id, 17) + SumOwnEffects(33);
  return static_cast<int32_t>(std::clamp<int64_t>(r, -100, 100));
}

bool SMonsterType::HasSpellShield(const SDungeonMap& map, const SMonster& monster) const {
  return MonsterRules::Carries(map, monster.id, 39);
}

// Compares names by their text, since the two strings need not share a pointer. A spell or effect
// without a name never matches.
bool SMonsterType::KnowsSpell(const SSpell& spell) const {
  for (const SEnchantment* effect : effects.entries)
    if (effect->mode == SEnchantment::kModeOnUse && effect->name != nullptr && spell.name.name != nullptr &&
        std::strcmp(effect->name, spell.name.name) == 0)
      return true;
  return false;
}

// Takes the type's damage range, bends it by its effects of type 38 and by a carried kind 27, then
// rolls within it. Several effects of type 38 compound, each working on the result of the one
// before.
int32_t SMonsterType::RollDamage(const SDungeonMap& map, const SMonster& monster) const {
  int64_t lo = minDamage;
  int64_t hi = maxDamage;
  for (const SEnchantment* effect : effects.entries) {
    if (effect->type != 38) continue;
    // Two cases only: an amount from -100 to 100 loses 100 as well.
    const int64_t v = effect->strength;
    // A strength of 120 means 20 percent more, so 10 to 20 becomes 12 to 24; -120 means 20 percent
    // less, giving 8 to 16.
    const int64_t e = v < -100 ? v + 100 : v - 100;
    lo += lo * e / 100;
    hi += hi * e / 100;
  }
  // Lowers only the top of the range, to its middle: 10 to 20 becomes 10 to 15.
  if (MonsterRules::Carries(map, monster.id, 27)) hi = lo + (hi - lo) / 2;
  // The 1 makes the upper bound reachable: 10 to 15 spans 6 values, and the roll adds 0 to 5.
  const int64_t span = std::clamp<int64_t>(hi - lo + 1, INT32_MIN, INT32_MAX);
  return static_cast<int32_t>(
      std::clamp<int64_t>(lo + Roll(static_cast<int32_t>(span)), INT32_MIN, INT32_MAX));
}

// ---- The attack cycle.

void SMonsterType::UpdateAttack(SDungeonMap& map, SMonster& monster, ViewMonster& display) const {
  SExplorationHost* host = map.Exploration();
  // A countdown that runs out now ends its phase; one that had already run out is not started again
  // (it is unsigned: one less than zero would be four billion ticks), and only the picture is chosen.
  if (monster.actionTimer > 0 && --monster.actionTimer == 0) {
    if (monster.IsWindingUp()) {
      if (appearance != nullptr && appearance->attackSound != nullptr && game != nullptr)
        game->sounds.Play(appearance->attackSound, monster.attackSoundLevel, false);
      // The end of the wind-up is the moment of the attack: the phase and its new timer are set
      // first, then the blow, missile or spell goes out.
      monster.flags = static_cast<uint8_t>(
          (monster.flags & ~(SMonster::kActionWalk | SMonster::kActionHurt)) | SMonster::kActionStrike);
      // The preference shortens the strike by one step period, from 8 to 7; the wind-up is not
      // touched here.
      const bool fast = game != nullptr && game->preferences.fastMonsterAttackAnimIsEnabled;
      monster.actionTimer = static_cast<uint32_t>((fast ? 7 : 8) * MonsterStepPeriod() + 1);
      PerformAttack(map, monster);
    } else {
      // Any other phase simply ends by dropping the walk and hurt bits; no attack follows.
      monster.flags = static_cast<uint8_t>(monster.flags & ~(SMonster::kActionWalk | SMonster::kActionHurt));
    }
    // Removes the mark that OnHit sized by the damage.
    display.effectSize = 0;
  }
  if (host != nullptr) UpdateCreatureSprite(*host, monster, display);
}

// Kind 1 strikes, 2 shoots, 3 casts, and 4 strikes when next to the player's cell and casts
// otherwise. Other kinds do nothing.
void SMonsterType::PerformAttack(SDungeonMap& map, SMonster& monster) const {
  SExplorationHost* host = map.Exploration();
  switch (attackKind) {
    case 1:
      if (game != nullptr) game->player.ReceiveMonsterAttack(map, monster, -1, false);
      break;
    case 2:
      ShootMissileVia(host, monster);
      break;
    case 3: {
      bool ranged = false;
      // Called only to fill ranged; the result may be ignored because CastSpellVia looks the
      // monster up again and stops if it is not found.
      if (host != nullptr) host->FindActiveMonster(monster, ranged);
      CastSpellVia(host, monster, ranged);
      break;
    }
    case 4: {
      bool ranged = false;
      if (host == nullptr || !host->FindActiveMonster(monster, ranged)) break;
      // The monster's position is relative to its map. Adding the window offset brings it into the
      // host's cell coordinates, which the comparison needs: 3 with an offset of 16 becomes 19.
      const int32_t x = monster.x + map.windowOffsetX;
      const int32_t y = monster.y + map.windowOffsetY;
      if (MonsterRules::Adjacent(x, y, host->cellX, host->cellY)) {
        if (game != nullptr) game->player.ReceiveMonsterAttack(map, monster, -1, false);
      } else {
        CastSpellVia(host, monster, ranged);
      }
      break;
    }
    default:
      break;
  }
}

namespace {

SExplorationHost* HostOf(const SGame* game) {
  return game != nullptr ? game->Exploration() : nullptr;
}

}  // namespace

// For callers without a map at hand: the host comes from the game, while PerformAttack passes the
// one of its own map.
void SMonsterType::ShootMissile(SMonster& monster) const {
  ShootMissileVia(HostOf(game), monster);
}

void SMonsterType::CastSpell(SMonster& monster, bool ranged) const {
  CastSpellVia(HostOf(game), monster, ranged);
}

void SMonsterType::ShootMissileVia(SExplorationHost* host, SMonster& monster) const {
  if (host == nullptr || game == nullptr) return;
  SExplorationHost::ActivePlace place;
  // Fills place, which supplies the cell, facing and map used below; without it there is no point
  // to launch from.
  if (!host->TakeActiveMonster(monster, place) || place.map == nullptr) return;
  if (appearance == nullptr || appearance->missileAnimation == nullptr) return;
  SItemAnimation* animation = game->FindItemAnimation(appearance->missileAnimation);
  if (animation == nullptr) return;
  // The variant is optional: a missing name passes null, and the missile is launched all the same.
  SMediaVariant* variant =
      missileVariantName != nullptr ? game->mediaStore.FindVariant(missileVariantName) : nullptr;
  // Turns the place's facing by half a circle within the four directions, so 3 becomes 1.
  host->LaunchMonsterMissile(place.x, place.y, (place.facing + 2) % 4, *place.map, monster, animation,
                             variant);
}

// Chooses the spell from the monster's place, then launches it with the monster's spell power.
// When no known spell is worth casting, nothing is launched.
void SMonsterType::CastSpellVia(SExplorationHost* host, SMonster& monster, bool ranged) const {
  if (host == nullptr) return;
  SExplorationHost::ActivePlace place;
  if (!host->TakeActiveMonster(monster, place) || place.map == nullptr) return;
  const SSpell* spell = ChooseSpell(place.x, place.y, *place.map, monster, ranged);
  if (spell == nullptr) return;
  host->LaunchMissile(place.x, place.y, (place.facing + 2) % 4, monster, *spell,
                      GetSpellPower(place.map, monster));
}

// Rates how useful one effect is right now, with chance mixed in so that the monster does not
// always pick the same spell. A 0 means no use, and ChooseSpell never casts on 0 alone.
int32_t SMonsterType::ScoreSpellEffect(const SDungeonMap& map, const SMonster& monster, const SSpell& spell,
                                       const SEnchantment& effect) const {
  const bool undead = category == kCategoryUndead;
  const int32_t hp = monster.hitPoints;
  const int32_t max = maxHitPoints;
  // Spreads a weight f from about a third of it to nearly the whole: 90 gives Roll(60) + 30, so 30
  // to 89.
  auto scoreF = [this](int32_t f) { return Roll(f * 2 / 3) + f / 3; };
  switch (effect.type) {
    case 1:
    case 2:
      // Only targetKind 1 asks whether the monster already carries the effect; for other spells
      // its own effects say nothing about the worth.
      if (spell.targetKind != 1) return Roll(46) + 23;
      return MonsterRules::Carries(map, monster.id, effect.type) ? 0 : Roll(53) + 26;
    case 25:
    case 26:
    case 27:
    case 29:
    case 30:
    case 32:
    case 40:
    case 53:
      return Roll(53) + 26;
    case 28:
      return Roll(40) + 20;
    case 3:
    case 6:
      // Effect 3 heals the living and 6 the undead, as in ApplySpell, so the one that would harm
      // the caster scores 0.
      if ((effect.type == 3) == undead) return 0;
      // The weaker the monster, the higher the score. With max = 40, 9 hit points give 16 to 48,
      // 12 give 13 to 38, and 20 or more only 3 to 8.
      if (hp < max / 4) return Roll(33) + 16;
      if (hp < max / 3) return Roll(26) + 13;
      if (hp < max / 2) return Roll(20) + 10;
      return Roll(6) + 3;
    case 4:
    case 7:
      if ((effect.type == 4) == undead) return 0;
      if (hp < max / 4) return Roll(26) + 13;
      if (hp < max / 3) return Roll(20) + 10;
      return Roll(6) + 3;
    case 11:
      return scoreF(MonsterRules::Carries(map, monster.id, 11) ? 80 : 40);
    // This cure and those of 13, 14 and 21 are worth casting only while the monster has what they
    // remove.
    case 12:
      return scoreF(map.GetMonsterPoison(monster.id) > 0 ? 90 : 0);
    case 13:
      return scoreF(MonsterRules::Carries(map, monster.id, 28) ? 90 : 0);
    case 14: {
      const SDiseaseType* disease =
          game != nullptr && effect.name != nullptr ? game->diseaseTypes.Find(effect.name) : nullptr;
      return scoreF(disease != nullptr && map.MonsterHasDisease(monster.id, disease) ? 90 : 0);
    }
    case 21:
      return scoreF(MonsterRules::Carries(map, monster.id, 27) ? 90 : 0);
    case 15:
    case 16:
    case 22:
    case 33:
      // Renewing a protection that is still running scores 0, so it is not cast again until it has
      // ended.
      return MonsterRules::Carries(map, monster.id, effect.type) ? 0 : Roll(46) + 23;
    case 19:
      return MonsterRules::Carries(map, monster.id, 28) || MonsterRules::Carries(map, monster.id, 27)
                 ? Roll(60) + 30
                 : 0;
    case 24: {
      const int32_t race = game != nullptr ? game->player.race : 0;
      // Key 3 counts against race 1 only, key 1 against every other race.
      if ((effect.key == 3 && race == 1) || (effect.key == 1 && race != 1)) return Roll(53) + 26;
      return 0;
    }
    default:
      return 0;
  }
}

// Passes over the spells that cannot be used from this place, then takes the known one with the
// highest score. Returns null when none scores above 0.
const SSpell* SMonsterType::ChooseSpell(int32_t x, int32_t y, const SDungeonMap& map, const SMonster& monster,
                                        bool ranged) const {
  if (game == nullptr) return nullptr;
  const SExplorationHost* host = map.Exploration();
  const int32_t px = host != nullptr ? host->cellX : 0;
  const int32_t py = host != nullptr ? host->cellY : 0;
  const bool adjacent = MonsterRules::Adjacent(x, y, px, py);
  const bool inLine = x == px || y == py;
  const SSpell* choice = nullptr;
  int32_t best = 0;
  for (const SEnchantment* known : effects.entries) {
    if (known->mode != SEnchantment::kModeOnUse || known->name == nullptr) continue;
    // A spell no loaded world has is skipped, as KnowsSpell does.
    const SSpell* spell = game->spells.Find(known->name);
    if (spell == nullptr || spell->effects.entries.Size() == 0) continue;
    // At a distance a single effect with a range is enough to admit the whole spell.
    if (ranged && std::none_of(spell->effects.entries.begin(), spell->effects.entries.end(),
                               [](const SEnchantment* e) { return e->range != 0; }))
      continue;
    // Kind 2 needs the player's cell next to the monster. Kind 3 needs the same row or column,
    // unless the monster attacks from a distance.
    if (spell->targetKind == 2 && !adjacent) continue;
    if (spell->targetKind == 3 && !inLine && !ranged) continue;
    int32_t score = 0;
    // The best effect speaks for the spell; scores are not added up, so many weak effects do not
    // beat one strong one.
    for (const SEnchantment* effect : spell->effects.entries)
      score = std::max(score, ScoreSpellEffect(map, monster, *spell, *effect));
    // Strictly greater, so a score of 0 is never chosen and a tie keeps the spell listed first.
    if (score > best) {
      best = score;
      choice = spell;
    }
  }
  return choice;
}

// Applies the same range test as ChooseSpell but ignores target kind and score, so a true result
// does not promise that a spell will be chosen.
bool SMonsterType::HasRangedSpell() const {
  if (game == nullptr) return false;
  for (const SEnchantment* known : effects.entries) {
    if (known->mode != SEnchantment::kModeOnUse || known->name == nullptr) continue;
    const SSpell* spell = game->spells.Find(known->name);
    if (spell == nullptr) continue;
    for (const SEnchantment* effect : spell->effects.entries)
      if (effect->range != 0) return true;
  }
  return false;
}
