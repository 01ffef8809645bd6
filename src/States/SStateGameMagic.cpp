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
#include "Game/SMediaStore.h"
#include "Game/SMediaVariant.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "Objects/SEnchantment.h"
#include "Objects/SEnchantmentList.h"
#include "Objects/SItemAnimation.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "Objects/SMonsterType.h"
#include "Objects/SSounds.h"
#include "Objects/SSpell.h"
#include "Objects/SSpellEffect.h"
#include "Objects/SSpellEffects.h"
#include "Objects/SSpells.h"
#include "States/SStateGame.h"

namespace {

// Compared with the weapon's subclass only after its class is known to be weapon, because magic
// items are told apart by subclass values of their own.
constexpr int kStaffSubclass = 7;
// The flags ApplySpellToCell passes with event 16 when a cell has no creature; occupants are
// addressed with 4 and 12 instead.
constexpr int32_t kObjectEvents = 3;

// The spell's names by role: the missile flies with the aimed picture, the cell or portrait shows the
// self picture; the seventh text sounds the cast and the cast sound sounds the effect.
const char* EffectPicture(const SSpell& spell) {
  return spell.selfAnimation;
}
const char* MissilePicture(const SSpell& spell) {
  return spell.aimedAnimation;
}

// Null covers both a spell without a picture name and a name the store does not hold. The casts
// read it as "no picture", so they must then deliver the spell and its sound without an action to
// step.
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
  // The engine keeps these values as shared state, so this has to run right before the matching
  // FireCellEvent; another event in between would overwrite or use them.
  SEngineManager* engine = game != nullptr ? SGameContext(game).EngineManager() : nullptr;
  if (engine == nullptr) return;
  engine->SetEventSpell(spell.name.name, power);
  engine->eventDamage = damage;
}

// What a spell deals to a cell without a creature: the effects that strike objects.
int32_t ObjectDamage(const SSpell& spell, int32_t power) {
  // Each matching effect adds power percent of its per-level strength plus its fixed strength, and
  // the division truncates per effect: power 50 with 30 per level and 5 fixed gives 15 + 5 = 20.
  // The sum is 64 bits wide because the product can exceed 32 bits.
  int64_t sum = 0;
  for (const SEnchantment* effect : spell.effects.entries) {
    if (effect->type == 25 || effect->type == 26 || effect->type == 29 || effect->type == 40)
      sum += int64_t(power) * effect->strengthPerLevel / 100 + effect->strength;
  }
  return int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// One effect with a range is enough to spread the whole spell. The size of the range does not
// matter here or in ApplySplash, which covers the eight neighbouring cells.
bool HasAreaEffect(const SSpell& spell) {
  for (const SEnchantment* effect : spell.effects.entries)
    if (effect->range != 0) return true;
  return false;
}

}  // namespace

// The name must match an entry exactly, including case. An entry of 0 is a real placement and not
// a miss: "bres_massdrain" yields 0 even when the fallback is 4000.
int32_t SStateGame::SpellPicturePlacement(const char* picture, int32_t fallback) {
  static const std::unordered_map<std::string, int32_t> kPlacements = {
      {"bres_fireball-move", 9000},  {"bres_fireball", 5000},     {"bres_curse", 12000},
      {"bres_cursemove", -4000},     {"bres_drainmove", 4000},    {"bres_burninghand", 5000},
      {"bres_harmundeadmove", 7000}, {"bres_harmundead", -8000},  {"bres_lightning", -7000},
      {"bres_magicmissile", 8000},   {"bres_poisoncloud", 10000}, {"bres_poisontarget", -7000},
      {"bres_skullmove", 5000},      {"bres_damageliving", 4000}, {"bres_massdrain", 0},
      {"bres_drainhealth", 0},       {"bres_smitefoe", -6000}};
  // The lookup builds a std::string from the pointer, which must not be null.
  if (picture == nullptr) return fallback;
  auto found = kPlacements.find(picture);
  return found != kPlacements.end() ? found->second : fallback;
}

// ---- Lookups shared with the flights.

const SSpellEffect* SStateGame::FindSpellEffect(const char* name) const {
  return FindEffect(game, name);
}

// A null result is usable: VariantOfAction turns it into index 0 when the picture is drawn.
SMediaVariant* SStateGame::FindMediaVariant(const char* name) const {
  if (game == nullptr || name == nullptr || name[0] == 0) return nullptr;
  return SGameContext(game).Media().FindVariant(name);
}

