// Missiles and monster spells: what stops a missile, the line searches the spells aim with, a
// monster's missile and spell reaching their target.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "Daxo/Memory/FatalError.h"
#include "Game/SDungeonMap.h"
#include "Game/SEngineManager.h"
#include "Game/SGameContext.h"
#include "Game/SMapEntry.h"
#include "Game/SMediaVariant.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "MapObjects/SMapObject.h"
#include "Objects/SItemAnimation.h"
#include "Objects/SMonsterAppearance.h"
#include "Objects/SMonsterType.h"
#include "Objects/SSpell.h"
#include "Objects/SSpellEffect.h"
#include "Objects/SSpellEffects.h"
#include "States/SStateGame.h"

namespace {

constexpr int32_t kLineCells = 7;
constexpr int32_t kMissileCells = 8;
constexpr uint8_t kEntryFlagWebOpen = 0x02;

// What an entry id of the cell's map says: 0 none, else the entry or null when the map lacks it.
const SMapEntry* EntryInHolder(const SDungeonMap* holder, uint8_t id) {
  return holder != nullptr && id != 0 ? holder->FindEntryById(id) : nullptr;
}

// The bit has to be set for an entry to count as there; with it clear, the object is treated as
// absent although the cell still names it.
bool IsPresentEntry(const SMapEntry* entry) {
  return (entry->flags & SMapEntry::kFlagReleased) != 0;
}

// A wall's side facing the missile counts as struck when it carries an object that is there: one
// without an entry, with an entry the map lacks, or with a present one.
bool WallSideStruck(const SDungeonMap* holder, const SMapCell& cell, int32_t side) {
  if (cell.GetSideObject(side) == nullptr) return false;
  const uint8_t id = cell.sideEntry[side];
  if (id == 0) return true;
  const SMapEntry* entry = EntryInHolder(holder, id);
  return entry == nullptr || IsPresentEntry(entry);
}

}  // namespace

// Occupants are tested before the centre object, so a cell with a monster stops a missile whatever
// else it holds. The side is set just for a kind 5 centre whose facing side is struck, so a stop
// with side -1 is normal. A null cell answers false, and callers must test for the window's edge
// themselves.
bool SStateGame::StopsMissile(const SMapCell* cell, int32_t x, int32_t y, int32_t direction,
                              int32_t& side) const {
  side = -1;
  if (cell == nullptr) return false;
  if (Occupant(*cell, 1) != 0 || Occupant(*cell, 2) != 0) return true;
  const SMapObject* centre = cell->GetSection3Object();
  if (centre == nullptr) return false;
  const SDungeonMap* holder = GetMapAt(x, y);
  const SMapEntry* entry = EntryInHolder(holder, cell->section3Entry);
  if (entry != nullptr && !IsPresentEntry(entry)) return false;
  switch (centre->kind) {
    case 5: {
      // The struck side is the one opposite the flight: direction 0 meets side 2, direction 3
      // meets side (3 + 2) % 4 = 1. The wall stops the missile even when nothing on that side is
      // struck.
      const int32_t s = (direction + 2) % 4;
      if (WallSideStruck(holder, *cell, s)) side = s;
      return true;
    }
    case 7:
    case 8:
    case 20:
    case 22:
    case 26:
    case 38:
      return centre->IsBlocking(entry);
    case 19:
    case 25:
    case 32:
    case 33:
      return !(x == cellX && y == cellY);
    case 35:
      return entry != nullptr && (entry->flags & kEntryFlagWebOpen) == 0;
    default:
      return false;
  }
}

// Occupied cells are counted and passed over, and a stop by the centre object includes its own
// cell. With free cells at 1 and 2 and a wall at 3 the answer is 2 + 1 = 3.
int32_t SStateGame::CountCellsAhead(int32_t x, int32_t y, int32_t direction) {
  int32_t count = 0;
  for (int32_t i = 1; i <= kLineCells; ++i) {
    const int32_t nx = x + i * kDirectionOffsets[direction][0];
    const int32_t ny = y + i * kDirectionOffsets[direction][1];
    const SMapCell* cell = GetCell(nx, ny);
    if (cell == nullptr) return count;
    int32_t side = -1;
    if (StopsMissile(cell, nx, ny, direction, side) && Occupant(*cell, 1) == 0 && Occupant(*cell, 2) == 0)
      return count + 1;
    ++count;
  }
  return 6;
}

