// Spell casting in the first-person view: the player's casts, the pictures they leave and the spell
// reaching a cell, its occupants and, with splash, the cells around it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "Daxo/Memory/FatalError.h"
#include "Game/SDungeonMap.h"
#include "Game/SEngineManager.h"
#include "Game/SGameContext.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "Objects/SEnchantment.h"
#include "Objects/SEnchantmentList.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "Objects/SSounds.h"
#include "Objects/SSpell.h"
#include "Objects/SSpellEffect.h"
#include "Objects/SSpellEffects.h"
#include "Objects/SSpells.h"
#include "States/SStateGame.h"

namespace {

constexpr int32_t kMonsterEventFirst = 4;
constexpr int32_t kMonsterEventSecond = 12;
constexpr int32_t kObjectEvents = 3;

// The spell's names by role: the missile flies with the aimed picture, the cell or portrait shows the
// self picture; the seventh text sounds the cast and the cast sound sounds the effect.
const char* EffectPicture(const SSpell& spell) {
  return spell.selfAnimation;
}
const char* MissilePicture(const SSpell& spell) {
  return spell.aimedAnimation;
}

const SSpellEffect* FindEffect(SGame* game, const char* name) {
  if (game == nullptr || name == nullptr || name[0] == 0) return nullptr;
  return SGameContext(game).SpellEffects().Find(name);
}

void PlaySound(SGame* game, const char* name, int32_t level) {
  if (game != nullptr && name != nullptr && name[0] != 0)
    SGameContext(game).Sounds().Play(name, level, false);
}

// The script engine learns the spell, its power and the damage before an event.
void TellEngine(SGame* game, const SSpell& spell, int32_t power, int32_t damage) {
  SEngineManager* engine = game != nullptr ? SGameContext(game).EngineManager() : nullptr;
  if (engine == nullptr) return;
  engine->SetEventSpell(spell.name.name, power);
  engine->eventDamage = damage;
}

// What a spell deals to a cell without a creature: the effects that strike objects.
int32_t ObjectDamage(const SSpell& spell, int32_t power) {
  int64_t sum = 0;
  for (const SEnchantment* effect : spell.effects.entries) {
    if (effect->type == 25 || effect->type == 26 || effect->type == 29 || effect->type == 40)
      sum += int64_t(power) * effect->strengthPerLevel / 100 + effect->strength;
  }
  return int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

bool HasAreaEffect(const SSpell& spell) {
  for (const SEnchantment* effect : spell.effects.entries)
    if (effect->range != 0) return true;
  return false;
}

}  // namespace

int32_t SStateGame::SpellPicturePlacement(const char* picture, int32_t fallback) {
  static const std::unordered_map<std::string, int32_t> kPlacements = {
      {"bres_fireball-move", 9000},  {"bres_fireball", 5000},     {"bres_curse", 12000},
      {"bres_cursemove", -4000},     {"bres_drainmove", 4000},    {"bres_burninghand", 5000},
      {"bres_harmundeadmove", 7000}, {"bres_harmundead", -8000},  {"bres_lightning", -7000},
      {"bres_magicmissile", 8000},   {"bres_poisoncloud", 10000}, {"bres_poisontarget", -7000},
      {"bres_skullmove", 5000},      {"bres_damageliving", 4000}, {"bres_massdrain", 0},
      {"bres_drainhealth", 0},       {"bres_smitefoe", -6000}};
  if (picture == nullptr) return fallback;
  auto found = kPlacements.find(picture);
  return found != kPlacements.end() ? found->second : fallback;
}

// ---- Starting a cast.

void SStateGame::StartSpellCast(const SSpell& spell) {
  if (game == nullptr) return;
  SGameContext context(game);
  const SPlayer& player = context.Player();
  const int32_t skill = SGameContext::Spells(*game).GetCategorySkill(spell.school);
  const int32_t value = skill > 0 ? player.GetSkillValue(skill) : 0;
  bool changed = false;
  const int32_t power = std::max(0, value + value * player.GetFortifyMagic(changed) / 100);
  if (spell.targetKind < 1 || spell.targetKind > 4) FATAL_ERROR("States/SStateGameFps", 3310);
  PlaySound(game, spell.text7, 10);
  CastSpell(spell, power, false, false, 0, 0, 0);
}

void SStateGame::StartItemCast(SItemEntry* item) {
  if (game == nullptr || item == nullptr || item->type == nullptr) return;
  SGameContext context(game);
  SPlayer& player = context.Player();
  const SItemType& type = *item->type;
  const SEnchantmentList* list = nullptr;
  if (type.subclass == SItemType::kMagicScroll || type.subclass == SItemType::kMagicWand)
    list = type.effects.get();
  else if (type.subclass == SItemType::kMagicBlankScroll || type.subclass == SItemType::kMagicEmptyWand)
    list = item->effects.get();
  else
    return;
  const SEnchantment* effect = list != nullptr && !list->Empty() ? list->First() : nullptr;
  const SSpell* spell =
      effect != nullptr && effect->name != nullptr ? SGameContext::Spells(*game).Find(effect->name) : nullptr;
  if (spell == nullptr) return;
  // A paralysed hand only lunges with anything but a spell on oneself.
  if (!player.effects[SPlayer::kCategoryParalysis].empty() && spell->targetKind != 1) return;
  if (spell->targetKind < 1 || spell->targetKind > 4) FATAL_ERROR("States/SStateGameFps", 3310);
  PlaySound(game, spell->text7, 10);
  CastSpell(*spell, effect->strengthPerLevel, false, false, 0, 0, 0);
  if (type.itemClass != SItemType::kClassMagicItem) return;
  if (item->value > 0) --item->value;
  if (type.subclass == SItemType::kMagicScroll || type.subclass == SItemType::kMagicBlankScroll)
    player.RemoveEntry(item).reset();
}

// ---- The cast going off.

void SStateGame::CastSpell(const SSpell& spell, int32_t power, bool atCell, bool defer, int32_t x, int32_t y,
                           int32_t side) {
  if (game == nullptr) return;
  SPlayer& player = SGameContext(game).Player();
  PlaySound(game, "bsnd_spellcast0", 10);
  const int32_t facingDirection = int32_t(DirectionOfAngle(facing));
  const int32_t kind = spell.targetKind;
  if (kind == 1 && !atCell) {
    spellCastByPlayer = 1;
    player.ReceiveSpell(spell, power, true, 0, false);
    if (FindEffect(game, EffectPicture(spell)) != nullptr)
      portraitEffect = EffectPicture(spell);
    else
      PlaySound(game, spell.castSound, 10);
    return;
  }
  if (kind == 2 || atCell) {
    int32_t tx = x, ty = y, targetSide = side;
    SDungeonMap* cellMap = nullptr;
    SMapCell* cell = nullptr;
    if (atCell) {
      cell = GetCell(x, y);
      cellMap = GetMapAt(x, y);
    } else {
      cell = GetFacingCell(facingDirection, tx, ty, targetSide, cellMap);
    }
    if (cell == nullptr) return;  // a touch at the window's edge is lost
    spellCastByPlayer = 1;
    if (!defer)
      ApplySpellToCell(spell, power, cellMap, cell, facingDirection, tx, ty, targetSide, cellMap, true);
    const SSpellEffect* picture = FindEffect(game, EffectPicture(spell));
    if (picture == nullptr) {
      PlaySound(game, spell.castSound, 10);
      return;
    }
    // Drawn at the far edge of the cell before the target, facing it.
    const int32_t back = (facingDirection + 2) % 4;
    cellEffects.push_back(CellEffect{tx + kDirectionOffsets[back][0], ty + kDirectionOffsets[back][1],
                                     EffectPicture(spell),
                                     SpellPicturePlacement(EffectPicture(spell), 4000)});
    return;
  }
  if (kind == 4) {
    const int32_t n = CountCellsAhead(cellX, cellY, facingDirection);
    // Each cell of the wave takes the spell at once until its pictures can roll along the line.
    for (int32_t i = 1; i < n; ++i)
      CastSpell(spell, power, true, false, cellX + i * kDirectionOffsets[facingDirection][0],
                cellY + i * kDirectionOffsets[facingDirection][1], -1);
    return;
  }
  if (kind == 3) {
    // A missile with a picture strikes where its flight would stop until flights are drawn.
    int32_t tx = 0, ty = 0, struckSide = -1;
    if (FindSpellTarget(cellX, cellY, facingDirection, tx, ty, struckSide, false)) {
      if (FindEffect(game, MissilePicture(spell)) != nullptr)
        cellEffects.push_back(
            CellEffect{tx, ty, MissilePicture(spell), SpellPicturePlacement(MissilePicture(spell), 4000)});
      CastSpell(spell, power, true, false, tx, ty, struckSide);
    }
    return;
  }
  FATAL_ERROR("States/SStateGameFps", 3402);
}

void SStateGame::ShowPotionEffect(const SSpell& spell) {
  if (FindEffect(game, EffectPicture(spell)) != nullptr)
    portraitEffect = EffectPicture(spell);
  else
    PlaySound(game, spell.castSound, 10);
}

void SStateGame::ShowSpellEffect(const SSpell& spell, int32_t power) {
  const int32_t facingDirection = int32_t(DirectionOfAngle(facing));
  spellCastByPlayer = 0;
  ApplySpellToCell(spell, power, GetMapAt(cellX, cellY), GetCell(cellX, cellY), facingDirection, cellX, cellY,
                   -1, map, false);
  if (FindEffect(game, EffectPicture(spell)) != nullptr)
    cellEffects.push_back(CellEffect{cellX, cellY, EffectPicture(spell), 2000});
}

// ---- A spell reaching a cell.

namespace {

// The spell on one occupant: damage, the spell-hit event and, when it fell, the killed event.
void StrikeOccupant(SStateGame& state, const SSpell& spell, int32_t power, SDungeonMap* cellMap,
                    SMapCell* cell, SMonster& monster, int32_t flags, int32_t x, int32_t y, int32_t side) {
  const uint8_t id = monster.id;
  TellEngine(state.game, spell, power, spell.GetDamage(power, cellMap, &monster));
  state.FireCellEvent(16, flags, cellMap, cell, x, y, side, false, nullptr);
  SMonster* after = cellMap != nullptr ? cellMap->FindMonsterById(id) : nullptr;
  if (after != nullptr && after->hitPoints <= 0)
    state.FireCellEvent(64, flags, cellMap, cell, x, y, side, false, nullptr);
}

SMonster& OccupantMonster(SDungeonMap* cellMap, uint16_t id) {
  SMonster* monster = cellMap != nullptr ? cellMap->FindMonsterById(uint8_t(id)) : nullptr;
  if (monster == nullptr) FATAL_ERROR("States/SStateGameFps", 3517);
  return *monster;
}

}  // namespace

void SStateGame::ApplySpellToCell(const SSpell& spell, int32_t power, SDungeonMap* cellMap, SMapCell* cell,
                                  int32_t direction, int32_t x, int32_t y, int32_t side, SDungeonMap*,
                                  bool splash) {
  if (game == nullptr || cell == nullptr) return;
  if (x == cellX && y == cellY) {
    SGameContext(game).Player().ReceiveSpell(spell, power, false, direction, false);
  } else if (Occupant(*cell, 1) != 0) {
    if (selectedTarget == 1 && Occupant(*cell, 2) == 0) selectedTarget = 0;
    const uint16_t firstId = Occupant(*cell, 1);
    StrikeOccupant(*this, spell, power, cellMap, cell, OccupantMonster(cellMap, firstId), kMonsterEventFirst,
                   x, y, side);
    if (Occupant(*cell, 2) != 0)
      StrikeOccupant(*this, spell, power, cellMap, cell, OccupantMonster(cellMap, Occupant(*cell, 2)),
                     kMonsterEventSecond, x, y, side);
    else if (Occupant(*cell, 1) != 0 && Occupant(*cell, 1) != firstId)
      StrikeOccupant(*this, spell, power, cellMap, cell, OccupantMonster(cellMap, Occupant(*cell, 1)),
                     kMonsterEventFirst, x, y, side);
  } else {
    TellEngine(game, spell, power, ObjectDamage(spell, power));
    FireCellEvent(16, kObjectEvents, cellMap, cell, x, y, side, false, nullptr);
  }
  if (splash && HasAreaEffect(spell)) ApplySplash(spell, power, direction, x, y);
}

void SStateGame::ApplySplash(const SSpell& spell, int32_t power, int32_t direction, int32_t x, int32_t y) {
  for (int32_t dy = -1; dy <= 1; ++dy)
    for (int32_t dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      SMapCell* cell = GetCell(x + dx, y + dy);
      if (cell == nullptr) continue;
      const bool player = x + dx == cellX && y + dy == cellY;
      if (player || Occupant(*cell, 1) != 0)
        ApplySplashToCell(spell, power / 2, GetMapAt(x + dx, y + dy), cell, direction, x + dx, y + dy);
    }
}

void SStateGame::ApplySplashToCell(const SSpell& spell, int32_t power, SDungeonMap* cellMap, SMapCell* cell,
                                   int32_t direction, int32_t x, int32_t y) {
  if (game == nullptr || cell == nullptr) return;
  if (x == cellX && y == cellY) {
    SGameContext(game).Player().ReceiveSpell(spell, power, false, direction, true);
    return;
  }
  if (Occupant(*cell, 1) != 0)
    StrikeOccupant(*this, spell, power, cellMap, cell, OccupantMonster(cellMap, Occupant(*cell, 1)),
                   kMonsterEventFirst, x, y, -1);
  if (Occupant(*cell, 2) != 0)
    StrikeOccupant(*this, spell, power, cellMap, cell, OccupantMonster(cellMap, Occupant(*cell, 2)),
                   kMonsterEventSecond, x, y, -1);
}