// ---- Starting a cast: the casting gesture.

namespace {

// Target kinds other than 1 to 4 have no gesture, and StartGesture stops the program on the null.
const char* CastingAnimation(uint8_t targetKind) {
  switch (targetKind) {
    case 1:
      return "bres_fpscastself";
    case 2:
      return "bres_fpscasttouch";
    case 3:
    case 4:
      return "bres_fpscastother";
    default:
      return nullptr;
  }
}

// Frames past the end hold the last image, so callers may count further than the animation is
// long: with 10 images, frame 15 shows image 9. Zero stands for no image.
uint16_t ImageOf(const SItemAnimation* animation, int32_t frame) {
  if (animation == nullptr || animation->imageIndexes.empty()) return 0;
  const size_t at = size_t(std::clamp<int32_t>(frame, 0, int32_t(animation->imageIndexes.size()) - 1));
  return uint16_t(animation->imageIndexes[at]);
}

uint16_t VariantOfAction(const SMediaVariant* variant) {
  return variant != nullptr ? variant->tableIndex : 0;
}

}  // namespace

// Sets up what spell casts and item casts share, with both hands on the casting animation; the
// callers then replace the main hand for a staff or wand. The action keeps a pointer to the spell,
// so the spell must outlive the gesture.
SFpsAction& SStateGame::StartGesture(const SSpell& spell, int32_t power) {
  const char* casting = CastingAnimation(spell.targetKind);
  if (casting == nullptr) FATAL_ERROR("States/SStateGameFps", 3310);
  SFpsAction& a = AppendFpsAction(3);
  a.byPlayer = 1;
  a.spell = &spell;
  a.spellPower = power;
  a.frame = 0;
  // Zero marks an action that has not stepped yet: TickCastGesture then runs at once and plays the
  // opening sound.
  a.lastStepTime = 0;
  a.offAnimation = FindHandAnimation(casting);
  a.mainAnimation = a.offAnimation;
  // The gesture places the casting hand itself, at its full size until the hands rest again.
  dungeonView.forceFullSize = 1;
  return a;
}

// Call this after the animations are final, since the variants are looked up by animation. A hand
// without a paralysed variant keeps the one it has.
void SStateGame::TakeParalysedVariants(SFpsAction& a) {
  if (!IsPlayerParalysed()) return;
  if (SMediaVariant* v = ParalysedVariantOf(a.mainAnimation)) a.mainVariant = v;
  if (SMediaVariant* v = ParalysedVariantOf(a.offAnimation)) a.offVariant = v;
}

void SStateGame::StartSpellCast(const SSpell& spell) {
  if (game == nullptr) return;
  SGameContext context(game);
  const SPlayer& player = context.Player();
  const int32_t skill = SGameContext::Spells(*game).GetCategorySkill(spell.school);
  // A school without a skill casts with power 0. The fortify value is a percentage on top of the
  // skill: skill 60 with 25 gives 60 + 15 = 75, and a strongly negative percentage stops at 0.
  const int32_t value = skill > 0 ? player.GetSkillValue(skill) : 0;
  bool changed = false;
  const int32_t power = std::max(0, value + value * player.GetFortifyMagic(changed) / 100);
  SFpsAction& a = StartGesture(spell, power);
  SItemEntry* weapon = WeaponHandItem();
  // A staff takes over the main hand's picture while the off hand keeps the gesture. mainWeapon
  // stays unset, as the staff only accompanies the spell and is not consumed.
  if (weapon != nullptr && weapon->type != nullptr && weapon->type->itemClass == SItemType::kClassWeapon &&
      weapon->type->subclass == kStaffSubclass) {
    a.mainAnimation = AnimationOf(weapon);
    a.mainVariant = VariantOf(weapon);
    a.withStaff = 1;
  }
  TakeParalysedVariants(a);
}