// With monsterSearch the player's cell is the goal, and anything that stops a missile before it
// makes the search fail; without it the first stopping cell is the goal. The out coordinates move
// along with the search, so after false they hold the last cell looked at, possibly one outside
// the window.
bool SStateGame::FindLineTarget(int32_t x, int32_t y, int32_t direction, int32_t& outX, int32_t& outY,
                                bool monsterSearch) {
  outX = x;
  outY = y;
  for (int32_t i = 0; i < kLineCells; ++i) {
    outX += kDirectionOffsets[direction][0];
    outY += kDirectionOffsets[direction][1];
    const SMapCell* cell = GetCell(outX, outY);
    if (cell == nullptr) return false;
    // This has to come before the stop test, or an object that stops missiles in the player's cell
    // would hide the player.
    if (monsterSearch && outX == cellX && outY == cellY) return true;
    int32_t side = -1;
    if (StopsMissile(cell, outX, outY, direction, side)) return !monsterSearch;
  }
  return false;
}

// FindLineTarget drops the side it gets from StopsMissile, so it is worked out again here for a
// kind 5 centre and otherwise stays -1.
bool SStateGame::FindSpellTarget(int32_t x, int32_t y, int32_t direction, int32_t& outX, int32_t& outY,
                                 int32_t& side, bool monsterSearch) {
  side = -1;
  if (!FindLineTarget(x, y, direction, outX, outY, monsterSearch)) return false;
  const SMapCell* cell = GetCell(outX, outY);
  const SMapObject* centre = cell != nullptr ? cell->GetSection3Object() : nullptr;
  if (centre != nullptr && centre->kind == 5) {
    const int32_t s = (direction + 2) % 4;
    if (WallSideStruck(GetMapAt(outX, outY), *cell, s)) side = s;
  }
  return true;
}

// ---- Flights: both kinds move in sub-cell units and draw into a missile slot of their cell's view
// record.

namespace {

// Positions run from 0 to 0xFFFF along each axis of a cell. A step of 0x3000 is 12288 units, so an
// ordinary missile needs five or six steps to cross a cell, and a spell missile, at 24576, two or
// three.
constexpr int32_t kCellUnits = 0x10000;
constexpr int32_t kCentre = 0x8000;
constexpr int32_t kMissileStep = 0x3000;
constexpr int32_t kSpellMissileStep = 0x6000;
constexpr int32_t kSpellMissilePeriod = 50;
constexpr int32_t kArrowDrift = 512;
constexpr int32_t kMissilePlacement = 4000;
constexpr int32_t kNoPlacement = INT32_MIN;

uint16_t VariantIndexOf(const SMediaVariant* variant) {
  return variant != nullptr ? variant->tableIndex : 0;
}

uint16_t AnimationImage(const SItemAnimation* animation, size_t index) {
  return animation != nullptr && index < animation->imageIndexes.size()
             ? uint16_t(animation->imageIndexes[index])
             : 0;
}

uint16_t EffectImage(const SSpellEffect* effect, int32_t frame) {
  return effect != nullptr && frame >= 0 && size_t(frame) < effect->imageIndexes.size()
             ? uint16_t(effect->imageIndexes[size_t(frame)])
             : 0;
}

// The type's wide flag as the occupant places read it.
bool IsWide(const SMonster& monster) {
  return monster.type != nullptr && monster.type->appearance != nullptr &&
         monster.type->appearance->largeSet != 0;
}

}  // namespace

ViewCell* SStateGame::ViewCellAt(int32_t x, int32_t y) {
  // Both coordinates are checked before the index is formed, because an x past the row's end would
  // otherwise land in the next row.
  if (x < 0 || y < 0 || x >= windowSize || y >= windowSize) return nullptr;
  const size_t at = size_t(y) * size_t(windowSize) + size_t(x);
  return at < viewCells.size() ? &viewCells[at] : nullptr;
}

// The slot is found from the action's present cell, so this must run before AdvanceFlight moves
// it, or the old picture would stay behind.
void SStateGame::ClearMissileSlot(const SFpsAction& a) {
  ViewCell* view = ViewCellAt(a.cellX, a.cellY);
  if (view == nullptr) return;
  const int s = a.missileSlot != 0 ? 1 : 0;
  view->occupantImage[s] = 0;
  view->occupantVariant[s] = 0;
  view->occupantX[s] = view->occupantZ[s] = view->occupantHeight[s] = 0;
}

