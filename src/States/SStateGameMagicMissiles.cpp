// Missiles and monster spells: what stops a missile, the line searches the spells aim with, a
// monster's missile and spell reaching their target.
#include <cstdint>

#include "Daxo/Memory/FatalError.h"
#include "Game/SDungeonMap.h"
#include "Game/SEngineManager.h"
#include "Game/SGameContext.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "MapObjects/SMapObject.h"
#include "Objects/SMonsterType.h"
#include "Objects/SSpell.h"
#include "States/SStateGame.h"

namespace {

constexpr int32_t kLineCells = 7;
constexpr int32_t kMissileCells = 8;
constexpr uint8_t kEntryFlagWebOpen = 0x02;

// What an entry id of the cell's map says: 0 none, else the entry or null when the map lacks it.
const SMapEntry* EntryOf(const SDungeonMap* holder, uint8_t id) {
  return holder != nullptr && id != 0 ? holder->FindEntryById(id) : nullptr;
}

bool IsPresentEntry(const SMapEntry* entry) {
  return (entry->flags & SMapEntry::kFlagReleased) != 0;
}

// A wall's side facing the missile counts as struck when it carries an object that is there: one
// without an entry, with an entry the map lacks, or with a present one.
bool WallSideStruck(const SDungeonMap* holder, const SMapCell& cell, int32_t side) {
  if (cell.GetSideObject(side) == nullptr) return false;
  const uint8_t id = cell.sideEntry[side];
  if (id == 0) return true;
  const SMapEntry* entry = EntryOf(holder, id);
  return entry == nullptr || IsPresentEntry(entry);
}

}  // namespace

bool SStateGame::StopsMissile(const SMapCell* cell, int32_t x, int32_t y, int32_t direction,
                              int32_t& side) const {
  side = -1;
  if (cell == nullptr) return false;
  if (Occupant(*cell, 1) != 0 || Occupant(*cell, 2) != 0) return true;
  const SMapObject* centre = cell->GetSection3Object();
  if (centre == nullptr) return false;
  const SDungeonMap* holder = GetMapAt(x, y);
  const SMapEntry* entry = EntryOf(holder, cell->section3Entry);
  if (entry != nullptr && !IsPresentEntry(entry)) return false;
  switch (centre->kind) {
    case 5: {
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

bool SStateGame::FindLineTarget(int32_t x, int32_t y, int32_t direction, int32_t& outX, int32_t& outY,
                                bool monsterSearch) {
  outX = x;
  outY = y;
  for (int32_t i = 0; i < kLineCells; ++i) {
    outX += kDirectionOffsets[direction][0];
    outY += kDirectionOffsets[direction][1];
    const SMapCell* cell = GetCell(outX, outY);
    if (cell == nullptr) return false;
    if (monsterSearch && outX == cellX && outY == cellY) return true;
    int32_t side = -1;
    if (StopsMissile(cell, outX, outY, direction, side)) return !monsterSearch;
  }
  return false;
}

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

// ---- Monster missiles and spells.

void SStateGame::LaunchMissile(int32_t x, int32_t y, int32_t direction, SMonster& monster,
                               const SSpell& spell, int32_t power) {
  CastMonsterSpell(x, y, direction, monster, spell, power, false);
}

// Until flights are drawn, a monster's spell strikes where its flight would stop.
void SStateGame::CastMonsterSpell(int32_t x, int32_t y, int32_t direction, SMonster& monster,
                                  const SSpell& spell, int32_t power, bool atCell) {
  for (int32_t attempt = 0; attempt < 2; ++attempt) {
    const bool self = spell.targetKind == 1;
    const int32_t e = self ? (direction + 2) % 4 : direction;
    if (spell.targetKind == 2 || atCell || self) {
      int32_t tx = x, ty = y;
      if (!atCell && !self) {
        tx += kDirectionOffsets[e][0];
        ty += kDirectionOffsets[e][1];
      }
      spellCastByPlayer = 0;
      ApplySpellToCell(spell, power, GetMapAt(tx, ty), GetCell(tx, ty), (e + 2) % 4, tx, ty, -1,
                       GetMapAt(tx, ty), !self);
      return;
    }
    if (spell.targetKind != 3) FATAL_ERROR("States/SStateGameFps", 3921);
    int32_t tx = 0, ty = 0, side = -1;
    if (!FindSpellTarget(x, y, e, tx, ty, side, true)) return;
    x = tx;
    y = ty;
    atCell = true;
  }
  (void)monster;
}

void SStateGame::LaunchMonsterMissile(int32_t x, int32_t y, int32_t direction, SDungeonMap& monsterMap,
                                      SMonster& monster, SItemAnimation*, SMediaVariant*) {
  if (direction < 0 || direction > 3) return;
  // Until flights are drawn the missile lands at once on the first cell that stops it.
  int32_t mx = x, my = y;
  for (int32_t i = 0; i < kMissileCells; ++i) {
    mx += kDirectionOffsets[direction][0];
    my += kDirectionOffsets[direction][1];
    SMapCell* cell = GetCell(mx, my);
    if (cell == nullptr) return;
    if (mx == cellX && my == cellY) {
      if (game != nullptr)
        SGameContext(game).Player().ReceiveMonsterAttack(monsterMap, monster, (direction + 2) % 4, true);
      return;
    }
    int32_t side = -1;
    if (StopsMissile(cell, mx, my, direction, side)) {
      MissileHitsMonster(GetMapAt(mx, my), cell, monster, mx, my);
      return;
    }
  }
}

void SStateGame::MissileHitsMonster(SDungeonMap* cellMap, SMapCell* cell, SMonster& attacker, int32_t x,
                                    int32_t y) {
  if (cell == nullptr || cellMap == nullptr || Occupant(*cell, 1) == 0 || attacker.type == nullptr) return;
  SMonster* struck = cellMap->FindMonsterById(uint8_t(Occupant(*cell, 1)));
  if (struck == nullptr) FATAL_ERROR("States/SStateGameFps", 4012);
  SEngineManager* engine = game != nullptr ? SGameContext(game).EngineManager() : nullptr;
  const int32_t damage = attacker.type->RollDamage(*cellMap, *struck);
  if (engine != nullptr) engine->eventDamage = damage;
  if (struck->type == nullptr || struck->type->category == 4) return;
  SMapEntry* entry = struck->entryId != 0 ? cellMap->FindEntryById(struck->entryId) : nullptr;
  bool changed = false;
  struck->type->OnHit(*cellMap, *struck, entry, x, y, changed);
  if (struck->hitPoints > 0) return;
  struck->hitPoints = 1;
  bool killed = false;
  struck->type->OnKilled(*cellMap, *struck, entry, entry, false, killed);
  if (killed && engine != nullptr) {
    engine->QueueCellRefresh(cellMap, x, y, -1, 1);
    FlushCellRefreshes();
  }
}