// Works out the spell from the item's first effect only, found by name. Nothing is consumed here:
// the item pays in TickCastGesture when the spell goes off, so an item without a known spell, or a
// paralysed lunge, costs no charge.
void SStateGame::StartItemCast(SItemEntry* item) {
  if (game == nullptr || item == nullptr || item->type == nullptr) return;
  SGameContext context(game);
  const SItemType& type = *item->type;
  // Ordinary scrolls and wands share the effects of their type, while blank scrolls and empty
  // wands carry their own on the entry.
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
  if (IsPlayerParalysed() && spell->targetKind != 1) {
    SFpsAction& lunge = AppendFpsAction(9);
    lunge.direction = int32_t(DirectionOfAngle(facing));
    return;
  }
  // For items the effect's per-level strength serves directly as the casting power; the player's
  // skill plays no part.
  SFpsAction& a = StartGesture(*spell, effect->strengthPerLevel);
  // Held as a plain pointer until UseUpCastItem clears it, so the entry must stay alive while the
  // gesture rises.
  a.mainWeapon = item;
  if (type.subclass == SItemType::kMagicWand || type.subclass == SItemType::kMagicEmptyWand) {
    a.mainAnimation = AnimationOf(item);
    a.mainVariant = VariantOf(item);
    a.fromItem = 1;
  }
  TakeParalysedVariants(a);
}

// Raises the hands frame by frame, sets the spell off at the top and lowers them again; true tells
// the caller the action is finished. With bare hands, frames 0 to 14 are drawn, the cast falls on
// frame 15, at least 600 ms after the first step, and the count then runs back to 0. A staff or
// wand casts one frame later.
bool SStateGame::TickCastGesture(SFpsAction& a) {
  const uint32_t now = Now();
  // The unsigned subtraction read as signed keeps the comparison right when the clock wraps
  // around.
  if (a.lastStepTime != 0 && int32_t(now - a.lastStepTime) < 40) return false;
  if (a.lastStepTime == 0 && a.spell != nullptr) PlaySound(game, a.spell->text7, 10);
  a.lastStepTime = now;
  const bool handheld = a.fromItem != 0 || a.withStaff != 0;
  // The returning flag is set along with the cast, so the spell goes off and the item pays once
  // per gesture.
  if (a.returning == 0 && a.frame > (handheld ? 15 : 14)) {
    a.returning = 1;
    // The position and side are zeros because without atCell the spell finds its own target from
    // the player's place and facing.
    if (a.spell != nullptr) CastSpell(*a.spell, a.spellPower, false, false, 0, 0, 0);
    UseUpCastItem(a);
  }
  if (a.returning != 0 && a.frame <= 0) {
    UpdateHandSprites(false, false);
    return true;
  }
  SDungeonView& v = dungeonView;
  v.mainHandCentred = 0;
  // The off hand holds the first image throughout. A bare main hand uses the second image of the
  // same animation, while a staff or wand plays its own images on the way up and shows its first
  // on the way down.
  v.offHandImage = ImageOf(a.offAnimation, 0);
  if (!handheld)
    v.mainHandImage = ImageOf(a.mainAnimation, 1);
  else
    v.mainHandImage = a.returning != 0 ? ImageOf(a.mainAnimation, 0) : ImageOf(a.mainAnimation, a.frame);
  v.mainHandVariant = VariantOfAction(a.mainVariant);
  v.offHandVariant = VariantOfAction(a.offVariant);
  v.mainHandTargetWidth = v.offHandTargetWidth = 96;
  // The height grows by 8 a frame and stops at 96, equal to the width: frame 5 gives 40, frames 12
  // and up give 96. On the way down it shrinks again once the frame falls below 12.
  v.mainHandTargetHeight = v.offHandTargetHeight = uint16_t(std::min(a.frame, 12) * 8);
  EaseHands();
  v.offHandMirrored = 0;
  v.twoHanded = 0;
  v.mainHandFixed = 0;
  a.frame += a.returning != 0 ? -1 : 1;
  return false;
}

// Spells cast without an item leave mainWeapon null and end here.
void SStateGame::UseUpCastItem(SFpsAction& a) {
  SItemEntry* item = a.mainWeapon;
  if (a.withStaff != 0 || item == nullptr || item->type == nullptr || game == nullptr) return;
  const SItemType& type = *item->type;
  if (type.itemClass != SItemType::kClassMagicItem) return;
  // A wand stays in the inventory even at 0, while a scroll is removed below whatever its value.
  if (item->value > 0) --item->value;
  // Cleared before the removal, because the entry is destroyed there and the action goes on
  // stepping while the hands sink.
  a.mainWeapon = nullptr;
  if (type.subclass == SItemType::kMagicScroll || type.subclass == SItemType::kMagicBlankScroll)
    SGameContext(game).Player().RemoveEntry(item).reset();
}

