// Effect lists acting on the character: the items it drinks, eats or reads, and the spells that
// reach it. The undead take the healing of the living as harm, and the other way round.
#include <algorithm>
#include <cstdint>

#include "Core/Random.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SPlayer.h"
#include "Objects/SEnchantment.h"
#include "Objects/SEnchantmentList.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "Objects/SSpell.h"

namespace {

// ReceiveSpell looks at this list in effects: while it holds anything, only spell effects of type
// 19 get through.
constexpr int kCategoryWard = 17;

// Saturates instead of wrapping, so a strength of 40000 becomes 32767 and not a negative number.
int16_t Value16(int64_t value) {
  return int16_t(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

int32_t Value32(int64_t value) {
  return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

// Applies the list in order and at once, so a later effect sees the health an earlier one left.
// Types 3, 4 and 5 mirror 6, 7 and 8: what helps the living through one harms the undead, and the
// reverse. Only type 26 is weakened by a resistance here.
void SPlayer::UseItemEffects(const SItemEntry& entry) {
  const SEnchantmentList* list = entry.GetEffects();
  if (list == nullptr) return;
  const SItemType* source = entry.type;
  SExplorationHost* exploration = game != nullptr ? game->Exploration() : nullptr;
  const bool living = race != kUndeadRace;
  // A zero value or a duration that is not positive adds nothing, which also keeps a negative
  // duration out of the unsigned cast.
  auto add = [&](const SEnchantment& effect, int64_t value, uint8_t parameter, const char* effectName) {
    if (value == 0 || effect.duration <= 0) return;
    AddEffect(kSourceUsed, source, Value16(value), uint32_t(effect.duration), effect.type, parameter,
              effectName);
  };
  // Harm that leaves the character alive.
  auto hurtToOne = [&](int64_t amount) {
    // With health 5, an amount of 20 gives max(1, -15) = 1.
    SetHealth(Value32(std::max<int64_t>(1, int64_t(health) - amount)), false);
  };
  for (const SEnchantment* effect : list->entries) {
    const int64_t a = effect->strength;
    switch (effect->type) {
      case 2:
        add(*effect, a, effect->key, nullptr);
        break;
      case 3:
      case 6:
        // The sign follows race and type together: strength 10 of type 3 gives a living character
        // 10 and takes 10 from an undead one, and type 6 does the opposite.
        if (a != 0) AddHealth(Value32((effect->type == 3) == living ? a : -a), false);
        break;
      case 4:
      case 7:
        if ((effect->type == 4) == living)
          RestoreHealth(false);
        else
          SetHealth(1, false);
        break;
      case 5:
      case 8:
        if ((effect->type == 5) == living)
          add(*effect, a, 0, nullptr);
        else
          hurtToOne(a);
        break;
      case 9:
        if (a != 0) AddMana(Value32(a), false);
        break;
      case 10:
      case 15:
      case 16:
      case 20:
      case 22:
      case 33:
      case 36:
      case 38:
        add(*effect, a, 0, nullptr);
        break;
      case 17:
        add(*effect, a, 0, effect->name);
        break;
      case 12:
        // Type 26 is the poison that both this method and ReceiveSpell add.
        RemoveTimedEffectsOfType(26);
        break;
      case 13:
        RemoveTimedEffectsOfType(28);
        if (exploration != nullptr) exploration->UpdateHandSprites();
        break;
      case 14:
        CureDisease(effect->name);
        break;
      case 19:
        DispelEffects();
        if (exploration != nullptr) exploration->UpdateHandSprites();
        break;
      case 26: {
        int32_t attributePart = 0;
        bool changed = false;
        // The division truncates the reduction: strength 5 at 30 % resistance loses 150 / 100 = 1
        // and stays 4. Full resistance leaves 0, and nothing is added.
        const int64_t poison = a - a * GetPoisonResistance(attributePart, changed) / 100;
        if (poison != 0) {
          // Goes past the add helper, which would refuse the duration of 0.
          AddEffect(kSourceUsed, source, Value16(poison), 0, 26, 0, nullptr);
          ApplyPoison();
        }
        break;
      }
      case 55:
        RestoreMana(false);
        break;
      case 56:
        AddAttributeValue(effect->key, 1, false);
        break;
      case 57:
        AddAlcohol(Value32(a), source);
        break;
      default:
        break;
    }
  }
}

// Healing, cures and timed effects act inside the loop, while damage is summed and taken once
// after it. A beneficial spell skips the magic resistance roll and the scaling in vr, d and
// percent, but types 24, 25, 26, 28 and 40 are still reduced by a resistance.
void SPlayer::ReceiveSpell(const SSpell& spell, int32_t level, bool beneficial, int32_t direction,
                           bool splashOnly) {
  SExplorationHost* exploration = game != nullptr ? game->Exploration() : nullptr;
  int32_t attributePart = 0;
  bool changed = false;
  const int64_t resistance = GetMagicResistance(attributePart, changed);
  // Read once before the loop, so what this spell adds or dispels does not change which of its own
  // effects get through.
  const bool warded = !effects[kCategoryWard].empty();
  const bool living = race != kUndeadRace;
  int64_t damage = 0;
  bool crushed = false;
  // Unlike the helper in UseItemEffects, this one accepts a value of 0, which types 27, 28 and 39
  // pass; only the minutes decide.
  auto add = [&](const SEnchantment& effect, int64_t value, int64_t minutes, uint8_t parameter,
                 const char* effectName) {
    if (minutes <= 0) return;
    AddEffect(kSourceSpell, &spell, Value16(value), uint32_t(std::min<int64_t>(minutes, UINT32_MAX)),
              effect.type, parameter, effectName);
  };
  // Draws a new number on each call; a draw equal to r still counts as resisted.
  auto resisted = [&](int64_t r) { return r >= RandomBelow(game, 100); };

  for (const SEnchantment* effect : spell.effects.entries) {
    if (splashOnly && effect->range == 0) continue;
    // Strength 5 with 150 per level at level 7 gives 5 + 1050 / 100 = 15. The 64-bit product
    // cannot overflow.
    const int64_t v = effect->strength + int64_t(level) * effect->strengthPerLevel / 100;
    const int64_t vr = beneficial ? v : v - v * resistance / 100;
    const int64_t fullMinutes = effect->duration + int64_t(level) * effect->durationPerLevel / 100;
    const int64_t d = beneficial ? fullMinutes : fullMinutes - fullMinutes * resistance / 100;
    // The percent form; 0 % stays 0 rather than encoding as a full 100-point effect.
    int64_t percent = std::min<int64_t>(v, 100);
    if (!beneficial) percent -= percent * resistance / 100;
    // Moves the percentage 100 away from zero and keeps its sign: 30 becomes 130, -30 becomes
    // -130. The cap at 100 comes before resistance, so 120 at 25 % resistance ends as 75 and
    // encodes as 175.
    const int64_t encoded = percent == 0 ? 0 : percent < 0 ? percent - 100 : percent + 100;

    if (warded && effect->type != 19) continue;
    const bool passes = beneficial || !resisted(resistance);
    switch (effect->type) {
      case 5:
        if (!living) {
          // Health is untouched until the loop ends, so the cap holds for this effect alone: at
          // health 8 a value of 20 adds 7, and other effects add to that.
          if (passes) damage += std::min<int64_t>(vr, int64_t(health) - 1);
          break;
        }
        [[fallthrough]];
      case 2:
      case 11:
      case 20:
        if (passes && vr != 0) add(*effect, vr, d, effect->type == 2 ? effect->key : 0, nullptr);
        break;
      case 3:
      case 6:
        if (vr == 0) break;
        if ((effect->type == 3) == living)
          AddHealth(Value32(vr), false);
        else
          damage += vr;
        break;
      case 4:
      case 7:
        if ((effect->type == 4) == living)
          RestoreHealth(false);
        else
          damage += int64_t(health) - 1;
        break;
      case 8:
        if (!living) {
          if (vr != 0) add(*effect, vr, d, 0, nullptr);
        } else {
          damage += std::min<int64_t>(vr, int64_t(health) - 1);
        }
        break;
      case 12:
        RemoveTimedEffectsOfType(26);
        break;
      case 13:
        RemoveTimedEffectsOfType(28);
        if (exploration != nullptr) exploration->UpdateHandSprites();
        break;
      case 14:
        CureDisease(effect->name);
        break;
      case 21:
        RemoveTimedEffectsOfType(27);
        break;
      case 15:
      case 16:
      case 17:
      case 22:
      case 33:
      case 36:
      case 38:
        if (passes && encoded != 0) add(*effect, encoded, d, 0, effect->type == 17 ? effect->name : nullptr);
        break;
      case 19:
        DispelEffects();
        break;
      case 24:
        // Key 1 strikes only the living and key 3 only the undead; any other key does nothing.
        if (!((effect->key == 1 && living) || (effect->key == 3 && !living))) break;
        damage += v - v * resistance / 100;
        break;
      case 25:
        damage += v - v * resistance / 100;
        break;
      case 26: {
        // Poison resistance replaces magic resistance here and counts twice: it shrinks the
        // strength, and its roll can stop a harmful spell's poison altogether.
        const int64_t q = GetPoisonResistance(attributePart, changed);
        const int64_t poison = v - v * q / 100;
        if (!beneficial && resisted(q)) break;
        if (poison != 0) {
          AddEffect(kSourceSpell, &spell, Value16(poison), 0, 26, 0, nullptr);
          // The first dose joins the summed damage, where UseItemEffects calls ApplyPoison
          // instead.
          damage += poison;
        }
        break;
      }
      case 27:
        if (passes) add(*effect, 0, d, 0, nullptr);
        break;
      case 28: {
        const int64_t q = GetParalysisResistance(attributePart, changed);
        if (!beneficial && resisted(q)) break;
        // Paralysis resistance shortens the full time in place of magic resistance: 60 minutes at
        // 25 % become 45.
        const int64_t minutes = fullMinutes - fullMinutes * q / 100;
        if (minutes > 0) {
          add(*effect, 0, minutes, 0, nullptr);
          if (exploration != nullptr) exploration->UpdateHandSprites();
        }
        break;
      }
      case 29:
        damage += vr;
        break;
      case 30:
        if (vr != 0) AddMana(Value32(-vr), false);
        break;
      case 32:
        if (GetDiseaseResistanceFor(effect->name, attributePart, changed) < RandomBelow(game, 100))
          InfectDisease(effect->name);
        break;
      case 39:
        if (passes && d > 0) {
          // Dispelling comes first so that it cannot reach the effect added next.
          DispelEffects();
          add(*effect, 0, d, 0, nullptr);
        }
        break;
      case 40:
        damage += v - v * resistance / 100;
        // Only noted here; the finishing roll needs the health left after all damage is taken.
        crushed = true;
        break;
      case 41:
        if (exploration != nullptr) exploration->SetMonstersAggressive(level / 10, false);
        break;
      case 46:
      case 47:
      case 48:
      case 49:
        // Types 46 to 49 become events 14 to 17.
        if (exploration != nullptr) exploration->QueueSpellEvent(effect->type - 32, 0);
        break;
      case 50:
      case 51:
        if (exploration != nullptr) exploration->QueueSpellEvent(18, level);
        break;
      case 52:
        CreateFood();
        break;
      case 53:
        TryDrainExperience();
        break;
      default:
        break;
    }
  }

  if (damage != 0) {
    AddHealth(Value32(-damage), false);
    if (exploration != nullptr) exploration->ShowPlayerDamage(Value32(damage), direction);
  }
  // A crushing blow finishes off a character already low on health.
  if (health > 0 && crushed) {
    // Works on the health left after the damage. 12 of 80 is 15 %, so a draw above 45 kills; above
    // 25 % nothing is drawn. A maximum of 0 counts as 0 % and avoids the division.
    const int64_t maximum = GetMaxHealth();
    const int64_t percent = maximum > 0 ? std::min<int64_t>(int64_t(health) * 100 / maximum, 100) : 0;
    if (percent <= 25 && RandomBelow(game, 100) > 3 * percent) {
      // Copied first, because AddHealth changes health before the amount is shown.
      const int32_t finished = health;
      AddHealth(-finished, false);
      if (exploration != nullptr) exploration->ShowPlayerDamage(finished, direction);
    }
  }
}

// Does not apply the effects itself: the exploration host receives the spell and level. An unknown
// name, or no game or host, does nothing.
void SPlayer::CastSpell(const char* spellName, int32_t level) {
  const SSpell* spell = game != nullptr ? game->spells.Find(spellName) : nullptr;
  if (spell == nullptr) return;
  if (SExplorationHost* exploration = game->Exploration()) exploration->ShowSpellEffect(*spell, level);
}