void SStateGame::DrawMissileSlot(const SFpsAction& a, uint16_t image, uint16_t variant, int32_t placement) {
  ViewCell* view = ViewCellAt(a.cellX, a.cellY);
  if (view == nullptr) return;
  const int s = a.missileSlot != 0 ? 1 : 0;
  view->occupantImage[s] = image;
  view->occupantVariant[s] = variant;
  // A position on the far edge (0x10000) is kept inside the cell.
  view->occupantX[s] = std::clamp(a.subX, 0, kCellUnits - 1);
  view->occupantZ[s] = std::clamp(a.subY, 0, kCellUnits - 1);
  view->occupantHeight[s] = placement;
}

// Returns false when the flight is over: it has left the window, or cellsTravelled has reached
// kMissileCells, which counted from 0 is the eighth crossing. A position of 53249 moving up by
// 12288 becomes 65537, so the cell changes and 1 is left over; 12287 moving down becomes -1 and
// enters the next cell at 65535.
bool SStateGame::AdvanceFlight(SFpsAction& a, int32_t distance, bool& crossed) {
  const int32_t* v = kDirectionOffsets[a.direction & 3];
  a.subX += distance * v[0];
  a.subY += distance * v[1];
  int32_t dx = 0, dy = 0;
  if (a.subX < 0)
    dx = -1;
  else if (a.subX >= kCellUnits)
    dx = 1;
  else if (a.subY < 0)
    dy = -1;
  else if (a.subY >= kCellUnits)
    dy = 1;
  crossed = dx != 0 || dy != 0;
  if (!crossed) return true;
  a.cellX += dx;
  a.cellY += dy;
  a.subX -= dx * kCellUnits;
  a.subY -= dy * kCellUnits;
  if (GetCell(a.cellX, a.cellY) == nullptr) return false;
  return ++a.cellsTravelled < kMissileCells;
}

// On the surface, night with a rainStrength of 240 gives 50 + 12 = 62. The division drops
// remainders, so a strength under 20 adds nothing.
int32_t SStateGame::MissilePenalty() const {
  if (surfaceWindow == 0) return 0;
  return (IsNight() ? 50 : 0) + rainStrength / 20;
}

// A hit takes two ticks: the one that meets a target sets struck, the next clears the picture,
// deals the hit and ends the flight. True means the flight is over. The player's hits go to
// ResolvePlayerHit, a monster's to the player or to MissileHitsMonster.
bool SStateGame::TickMissile(SFpsAction& a) {
  SMapCell* cell = GetCell(a.cellX, a.cellY);
  if (cell == nullptr) return true;
  ClearMissileSlot(a);
  const bool inPlayerCell = a.cellX == cellX && a.cellY == cellY;
  if (a.struck != 0) {
    if (a.byPlayer != 0) {
      currentStrike = a;
      ResolvePlayerHit(GetMapAt(a.cellX, a.cellY), cell, a.cellX, a.cellY,
                       (int32_t(DirectionOfAngle(facing)) + 2) % 4, MissilePenalty());
      PlanMonsterTurn(false, 0, 0);
    } else if (a.attacker != nullptr && a.attackerMap != nullptr) {
      // A shooter that died during the flight has left nothing to strike with.
      if (inPlayerCell && game != nullptr)
        SGameContext(game).Player().ReceiveMonsterAttack(*a.attackerMap, *a.attacker, (a.direction + 2) % 4,
                                                         true);
      else if (!inPlayerCell)
        MissileHitsMonster(GetMapAt(a.cellX, a.cellY), cell, *a.attacker, a.cellX, a.cellY);
    }
    return true;
  }
  bool crossed = false;
  if (!AdvanceFlight(a, kMissileStep, crossed)) return true;
  cell = GetCell(a.cellX, a.cellY);
  const bool playerCell = a.cellX == cellX && a.cellY == cellY;
  // The tick that crosses a border skips the stop test, so a missile can strike in a new cell from
  // its next step on. Launching close enough to the border to cross on the first tick therefore
  // keeps a shooter from stopping its own missile.
  if (!crossed) {
    int32_t side = -1;
    const bool stops = StopsMissile(cell, a.cellX, a.cellY, a.direction, side);
    if (a.byPlayer == 0) {
      if (stops || playerCell) a.struck = 1;
    } else {
      if (stops) a.struck = 1;
      // A player's missile without the crossbow flag slides sideways by 512 on each tick that
      // stays in its cell. One that enters at 1 makes five such steps, to 61441, and so drifts
      // 2560 units over that cell.
      if (a.crossbow == 0) {
        const int32_t* drift = kDirectionOffsets[(a.direction + 3) % 4];
        a.subX += kArrowDrift * drift[0];
        a.subY += kArrowDrift * drift[1];
      }
    }
  }
  // A monster's missile is never drawn inside the player's own cell: it hits there unseen.
  if (a.byPlayer == 0 && playerCell) return false;
  const bool arrowOrBolt = a.byPlayer != 0 && a.thrown == 0;
  DrawMissileSlot(a, AnimationImage(a.offAnimation, arrowOrBolt ? 1 : 0), VariantIndexOf(a.offVariant),
                  kMissilePlacement);
  return false;
}