// ---- The cast going off.

SFpsAction* SStateGame::CastSpell(const SSpell& spell, int32_t power, bool atCell, bool defer, int32_t x,
                                  int32_t y, int32_t side) {
  // Branches on the target kind: 1 the caster, 2 the cell in front, 3 a missile, 4 a wave along
  // the cells ahead. The result is the last action added by the branch, or null when it has none
  // to hand back; a null does not mean that the spell had no effect.
  if (game == nullptr) return nullptr;
  SPlayer& player = SGameContext(game).Player();
  PlaySound(game, "bsnd_spellcast0", 10);
  const int32_t facingDirection = int32_t(DirectionOfAngle(facing));
  const int32_t kind = spell.targetKind;
  // atCell takes precedence over the kind. Waves and missiles without a picture call back with it
  // set, which leads them to the cell branch instead of into their own again.
  if (kind == 1 && !atCell) {
    spellCastByPlayer = 1;
    player.ReceiveSpell(spell, power, true, 0, false);
    const SSpellEffect* effect = FindEffect(game, EffectPicture(spell));
    if (effect == nullptr) {
      // Normally the picture's first step plays this sound; without an action it has to sound
      // here.
      PlaySound(game, spell.castSound, 10);
      return nullptr;
    }
    SFpsAction& a = AppendFpsAction(4);
    a.spell = &spell;
    a.spellPower = power;
    a.effect = effect;
    a.effectVariant = FindMediaVariant(spell.selfVariant);
    return &a;
  }
  if (kind == 2 || atCell) {
    int32_t tx = x, ty = y, targetSide = side;
    SDungeonMap* cellMap = nullptr;
    SMapCell* cell = nullptr;
    if (atCell) {
      cell = GetCell(x, y);
      cellMap = GetMapAt(x, y);
    } else {
      // Fills in the target's position, the side struck and its map, which a cast at a given cell
      // takes from its arguments and GetMapAt instead.
      cell = GetFacingCell(facingDirection, tx, ty, targetSide, cellMap);
    }
    if (cell == nullptr) return nullptr;  // a touch at the window's edge is lost
    spellCastByPlayer = 1;
    const SSpellEffect* effect = FindEffect(game, EffectPicture(spell));
    // A deferred cell without a picture would never receive the spell: it takes it at once.
    if (!defer || effect == nullptr)
      ApplySpellToCell(spell, power, cellMap, cell, facingDirection, tx, ty, targetSide, cellMap, true);
    if (effect == nullptr) {
      PlaySound(game, spell.castSound, 10);
      return nullptr;
    }
    SFpsAction& a = AppendFpsAction(5);
    a.spell = &spell;
    a.spellPower = power;
    a.direction = facingDirection;
    a.effect = effect;
    a.effectVariant = FindMediaVariant(spell.selfVariant);
    // Effects with this value start on their second image.
    a.frame = effect->byteA == 2 ? 1 : 0;
    a.placement = SpellPicturePlacement(EffectPicture(spell), 4000);
    // Drawn at the far edge of the cell before the target, facing it.
    const int32_t back = (facingDirection + 2) % 4;
    const int32_t dx = kDirectionOffsets[back][0], dy = kDirectionOffsets[back][1];
    // Positions within a cell run up to 0x10000 with 0x8000 as the middle, and the two ends are
    // swapped and pulled inside. With a back offset of -1 in x, the picture's cell is the one
    // before the target and its position 0 becomes 65000, right beside the target; an offset of +1
    // gives 535, and 0 stays in the middle.
    auto edge = [](int32_t v) { return v == 0 ? 65000 : v == 0x10000 ? 535 : v; };
    a.cellX = tx + dx;
    a.cellY = ty + dy;
    a.subX = edge((dx + 1) * 0x8000);
    a.subY = edge((dy + 1) * 0x8000);
    a.lastStepTime = 0;
    return &a;
  }
  if (kind == 4) {
    // The wave covers the cells 1 to n - 1 steps ahead, so a count of 1 or less strikes nothing
    // and returns null.
    const int32_t n = CountCellsAhead(cellX, cellY, facingDirection);
    SFpsAction* last = nullptr;
    uint32_t start = Now();
    for (int32_t i = 1; i < n; ++i) {
      SFpsAction* cellCast =
          CastSpell(spell, power, true, true, cellX + i * kDirectionOffsets[facingDirection][0],
                    cellY + i * kDirectionOffsets[facingDirection][1], -1);
      if (cellCast != nullptr) {
        // In a cell action this flag means that the spell is still to be delivered; TickCellEffect
        // does that when the start time comes.
        cellCast->returning = 1;
        cellCast->lastStepTime = start;
        last = cellCast;
      }
      // The wave speeds up as it goes: the gaps are 440, 380 and 320 ms, so the first four cells
      // start at 0, 440, 820 and 1140. The time advances even for a cell that left no action.
      start += uint32_t(500 - 60 * i);
    }
    return last;
  }
  if (kind == 3) {
    const SSpellEffect* effect = FindEffect(game, MissilePicture(spell));
    if (effect == nullptr) {
      // Without a missile to fly, the first target in line is struck at once.
      int32_t tx = 0, ty = 0, struckSide = -1;
      if (FindSpellTarget(cellX, cellY, facingDirection, tx, ty, struckSide, false))
        CastSpell(spell, power, true, false, tx, ty, struckSide);
      return nullptr;
    }
    SFpsAction& a = AppendFpsAction(6);
    a.spell = &spell;
    a.spellPower = power;
    a.effect = effect;
    a.effectVariant = FindMediaVariant(spell.aimedVariant);
    a.cellX = cellX;
    a.cellY = cellY;
    // The missile starts from the middle of the player's cell. No cell is struck here; the action
    // carries the spell and its power along.
    a.subX = a.subY = 0x8000;
    a.direction = facingDirection;
    a.placement = SpellPicturePlacement(MissilePicture(spell), 4000);
    return &a;
  }
  // Reached only by a target kind outside 1 to 4 that was not cast at a given cell.
  FATAL_ERROR("States/SStateGameFps", 3402);
}

