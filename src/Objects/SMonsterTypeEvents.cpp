// What happens to a monster: the player's hits and spells, weapon effects, spells on it, death, its
// voice and its diseases.
#include <algorithm>
#include <string>

#include "Core/Random.h"
#include "Core/View/ViewMonster.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SDungeonMap.h"
#include "Game/SEngineManager.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "Game/SMonsterEffect.h"
#include "Game/SPlayer.h"
#include "Objects/SDiseaseType.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemList.h"
#include "Objects/SMonsterAppearance.h"
#include "Objects/SMonsterType.h"
#include "Objects/SMonsterTypeRules.h"
#include "Objects/SSpell.h"
#include "Objects/SSpells.h"
#include "Steam/StatsAndAchievements.h"

namespace {

constexpr const char* kPeacefulPersonHit =
    "You attacked a peaceful townsperson. Word of it will reach the guards.";
constexpr const char* kMustNotAttack =
    "This creature must not be attacked: it waits peacefully to talk or to ask you something.";
// OnHit and OnSpellHit clear these two bits together before setting one of them; every other bit
// in the flags keeps its value.
constexpr uint8_t kActionBits = SMonster::kActionWalk | SMonster::kActionHurt;

// A null entry counts as living, so events on a monster without a map entry are still handled.
bool IsDead(const SMapEntry* entry) {
  return entry != nullptr && (entry->flags & SMapEntry::kFlagDead) != 0;
}

void SetHurtAlone(SMonster& monster) {
  monster.flags = static_cast<uint8_t>((monster.flags & ~kActionBits) | SMonster::kActionHurt);
}

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would turn a large gain
// into a negative number.
int16_t ClampShort(int64_t value) {
  return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

}  // namespace

// Protects a peaceful monster that has an entryId or an npcName. Once the monster is aggressive
// this returns false, so callers have to ask before they call TurnHostile.
bool SMonsterType::RefusesAttack(const SMonster& monster) const {
  return !monster.IsAggressive() && (monster.entryId != 0 || npcName != nullptr);
}

// Trades the aggression taken from the type for the monster's own aggressive flag, so this one
// monster turns while others of its type stay as they are. The caller learns of it through
// changed; the host's two marks are set only when the map has an exploration host.
void SMonsterType::TurnHostile(SDungeonMap& map, SMonster& monster, bool& changed) const {
  monster.flags =
      static_cast<uint8_t>((monster.flags & ~SMonster::kFlagAggressionFromType) | SMonster::kFlagAggressive);
  changed = true;
  if (SExplorationHost* host = map.Exploration()) {
    host->monstersChanged = 1;
    host->hostilityChanged = 1;
  }
}

// Turns damage into a size from 50 to 100. Damage 20 gives (20 - 10) * 100 / 50 + 50 = 70; 10 or
// less stays at 50.
int32_t SMonsterType::MarkSize(int32_t damage) {
  if (damage >= 60) return 100;
  if (damage <= 10) return 50;
  // The line reaches 100 at 35 points; beyond it the mark would outgrow the monster.
  return std::min((damage - 10) * 100 / 50 + 50, 100);
}

// Passes the event on and returns 0 for every event, also for unknown ones. The cell x, y is used
// by a hit only and pileEntry by a kill only. A kill arriving here is not silent, so it earns
// experience.
int SMonsterType::OnEvent(int event, SDungeonMap& map, SMonster& monster, SMapEntry* entry, int32_t x,
                          int32_t y, SMapEntry* pileEntry, bool& changed) const {
  switch (event) {
    case kEventHit:
      OnHit(map, monster, entry, x, y, changed);
      break;
    case kEventSpell:
      OnSpellHit(map, monster, entry, changed);
      break;
    case kEventUse:
      OnUse(map, monster, entry);
      break;
    case kEventKilled:
      OnKilled(map, monster, entry, pileEntry, false, changed);
      break;
    default:
      break;
  }
  return 0;
}

void SMonsterType::OnHit(SDungeonMap& map, SMonster& monster, SMapEntry* entry, int32_t x, int32_t y,
                         bool& changed) const {
  // The damage and the weapons are not arguments: the engine manager has to hold them before the
  // event is sent.
  SEngineManager* manager = game != nullptr ? game->engineManager.get() : nullptr;
  const int32_t d = manager != nullptr ? manager->eventDamage : 0;
  // A nonzero d proves that both game and manager exist, which is why the code below uses them
  // without further checks.
  if (d == 0 || IsDead(entry)) return;
  SExplorationHost* host = map.Exploration();
  // A person loses no hit points and never turns hostile here; the player pays with crime and fame
  // instead.
  if (category == kCategoryPerson) {
    if (host != nullptr) host->QueueMessage(kPeacefulPersonHit, 1, nullptr);
    game->player.AddCrime(5);
    game->player.AddFame(-5);
    return;
  }
  if (RefusesAttack(monster)) {
    if (host != nullptr) host->QueueMessage(kMustNotAttack, 1, nullptr);
    return;
  }
  if (!monster.IsAggressive()) TurnHostile(map, monster, changed);
  // Stops at 0, so 12 hit points less 20 damage leave 0. OnKilled is not called from here; the
  // method only leaves the hit points at 0.
  monster.hitPoints = ClampShort(std::max<int64_t>(int64_t(monster.hitPoints) - d, 0));
  const SItemEntry* first = manager->eventWeapons[0];
  const SItemEntry* second = manager->eventWeapons[1];
  // With two weapons each one's effects work from half the damage, rounded down: 15 gives 7 and 7.
  // The hit points have already lost the full amount, so the halving touches the effects alone.
  if (first != nullptr && second != nullptr) {
    ApplyWeaponEffects(map, monster, *first, d / 2);
    ApplyWeaponEffects(map, monster, *second, d / 2);
  } else if (first != nullptr || second != nullptr) {
    ApplyWeaponEffects(map, monster, first != nullptr ? *first : *second, d);
  }
  SetHurtAlone(monster);
  // UpdateAttack counts this down by one per call and drops the hurt bit and the mark when it
  // reaches 0.
  monster.actionTimer = static_cast<uint32_t>(8 * MonsterStepPeriod() + 1);
  if (host == nullptr) return;
  ViewMonster* display = host->GetMonsterDisplay(monster.displaySlot);
  // With a host present, a monster that can be hit must own a display slot; a missing one is
  // treated as a broken state and not skipped.
  if (display == nullptr) FATAL_ERROR("Objects/SMonsterType", 1483);
  display->flags = static_cast<uint16_t>(display->flags & ~ViewMonster::kSecondSpecial);
  const int32_t size = MarkSize(d);
  display->effectSize = static_cast<uint16_t>(size);
  if (appearance != nullptr) {
    // Chosen by the hit points left after the damage, so the blow that brings them to 0 plays the
    // death sound instead of the hurt sound.
    const char* sound = monster.hitPoints > 0 ? appearance->hurtSound : appearance->deathSound;
    if (sound != nullptr) game->sounds.Play(sound, host->GetProximityVolume(x, y), false);
  }
  host->MarkMonsterSprite(monster.displaySlot, 0, size, "bres_bleed");
}

void SMonsterType::OnSpellHit(SDungeonMap& map, SMonster& monster, SMapEntry* entry, bool& changed) const {
  // Unlike OnHit, this goes on when the damage is 0, because a spell may work through its effects
  // alone.
  if (game == nullptr || IsDead(entry)) return;
  SEngineManager* manager = game->engineManager.get();
  const int32_t d = manager != nullptr ? manager->eventDamage : 0;
  const char* spellName = manager != nullptr ? manager->eventSpellName : nullptr;
  // Without a manager the damage is 0 and the spell name null, so the rest of the method changes
  // nothing.
  const int32_t level = manager != nullptr ? manager->eventCasterSkill : 0;
  const SSpell* spell = spellName != nullptr ? game->spells.Find(spellName) : nullptr;
  const bool harmful = spellName != nullptr && game->spells.IsHostileSpell(spellName);
  SExplorationHost* host = map.Exploration();
  const bool byPlayer = host != nullptr && host->spellCastByPlayer != 0;
  // Returns for every spell, so a person is not healed by one either. Only a harmful spell cast by
  // the player costs crime and fame.
  if (category == kCategoryPerson) {
    if (harmful && byPlayer) {
      host->QueueMessage(kPeacefulPersonHit, 1, nullptr);
      game->player.AddCrime(5);
      game->player.AddFame(-5);
    }
    return;
  }
  // Harmless spells leave a peaceful monster peaceful. A refused harmful spell ends here, before
  // damage and effects, and the message appears only when the player cast it.
  if (harmful && !monster.IsAggressive()) {
    if (RefusesAttack(monster)) {
      if (byPlayer) host->QueueMessage(kMustNotAttack, 1, nullptr);
      return;
    }
    TurnHostile(map, monster, changed);
  }
  // A spell's damage may leave the hit points below 0; the state sees the death.
  monster.hitPoints = ClampShort(int64_t(monster.hitPoints) - d);
  // Has to follow the damage: effect 40 in ApplySpell judges the monster by the hit points it has
  // left, and healing effects add to the reduced value.
  if (spell != nullptr) ApplySpell(map, monster, *spell, level);
  if (d == 0) return;
  // A monster in the middle of its attack keeps its timer, so the spell does not delay or cancel
  // the attack; it only gains the hurt bit. In any other state the hurt phase starts afresh.
  if (monster.IsWindingUp() || monster.IsStriking()) {
    monster.flags |= SMonster::kActionHurt;
  } else {
    SetHurtAlone(monster);
    monster.actionTimer = static_cast<uint32_t>(8 * MonsterStepPeriod() + 1);
  }
}

// Runs through the weapon's on-hit effects in list order. The order matters, because a drain
// lowers the damage that later effects start from.
void SMonsterType::ApplyWeaponEffects(SDungeonMap& map, SMonster& monster, const SItemEntry& weapon,
                                      int32_t damage) const {
  const SEnchantmentList* list = weapon.GetEffects();
  if (list == nullptr) return;
  int32_t a = damage;
  for (const SEnchantment* effect : list->entries) {
    if (effect->mode != SEnchantment::kModeOnHit) continue;
    // A fifth of the damage plus one: 20 gives 5, and a hit of 1 to 4 still gives 1.
    int32_t b = a / 5 + 1;
    switch (effect->type) {
      case 26: {
        const int32_t r = GetPoisonResistance(&map, monster);
        // Resistance counts twice: first as the chance to block the effect outright, then as a
        // percentage off its amount. With b = 5 and r = 40 an effect that gets through keeps 5 -
        // 200 / 100 = 3.
        if (r >= Roll(100)) break;
        b = MonsterRules::Reduce(b, r);
        // Here b is the strength and the duration is 0; for 27 and 28 below the strength is 1 and
        // b is the duration.
        if (b > 0) AddTimedEffect(map, monster, b, 0, 26, 0, nullptr);
        break;
      }
      case 27:
        if (b > 0) AddTimedEffect(map, monster, 1, b, 27, 0, nullptr);
        break;
      case 28: {
        const int32_t r = GetParalysisResistance(&map, monster);
        if (r >= Roll(100)) break;
        b = MonsterRules::Reduce(b, r);
        if (b > 0) {
          AddTimedEffect(map, monster, 1, b, 28, 0, nullptr);
          // The picture depends on effect 28, so each place that adds or removes it refreshes the
          // sprite.
          UpdateSprite(map, monster);
        }
        break;
      }
      // Both drains pay the player what resistance leaves of the damage: 20 at resistance 25 gives
      // 15. An effect later in the list then starts from 15 / 5 + 1 = 4 instead of 5.
      case 29:
      case 30: {
        const int32_t r = GetMagicResistance(&map, monster);
        if (r >= Roll(100)) break;
        // The drain stays reduced for the effects after it.
        a = MonsterRules::Reduce(a, r);
        if (a > 0 && game != nullptr) {
          if (effect->type == 29)
            game->player.AddHealth(a, false);
          else
            game->player.AddMana(a, false);
        }
        break;
      }
      case 32: {
        const int32_t r = GetDiseaseResistance(&map, monster);
        if (r >= Roll(100)) break;
        InfectDisease(map, monster, effect->name);
        break;
      }
      default:
        break;
    }
  }
}

// Scales each effect by the caster's level, takes off the monster's resistance and applies the
// result. Resistance and shield are read once before the loop, so an effect of this spell that
// changes them does not alter how its later effects are treated.
void SMonsterType::ApplySpell(SDungeonMap& map, SMonster& monster, const SSpell& spell, int32_t level) const {
  const int64_t m = GetMagicResistance(&map, monster);
  const bool shield = HasSpellShield(map, monster);
  const bool undead = category == kCategoryUndead;
  bool finishingBlow = false;
  for (const SEnchantment* effect : spell.effects.entries) {
    // Only effect 19 passes a shield. Since the shield was read beforehand, effects after 19 in
    // the same spell are still skipped even though the shield is gone by then.
    if (shield && effect->type != 19) continue;
    // The level adds hundredths: strength 10 with 50 per level at level 20 gives 10 + 1000 / 100 =
    // 20. At m = 25 e is then 15, and at m = -50 it grows to 30.
    const int64_t s = effect->strength + int64_t(level) * effect->strengthPerLevel / 100;
    const int32_t e = static_cast<int32_t>(s - s * m / 100);
    // Resistance has to act on the decoded amount. Afterwards n moves 100 away from zero for
    // storing: a decoded 40 at m = 25 becomes 30 and is stored as 130.
    int64_t n = SMonsterEffect::Decode(ClampShort(s));
    n -= n * m / 100;
    n = n < 0 ? n - 100 : n + 100;
    // The extra 1 gives an effect without any duration one unit. Duration 5 with 20 per level at
    // level 10 gives 5 + 2 + 1 = 8; m = 50 leaves g = 4, and m = 100 leaves 0, which the cases
    // below skip.
    const int64_t t = effect->duration + int64_t(level) * effect->durationPerLevel / 100 + 1;
    const int32_t g = static_cast<int32_t>(t - t * m / 100);
    // What a draining spell gives depends on the level and not on the damage: level 10 at m = 25
    // gives 20 - 5 = 15.
    const int32_t h = static_cast<int32_t>(2 * int64_t(level) - 2 * int64_t(level) * m / 100);
    switch (effect->type) {
      case 2:
        if (e != 0 && g != 0) AddTimedEffect(map, monster, e, g, 2, effect->key, nullptr);
        break;
      // Healing harms the undead, and the harm of effect 6 heals them. Effects 4 and 7 mirror each
      // other in the same way between full health and 1 hit point.
      case 3:
        monster.AddHealth(undead ? -e : e);
        break;
      case 4:
        if (undead)
          monster.SetHealth(1);
        else
          monster.hitPoints = monster.MaxHitPoints();
        break;
      case 6:
        monster.AddHealth(undead ? e : -e);
        break;
      case 7:
        if (undead)
          monster.hitPoints = monster.MaxHitPoints();
        else
          monster.SetHealth(1);
        break;
      case 11:
        if (e != 0 && g != 0) AddTimedEffect(map, monster, e, g, 11, 0, nullptr);
        break;
      case 12:
        map.RemoveMonsterEffectKind(monster.id, 26);
        break;
      case 13:
        // Asks first, so that the sprite is refreshed only when there was something to remove.
        if (MonsterRules::Carries(map, monster.id, 28)) {
          map.RemoveMonsterEffectKind(monster.id, 28);
          UpdateSprite(map, monster);
        }
        break;
      case 14:
        CureDisease(map, monster, effect->name);
        break;
      case 15:
      case 16:
      case 22:
      case 33:
      case 36:
      case 38:
        if (n != 0 && g != 0) AddTimedEffect(map, monster, ClampShort(n), g, effect->type, 0, nullptr);
        break;
      case 17:
        if (n != 0 && g != 0) AddTimedEffect(map, monster, ClampShort(n), g, 17, 0, effect->name);
        break;
      case 19:
        DispelEffects(map, monster);
        break;
      case 21:
        map.RemoveMonsterEffectKind(monster.id, 27);
        break;
      // Uses s and not e, so poison resistance counts here and magic resistance does not. There is
      // no roll as there is for weapons: s = 20 at r = 30 gives 14, and r = 100 adds nothing.
      case 26: {
        const int64_t r = GetPoisonResistance(&map, monster);
        if (s * r / 100 != s) AddTimedEffect(map, monster, ClampShort(s - s * r / 100), 0, 26, 0, nullptr);
        break;
      }
      case 27:
        if (g != 0) AddTimedEffect(map, monster, 1, g, 27, 0, nullptr);
        break;
      // Starts from t and not g, for the same reason: t = 8 at r = 50 leaves a duration of 4.
      case 28: {
        const int64_t r = GetParalysisResistance(&map, monster);
        if (t * r / 100 != t) {
          AddTimedEffect(map, monster, 1, static_cast<int32_t>(t - t * r / 100), 28, 0, nullptr);
          UpdateSprite(map, monster);
        }
        break;
      }
      case 29:
        if (game == nullptr) break;
        game->player.AddHealth(h, false);
        if (h > 0) StatsAndAchievements::OnHealthDrained(h);
        break;
      case 30:
        if (game != nullptr) game->player.AddMana(h, false);
        break;
      case 32:
        if (GetDiseaseResistance(&map, monster) < Roll(100)) InfectDisease(map, monster, effect->name);
        break;
      case 39:
        if (g != 0) {
          // Must come before the new shield is added, because DispelEffects removes kind 39 too
          // and would take it away again.
          DispelEffects(map, monster);
          AddTimedEffect(map, monster, 1, g, 39, 0, nullptr);
        }
        break;
      case 40:
        // Only noted here and decided after the loop, so that healing or harm from the spell's
        // other effects counts wherever it stands in the list.
        finishingBlow = true;
        break;
      case 41:
        if (m < Roll(100)) Calm(map, monster);
        break;
      case 43:
        if (SExplorationHost* host = map.Exploration()) host->QueueMonsterInfo(g, map, monster, level);
        break;
      default:
        break;
    }
  }
  if (!finishingBlow) return;
  // A type without hit points is never finished off.
  const int32_t max = monster.MaxHitPoints();
  const int32_t p = max > 0 ? std::clamp<int32_t>(monster.hitPoints * 100 / max, 0, 100) : 100;
  // Works at a quarter of the health or less, and more surely the lower it is: 10 of 50 gives p =
  // 20 and needs a roll above 60, 2 of 50 gives p = 4 and needs one above 12.
  if (p <= 25 && p * 3 < Roll(100)) monster.hitPoints = 0;
}

// Kind 28 is handled apart from the table because its removal needs a new sprite. Kind 26 is not
// in the table, so it survives, as do diseases.
void SMonsterType::DispelEffects(SDungeonMap& map, SMonster& monster) const {
  if (MonsterRules::Carries(map, monster.id, 28)) {
    map.RemoveMonsterEffectKind(monster.id, 28);
    UpdateSprite(map, monster);
  }
  static constexpr uint8_t kDispelled[] = {2,  5,  8,  10, 11, 15, 16, 17, 20,
                                           22, 27, 33, 34, 35, 36, 38, 39, 58};
  for (uint8_t kind : kDispelled) map.RemoveMonsterEffectKind(monster.id, kind);
}

// Undoes TurnHostile by clearing both aggression flags. A monster with an entryId or an npcName
// stays hostile; calmed, it would fall under RefusesAttack and could no longer be fought.
void SMonsterType::Calm(SDungeonMap& map, SMonster& monster) const {
  if (category == kCategoryPerson) return;
  if (!monster.IsAggressive() || monster.entryId != 0 || npcName != nullptr) return;
  monster.flags =
      static_cast<uint8_t>(monster.flags & ~(SMonster::kFlagAggressionFromType | SMonster::kFlagAggressive));
  if (SExplorationHost* host = map.Exploration()) {
    host->monstersChanged = 1;
    host->hostilityChanged = 1;
  }
}

// Strength is saturated to 16 bits and a negative duration becomes 0, since as an unsigned number
// it would last almost forever.
void SMonsterType::AddTimedEffect(SDungeonMap& map, const SMonster& monster, int32_t strength,
                                  int32_t duration, uint8_t effectType, uint8_t key, const char* name) const {
  map.AddMonsterEffect(monster.id, ClampShort(strength), static_cast<uint32_t>(std::max(duration, 0)),
                       effectType, key, name);
}

// A disease name that is null or not among the loaded types is ignored without an error.
void SMonsterType::InfectDisease(SDungeonMap& map, const SMonster& monster, const char* disease) const {
  if (game == nullptr || disease == nullptr) return;
  if (const SDiseaseType* type = game->diseaseTypes.Find(disease)) map.AddMonsterDisease(monster.id, *type);
}

void SMonsterType::CureDisease(SDungeonMap& map, const SMonster& monster, const char* disease) const {
  if (game == nullptr || disease == nullptr) return;
  if (const SDiseaseType* type = game->diseaseTypes.Find(disease))
    map.RemoveMonsterDisease(monster.id, *type);
}

// Every missing link, such as no pile or an unknown item type, counts as 0 items.
int32_t SMonsterType::CountCarriedItems(const SDungeonMap& map, const SMonster& monster,
                                        const char* itemType) const {
  if (game == nullptr || itemType == nullptr || monster.pileId == 0) return 0;
  const SItemList* pile = map.FindItemPileById(monster.pileId);
  const SItemType* type = game->FindItemType(itemType);
  if (pile == nullptr || type == nullptr) return 0;
  return pile->CountType(type);
}

// A person speaks with any one of the sounds its appearance names, each equally placed in the
// draw; other monsters use only the idle sound. Returns -1 when there is nothing to play.
int SMonsterType::PlayVoice(int32_t level) const {
  if (game == nullptr || appearance == nullptr) return -1;
  const char* sound = nullptr;
  if (category == kCategoryPerson) {
    const char* named[4];
    int32_t count = 0;
    for (const char* candidate :
         {appearance->attackSound, appearance->hurtSound, appearance->deathSound, appearance->idleSound})
      if (candidate != nullptr) named[count++] = candidate;
    if (count > 0) sound = named[Roll(count)];
  } else {
    sound = appearance->idleSound;
  }
  return sound != nullptr ? game->sounds.Play(sound, level, false) : -1;
}

void SMonsterType::OnUse(SDungeonMap& map, SMonster& monster, SMapEntry* entry) const {
  SExplorationHost* host = map.Exploration();
  if (host == nullptr) return;
  if (category == kCategoryPerson) {
    // A person showing its back can be robbed.
    if (monster.GetFacing() == host->facing / 90) {
      host->QueuePickpocketQuestion(map, monster, entry);
      return;
    }
    host->StopTownsperson(monster);
  }
  host->TalkToMonster(map, entry, monster);
}

// Marks the entry dead, drops the loot, rewards the player and then removes the monster. Loot
// comes first because the monster's position and pile are still needed. A silent death withholds
// only the experience; the kill still counts in the statistics.
void SMonsterType::OnKilled(SDungeonMap& map, SMonster& monster, SMapEntry* entry, SMapEntry* pileEntry,
                            bool silent, bool& changed) const {
  StatsAndAchievements::OnMonsterKilled(name.name != nullptr ? name.name : "");
  SExplorationHost* host = map.Exploration();
  changed = true;
  if (host != nullptr) host->hostilityChanged = 1;
  if (entry != nullptr) entry->flags |= SMapEntry::kFlagDead;
  SItemList* carried = monster.pileId != 0 ? map.FindItemPileById(monster.pileId) : nullptr;
  if (carried != nullptr || loot.lootSpecs.Size() > 0) {
    // A pile entry is demanded only when something may drop; a monster with no pile and no loot
    // specs can die without one.
    if (pileEntry == nullptr) FATAL_ERROR("Objects/SMonsterType", 1666);
    // An existing pile on the entry is reused, so loot from several deaths there gathers in one
    // list.
    SItemList* pile = pileEntry->pileId != 0 ? map.FindItemPileById(pileEntry->pileId) : nullptr;
    if (pile == nullptr && (pile = map.NewItemPile()) != nullptr) {
      pile->x = static_cast<uint8_t>(monster.x);
      pile->y = static_cast<uint8_t>(monster.y);
      // Ties the new pile to the map entry, so that the next look at this entry finds it.
      pileEntry->pileId = pile->id;
      if (host != nullptr)
        host->PlaceItemList(*pile, map, monster.x + map.windowOffsetX, monster.y + map.windowOffsetY);
    }
    // A map whose 255 piles are all taken keeps no loot.
    if (pile != nullptr) {
      if (carried != nullptr) pile->TakeAllFrom(*carried);
      if (game != nullptr) game->GenerateLoot(loot.lootSpecs, *pile);
    }
  }
  if (!silent && game != nullptr) game->player.AddExperience(experience, false);
  // The host gets the monster while the map still has it; after DeleteMonster the reference must
  // not be used.
  if (host != nullptr) host->RemoveMonster(map, monster);
  map.DeleteMonster(monster.id);
  if (host != nullptr) host->monstersChanged = 1;
}