// Unlike in TickMissile, the spell takes effect in the same tick that sets struck; the next step
// just clears the picture and ends the flight.
bool SStateGame::TickSpellMissile(SFpsAction& a) {
  const uint32_t now = Now();
  // A lastStepTime of 0 means no step yet, so the first is made at once. The unsigned difference
  // stays right when the clock wraps: from 0xFFFFFFF0 to 10 is 26, still under the period.
  if (a.lastStepTime != 0 && int32_t(now - a.lastStepTime) < kSpellMissilePeriod) return false;
  a.lastStepTime = now;
  SMapCell* cell = GetCell(a.cellX, a.cellY);
  if (cell == nullptr) return true;
  ClearMissileSlot(a);
  if (a.struck != 0) return true;
  bool crossed = false;
  if (!AdvanceFlight(a, kSpellMissileStep, crossed)) return true;
  if (!crossed) {
    const int32_t x = a.cellX, y = a.cellY, direction = a.direction;
    int32_t side = -1;
    const bool stops = StopsMissile(GetCell(x, y), x, y, direction, side);
    if (a.byPlayer != 0) {
      if (stops) {
        a.struck = 1;
        if (a.spell != nullptr) CastSpell(*a.spell, a.spellPower, true, false, x, y, side);
      }
    } else if (stops || (x == cellX && y == cellY)) {
      a.struck = 1;
      // The caster may have been forgotten during the flight, and then the missile ends without a
      // spell. Power is worked out from the caster's type on arrival, and the final true makes
      // CastMonsterSpell act on this cell instead of launching again.
      SMonster* caster = a.attacker;
      if (a.spell != nullptr && caster != nullptr && caster->type != nullptr)
        CastMonsterSpell(x, y, direction, *caster, *a.spell,
                         caster->type->GetSpellPower(a.attackerMap, *caster), true);
    }
  }
  const int32_t images = a.effect != nullptr ? int32_t(a.effect->imageIndexes.size()) : 0;
  if (a.effect != nullptr && a.effect->byteA == 1 && images >= 2) a.frame = (a.frame + 1) % images;
  DrawMissileSlot(a, EffectImage(a.effect, a.frame), VariantIndexOf(a.effectVariant), a.placement);
  return false;
}

// Has to run before the monster is destroyed, or the actions would keep a dangling pointer. They
// stay in the list and fly on; their ticks test the attacker for null and then strike nothing.
void SStateGame::ForgetMonsterInActions(const SMonster& monster) {
  for (auto& action : fpsActions)
    if (action->attacker == &monster) action->attacker = nullptr;
}

// ---- Monster missiles and spells.

void SStateGame::LaunchMissile(int32_t x, int32_t y, int32_t direction, SMonster& monster,
                               const SSpell& spell, int32_t power) {
  CastMonsterSpell(x, y, direction, monster, spell, power, false);
}

// The result counts places from 0, while Occupant counts them from 1. The monster must stand in
// the cell, since anything else is a fatal error; shared tells whether the other place is taken.
int32_t SStateGame::OccupantSlotOf(int32_t x, int32_t y, const SMonster& monster, bool& shared) {
  SMapCell* cell = GetCell(x, y);
  if (cell == nullptr) FATAL_ERROR("States/SStateGameFps", 3850);
  if (Occupant(*cell, 1) == monster.id) {
    shared = Occupant(*cell, 2) != 0;
    return 0;
  }
  if (Occupant(*cell, 2) != monster.id) FATAL_ERROR("States/SStateGameFps", 3856);
  shared = Occupant(*cell, 1) != 0;
  return 1;
}