// Shows the picture over the portrait without applying the spell; the caller has to see to the
// spell's effect.
void SStateGame::ShowPotionEffect(const SSpell& spell) {
  const SSpellEffect* effect = FindEffect(game, EffectPicture(spell));
  if (effect == nullptr) {
    PlaySound(game, spell.castSound, 10);
    return;
  }
  SFpsAction& a = AppendFpsAction(4);
  a.spell = &spell;
  a.effect = effect;
  a.effectVariant = FindMediaVariant(spell.selfVariant);
}

void SStateGame::ShowSpellEffect(const SSpell& spell, int32_t power) {
  const int32_t facingDirection = int32_t(DirectionOfAngle(facing));
  // Set before the spell is applied, so that anything reading the flag during the hit sees a spell
  // that is not the player's own.
  spellCastByPlayer = 0;
  // The target is the player's own cell, which ApplySpellToCell answers with ReceiveSpell; the
  // final false keeps the spell from spreading to the neighbours.
  ApplySpellToCell(spell, power, GetMapAt(cellX, cellY), GetCell(cellX, cellY), facingDirection, cellX, cellY,
                   -1, map, false);
  const SSpellEffect* effect = FindEffect(game, EffectPicture(spell));
  if (effect == nullptr) return;
  SFpsAction& a = AppendFpsAction(5);
  a.byPlayer = 0;
  a.spell = &spell;
  a.spellPower = power;
  a.direction = facingDirection;
  a.effect = effect;
  a.effectVariant = FindMediaVariant(spell.selfVariant);
  a.frame = effect->byteA == 2 ? 1 : 0;
  a.placement = 2000;
  a.cellX = cellX;
  a.cellY = cellY;
  // Shifts the picture from the middle of the player's cell towards the facing: 32768 becomes
  // 48768 or 16768 along that axis and stays unchanged on the other.
  a.subX = 0x8000 + 16000 * kDirectionOffsets[facingDirection][0];
  a.subY = 0x8000 + 16000 * kDirectionOffsets[facingDirection][1];
}

// ---- The pictures a spell leaves: over the portrait and in a cell.

void SStateGame::ClearPortraitOverlay() {
  portrait.overlay = nullptr;
  portrait.overlayVariant = nullptr;
  portrait.overlayKeyed = 0;
}