// Target kind 1 acts on the caster's own cell, kind 2 on the next cell, and atCell on the given
// one, with the picture following as a separate action. Kind 3 launches a flight when its aimed
// effect is found; without one the player is searched for at once, and the loop's second pass
// applies the spell there.
void SStateGame::CastMonsterSpell(int32_t x, int32_t y, int32_t direction, SMonster& monster,
                                  const SSpell& spell, int32_t power, bool atCell) {
  if (direction < 0 || direction > 3) return;
  for (int32_t attempt = 0; attempt < 2; ++attempt) {
    SDungeonMap* sectionMap = GetMapAt(x, y);
    const bool wide = IsWide(monster);
    const bool self = spell.targetKind == 1;
    const int32_t e = self ? (direction + 2) % 4 : direction;
    if (spell.targetKind == 2 || atCell || self) {
      int32_t tx = x, ty = y;
      if (!atCell && !self) {
        tx += kDirectionOffsets[e][0];
        ty += kDirectionOffsets[e][1];
      }
      bool shared = false;
      // The place is looked up just for a self spell. With atCell set, x and y name the target's
      // cell, where the caster need not stand, and OccupantSlotOf would end in a fatal error.
      const int32_t ownSlot = self ? OccupantSlotOf(x, y, monster, shared) : 0;
      spellCastByPlayer = 0;
      SMapCell* target = GetCell(tx, ty);
      if (target == nullptr) return;
      ApplySpellToCell(spell, power, GetMapAt(tx, ty), target, (e + 2) % 4, tx, ty, -1, sectionMap, !self);
      // The spell has been applied by now, so a missing effect leaves out the picture and nothing
      // else.
      const SSpellEffect* effect = FindSpellEffect(spell.selfAnimation);
      if (effect == nullptr) return;
      SFpsAction& a = AppendFpsAction(5);
      a.byPlayer = 0;
      a.attackerMap = sectionMap;
      a.spell = &spell;
      a.spellPower = power;
      a.direction = e;
      a.effect = effect;
      a.effectVariant = FindMediaVariant(spell.selfVariant);
      a.frame = effect->byteA == 2 ? 1 : 0;
      const int32_t value = SpellPicturePlacement(spell.selfAnimation, kNoPlacement);
      a.placement = value == kNoPlacement ? 2000 : std::max(0, value - 2000);
      a.cellX = tx;
      a.cellY = ty;
      const int32_t* back = kDirectionOffsets[(e + 2) % 4];
      if (!self) {
        a.subX = kCentre + 8000 * back[0];
        a.subY = kCentre + 8000 * back[1];
        a.missileSlot = 0;
      } else {
        // In its own cell, at the edge behind it, beside its partner when it shares the cell.
        const int32_t aside = wide ? 0x4000 : 12000;
        const int32_t* c = kDirectionOffsets[(e + 3) % 4];
        const int32_t sign = !shared ? 0 : ownSlot == 0 ? 1 : -1;
        a.subX = kCentre + 0x7FFF * back[0] + sign * aside * c[0];
        a.subY = kCentre + 0x7FFF * back[1] + sign * aside * c[1];
        a.missileSlot = ownSlot;
      }
      a.lastStepTime = 0;
      return;
    }
    if (spell.targetKind != 3) FATAL_ERROR("States/SStateGameFps", 3921);
    if (const SSpellEffect* effect = FindSpellEffect(spell.aimedAnimation)) {
      bool shared = false;
      const int32_t ownSlot = OccupantSlotOf(x, y, monster, shared);
      SFpsAction& a = AppendFpsAction(6);
      a.byPlayer = 0;
      a.attacker = &monster;
      a.attackerMap = sectionMap;
      a.spell = &spell;
      a.spellPower = power;
      a.effect = effect;
      a.effectVariant = FindMediaVariant(spell.aimedVariant);
      a.placement = SpellPicturePlacement(spell.aimedAnimation, kMissilePlacement);
      a.direction = e;
      a.cellX = x;
      a.cellY = y;
      const int32_t across = wide ? 16000 : 10000;
      const int32_t* s = kDirectionOffsets[(e + 1) % 4];
      const int32_t sign = !shared ? 0 : ownSlot == 0 ? 1 : -1;
      // Starting 8193 ahead puts the missile at 40961, or 24575 going the other way, and the first
      // step of 24576 takes it over the border to 65537 or -1, before the caster could be met as
      // an occupant.
      a.subX = kCentre + sign * across * s[0] + 8193 * kDirectionOffsets[e][0];
      a.subY = kCentre + sign * across * s[1] + 8193 * kDirectionOffsets[e][1];
      a.missileSlot = ownSlot;
      a.cellsTravelled = 0;
      return;
    }
    int32_t tx = 0, ty = 0, side = -1;
    if (!FindSpellTarget(x, y, e, tx, ty, side, true)) return;
    x = tx;
    y = ty;
    atCell = true;
  }
}