bool SStateGame::TickPortraitEffect(SFpsAction& a) {
  const uint32_t now = Now();
  if (a.lastStepTime != 0 && int32_t(now - a.lastStepTime) < 50) return false;
  if (a.lastStepTime == 0 && a.spell != nullptr) PlaySound(game, a.spell->castSound, 10);
  a.lastStepTime = now;
  const int32_t images = a.effect != nullptr ? int32_t(a.effect->imageIndexes.size()) : 0;
  // The overlay is cleared one step after the last image, which gives that image its full time:
  // six images show from 0 to 250 ms and vanish at 300. An action without an effect counts zero
  // images and ends here, before the effect is dereferenced.
  if (a.frame >= images) {
    ClearPortraitOverlay();
    return true;
  }
  if (game != nullptr)
    portrait.SetOverlay(a.effect->imageIndexes[size_t(a.frame)], VariantOfAction(a.effectVariant));
  ++a.frame;
  return false;
}

bool SStateGame::TickCellEffect(SFpsAction& a) {
  const uint32_t now = Now();
  // A wave's later cells wait for a start time that may lie ahead.
  if (a.lastStepTime != 0 && int32_t(now - a.lastStepTime) < 50) return false;
  // A wave's cell has a start time from the beginning, so its pending flag, not a zero time, marks
  // the first step.
  if ((a.lastStepTime == 0 || a.returning != 0) && a.spell != nullptr)
    PlaySound(game, a.spell->castSound, GetProximityVolume(a.cellX, a.cellY));
  a.lastStepTime = now;
  // Once the picture's cell is outside the window the action ends, and a spell still pending ends
  // with it.
  if (GetCell(a.cellX, a.cellY) == nullptr) return true;
  if (a.returning != 0) {
    // Undoes the step back made in CastSpell: the action stands in the cell before the target, so
    // the target lies one cell further along the direction.
    const int32_t tx = a.cellX + kDirectionOffsets[a.direction & 3][0];
    const int32_t ty = a.cellY + kDirectionOffsets[a.direction & 3][1];
    SMapCell* target = GetCell(tx, ty);
    if (target == nullptr) return true;
    // Cleared so that later steps only draw and the spell lands once.
    a.returning = 0;
    if (a.spell != nullptr)
      ApplySpellToCell(*a.spell, a.spellPower, GetMapAt(tx, ty), target, a.direction, tx, ty, -1, nullptr,
                       true);
  }
  // Has to precede the end test, so that the last image is taken away as well when the action
  // finishes.
  ClearMissileSlot(a);
  const int32_t images = a.effect != nullptr ? int32_t(a.effect->imageIndexes.size()) : 0;
  if (a.frame >= images) return true;
  DrawMissileSlot(a, uint16_t(a.effect->imageIndexes[size_t(a.frame)]), VariantOfAction(a.effectVariant),
                  a.placement);
  ++a.frame;
  return false;
}

// ---- A spell reaching a cell.

namespace {

// The spell on the occupant that the event flags reach (4 the first, 12 the second): damage, the
// spell-hit event and, when it fell, the killed event, both through the cell as a blow's are.
void StrikeOccupant(SStateGame& state, const SSpell& spell, int32_t power, SDungeonMap* cellMap,
                    SMapCell& cell, SMonster& monster, int32_t flags, int32_t x, int32_t y) {
  if (cellMap == nullptr || monster.type == nullptr) return;
  // The event can remove the monster, so the reference must not be used after it; the id is kept
  // to look the monster up again.
  const uint8_t id = monster.id;
  TellEngine(state.game, spell, power, spell.GetDamage(power, cellMap, &monster));
  state.FireCellEvent(SMonsterType::kEventSpell, flags, cellMap, &cell, x, y, -1, false, nullptr);
  SMonster* after = cellMap->FindMonsterById(id);
  // The killed event needs the same monster still standing in the addressed place. If another has
  // taken that place, the flags would report the wrong one as killed.
  if (after != nullptr && after->hitPoints <= 0 && SStateGame::OccupantOfFlags(cell, flags) == id)
    state.FireCellEvent(SMonsterType::kEventKilled, flags, cellMap, &cell, x, y, -1, false, nullptr);
}

// A cell naming an occupant that its map does not hold is treated as corrupt state and stops the
// program. A null map does the same, as this runs before StrikeOccupant can test it.
SMonster& OccupantMonster(SDungeonMap* cellMap, uint16_t id) {
  SMonster* monster = cellMap != nullptr ? cellMap->FindMonsterById(uint8_t(id)) : nullptr;
  if (monster == nullptr) FATAL_ERROR("States/SStateGameFps", 3517);
  return *monster;
}

}  // namespace

void SStateGame::ApplySpellToCell(const SSpell& spell, int32_t power, SDungeonMap* cellMap, SMapCell* cell,
                                  int32_t direction, int32_t x, int32_t y, int32_t side, SDungeonMap*,
                                  bool splash) {
  // The player's own cell is tested first, then creatures, and only a cell without either passes
  // the spell to its objects. The side struck matters for that last case alone.
  if (game == nullptr || cell == nullptr) return;
  if (x == cellX && y == cellY) {
    SGameContext(game).Player().ReceiveSpell(spell, power, false, direction, false);
  } else if (Occupant(*cell, 1) != 0) {
    // With no second occupant the selection falls back to the first place before the events run.
    if (selectedTarget == 1 && Occupant(*cell, 2) == 0) selectedTarget = 0;
    // Remembered because the first strike can change who stands where. If 7 falls and 9 moves up
    // from the second place, the first place now holds a different id and 9 still gets its hit; if
    // 7 stands alone and survives, the equal id prevents a second hit.
    const uint16_t firstId = Occupant(*cell, 1);
    StrikeOccupant(*this, spell, power, cellMap, *cell, OccupantMonster(cellMap, firstId), 4, x, y);
    if (Occupant(*cell, 2) != 0)
      StrikeOccupant(*this, spell, power, cellMap, *cell, OccupantMonster(cellMap, Occupant(*cell, 2)), 12, x,
                     y);
    else if (Occupant(*cell, 1) != 0 && Occupant(*cell, 1) != firstId)
      StrikeOccupant(*this, spell, power, cellMap, *cell, OccupantMonster(cellMap, Occupant(*cell, 1)), 4, x,
                     y);
  } else {
    TellEngine(game, spell, power, ObjectDamage(spell, power));
    FireCellEvent(16, kObjectEvents, cellMap, cell, x, y, side, false, nullptr);
  }
  // Runs after the direct hit, so the neighbours are examined as the events of that hit left them.
  if (splash && HasAreaEffect(spell)) ApplySplash(spell, power, direction, x, y);
}

// Visits the eight cells around the target, skipping those outside the window. Cells without the
// player or a creature are left out, so objects feel only the direct hit.
void SStateGame::ApplySplash(const SSpell& spell, int32_t power, int32_t direction, int32_t x, int32_t y) {
  for (int32_t dy = -1; dy <= 1; ++dy)
    for (int32_t dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      SMapCell* cell = GetCell(x + dx, y + dy);
      if (cell == nullptr) continue;
      // The player is recognised by position, as in the direct hit, and not through the cell's
      // occupants.
      const bool player = x + dx == cellX && y + dy == cellY;
      // Neighbours get half the power, rounded down: 75 becomes 37.
      if (player || Occupant(*cell, 1) != 0)
        ApplySplashToCell(spell, power / 2, GetMapAt(x + dx, y + dy), cell, direction, x + dx, y + dy);
    }
}

// Does not spread any further itself, which keeps a splash to a single ring of cells.
void SStateGame::ApplySplashToCell(const SSpell& spell, int32_t power, SDungeonMap* cellMap, SMapCell* cell,
                                   int32_t direction, int32_t x, int32_t y) {
  if (game == nullptr || cell == nullptr) return;
  if (x == cellX && y == cellY) {
    // The last argument is the one difference from a direct hit on the player, where it is false.
    SGameContext(game).Player().ReceiveSpell(spell, power, false, direction, true);
    return;
  }
  if (Occupant(*cell, 1) != 0)
    StrikeOccupant(*this, spell, power, cellMap, *cell, OccupantMonster(cellMap, Occupant(*cell, 1)), 4, x,
                   y);
  // The second place is read only now, since the events of the first strike may have emptied it.
  if (Occupant(*cell, 2) != 0)
    StrikeOccupant(*this, spell, power, cellMap, *cell, OccupantMonster(cellMap, Occupant(*cell, 2)), 12, x,
                   y);
}