void SStateGame::LaunchMonsterMissile(int32_t x, int32_t y, int32_t direction, SDungeonMap& monsterMap,
                                      SMonster& monster, SItemAnimation* animation, SMediaVariant* variant) {
  if (direction < 0 || direction > 3) return;
  bool shared = false;
  const int32_t slot = OccupantSlotOf(x, y, monster, shared);
  SFpsAction& a = AppendFpsAction(2);
  a.byPlayer = 0;
  a.cellX = x;
  a.cellY = y;
  a.direction = direction;
  a.placement = kMissilePlacement;
  a.cellsTravelled = 0;
  a.attacker = &monster;
  a.attackerMap = &monsterMap;
  a.offAnimation = animation;
  a.offVariant = variant;
  a.missileSlot = slot;
  a.subX = a.subY = kCentre;
  if (shared) {
    // Two in a cell shoot from either side of it, each with its own side's picture when there is one.
    const int32_t across = IsWide(monster) ? 16000 : 10000;
    const int32_t* s = kDirectionOffsets[(direction + 1) % 4];
    const int32_t sign = slot == 0 ? 1 : -1;
    a.subX += sign * across * s[0];
    a.subY += sign * across * s[1];
    if (animation != nullptr && animation->name.name != nullptr && game != nullptr) {
      const std::string sideName = std::string(animation->name.name) + (slot == 0 ? "-left" : "-right");
      if (SItemAnimation* side = SGameContext(game).FindItemAnimation(sideName.c_str()))
        a.offAnimation = side;
    }
  }
  // 20481 from the centre is 53249 or 12287, so the first step of 12288 leaves the shooter's own
  // cell before any stop test.
  a.subX += 20481 * kDirectionOffsets[direction][0];
  a.subY += 20481 * kDirectionOffsets[direction][1];
}

// The monster in the first place takes the hit. RemoveMonster moves a second occupant up when the
// first leaves, which this relies on.
void SStateGame::MissileHitsMonster(SDungeonMap* cellMap, SMapCell* cell, SMonster& attacker, int32_t x,
                                    int32_t y) {
  if (cell == nullptr || cellMap == nullptr || Occupant(*cell, 1) == 0 || attacker.type == nullptr) return;
  SMonster* struck = cellMap->FindMonsterById(uint8_t(Occupant(*cell, 1)));
  if (struck == nullptr) FATAL_ERROR("States/SStateGameFps", 4012);
  SEngineManager* engine = game != nullptr ? SGameContext(game).EngineManager() : nullptr;
  const int32_t damage = attacker.type->RollDamage(*cellMap, *struck);
  if (engine != nullptr) engine->eventDamage = damage;
  if (struck->type != nullptr && struck->type->category != 4) {
    SMapEntry* entry = struck->entryId != 0 ? cellMap->FindEntryById(struck->entryId) : nullptr;
    bool changed = false;
    struck->type->OnHit(*cellMap, *struck, entry, x, y, changed);
    // The monster goes into OnKilled with 1 hit point, and killed starts false, so the cell is
    // refreshed here just when OnKilled reports a death.
    if (struck->hitPoints <= 0) {
      struck->hitPoints = 1;
      bool killed = false;
      struck->type->OnKilled(*cellMap, *struck, entry, entry, false, killed);
      if (killed && engine != nullptr) {
        engine->QueueCellRefresh(cellMap, x, y, -1, 1);
        FlushCellRefreshes();
      }
    }
  }
  UpdateTargetInfo();
}
