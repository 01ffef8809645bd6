// Monster turns: planning who does what around the player, carrying the moves and attacks out, and
// the active-monster list the monster rules reach.
#include <algorithm>
#include <cstdlib>

#include "Core/Preferences.h"
#include "Core/Random.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SDungeonMap.h"
#include "Game/SGameContext.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "Game/SMonsterEffectList.h"
#include "Game/SPlayer.h"
#include "MapObjects/SMapObject.h"
#include "Objects/SMonsterAppearance.h"
#include "Objects/SMonsterType.h"
#include "States/SStateGame.h"

namespace {

// Plans and runs the monsters' turns around the player. PlanMonsterTurn collects one record per
// monster near a cell into activeMonsterList, lets every record pick its action before any picks a
// step, then turns the steps into speeds. MonsterTurn afterwards advances the records call by call
// and drops those that finish; a new plan is refused until the list is empty. Records point at
// monsters they do not own, so the removal methods at the end take a record out by the monster's
// address. The kind field of a record drives nearly every branch and changes as the turn goes on.
constexpr uint8_t kTownsfolk = SMonsterType::kCategoryPerson;
constexpr uint8_t kEffectParalysis = 28;
constexpr int32_t kCell = 65536;

// The direction of a monster as seen from the centre, by the signs of its offset (row, column).
constexpr int32_t kDirectionBySign[3][3] = {{7, 0, 1}, {6, 0, 2}, {5, 4, 3}};

// Step candidates per direction and preference set; (0, 0) gives up.
constexpr int32_t kSteps[8][2][3][2] = {
    {{{0, 1}, {-1, 0}, {1, 0}}, {{0, 1}, {1, 0}, {-1, 0}}},
    {{{-1, 0}, {0, 1}, {0, 0}}, {{0, 1}, {-1, 0}, {0, 0}}},
    {{{-1, 0}, {0, -1}, {0, 1}}, {{-1, 0}, {0, 1}, {0, -1}}},
    {{{-1, 0}, {0, -1}, {0, 0}}, {{0, -1}, {-1, 0}, {0, 0}}},
    {{{0, -1}, {-1, 0}, {1, 0}}, {{0, -1}, {1, 0}, {-1, 0}}},
    {{{1, 0}, {0, -1}, {0, 0}}, {{0, -1}, {1, 0}, {0, 0}}},
    {{{1, 0}, {0, -1}, {0, 1}}, {{1, 0}, {0, 1}, {0, -1}}},
    {{{1, 0}, {0, 1}, {0, 0}}, {{0, 1}, {1, 0}, {0, 0}}},
};

int32_t Sign(int32_t v) {
  return (v > 0) - (v < 0);
}

// A monster tied to a map entry counts as present only once that entry carries the released flag.
// An entry id that no longer resolves counts as present too, so a lost entry does not hide its
// monster.
bool IsMonsterPresent(const SDungeonMap* holder, const SMonster& monster) {
  if (monster.entryId == 0 || holder == nullptr) return true;
  const SMapEntry* entry = holder->FindEntryById(monster.entryId);
  return entry == nullptr || (entry->flags & SMapEntry::kFlagReleased) != 0;
}

bool IsTownsperson(const SMonster& monster) {
  return monster.type != nullptr && monster.type->category == kTownsfolk;
}

}  // namespace

// Draws from the state's own generator when it has one, otherwise from the game's. Without either
// the result is 0, so percentage tests such as CombatRandom(100) < 30 then succeed.
int32_t SStateGame::CombatRandom(int32_t n) {
  if (n <= 0) return 0;
  Random* source = random != nullptr ? random : game != nullptr ? SGameContext(game).GetRandom() : nullptr;
  return source != nullptr ? source->Next(n) : 0;
}

void SStateGame::SyncCombatCounts() {
  activeMonsters = activeMonsterList.size();
  monstersActing = AreMonstersActing();
}

// ---- Planning.

void SStateGame::InsertAtRandom(MonsterTurnList& list, std::unique_ptr<SMonsterTurn> record) {
  // The bound is size + 1 so that the end is a possible place too: with two records the index is
  // 0, 1 or 2.
  const int32_t at = CombatRandom(int32_t(list.size()) + 1);
  list.insert(list.begin() + at, std::move(record));
}

// A regular call plans around the player's cell, an early one around the cell passed in. Each
// refusal at the top leaves the list untouched; most of them set monsterTurnPending so that the
// wish for a turn is remembered.
void SStateGame::PlanMonsterTurn(bool early, int32_t x, int32_t y) {
  if (pendingActions != 0) {
    if (!earlyTurn) monsterTurnPending = true;
    return;
  }
  if (!activeMonsterList.empty()) {
    monsterTurnPending = true;
    return;
  }
  if (!early && AreMonstersActing()) {
    if (!earlyTurn) monsterTurnPending = true;
    return;
  }
  monsterTurnPending = false;
  int32_t cx = x, cy = y;
  if (!early) {
    // An early plan already stood for this turn, so the regular call only uses up the mark. This
    // is reached with an empty list, for example when the early plan found no monsters.
    if (earlyTurn) {
      earlyTurn = false;
      return;
    }
    cx = cellX;
    cy = cellY;
  }
  creatureSoundType = nullptr;
  MonsterTurnList first, second;
  // Up to seven cells each way, cut to the window: with cx = 3 the columns run from 0 to 10.
  const int32_t x0 = std::max(cx - 7, 0), x1 = std::min(cx + 7, windowSize - 1);
  const int32_t y0 = std::max(cy - 7, 0), y1 = std::min(cy + 7, windowSize - 1);
  for (int32_t wy = y0; wy <= y1; ++wy) {
    for (int32_t wx = x0; wx <= x1; ++wx) {
      SMapCell* cell = GetCell(wx, wy);
      SDungeonMap* holder = GetMapAt(wx, wy);
      if (cell == nullptr || holder == nullptr) continue;
      for (int slot = 1; slot <= 2; ++slot) {
        const uint16_t id = Occupant(*cell, slot);
        // Ids are looked up as one byte; without the range test an id of 256 or more would be cut
        // down and find a different monster.
        SMonster* monster = id != 0 && id < 256 ? holder->FindMonsterById(uint8_t(id)) : nullptr;
        if (monster == nullptr || monster->type == nullptr || IsTownsperson(*monster) ||
            !IsMonsterPresent(holder, *monster))
          continue;
        auto record = std::make_unique<SMonsterTurn>();
        record->monster = monster;
        record->map = holder;
        // Records count slots from 0, while Occupant and SetOccupant count them from 1.
        record->slot = uint8_t(slot - 1);
        record->currentX = record->startX = record->targetX = wx;
        record->currentY = record->startY = record->targetY = wy;
        // The side of the centre on which the monster stands: 0 north, 1 east, 2 south, 3 west.
        // North and south apply only within the same column, so with the centre at (10, 10) a
        // monster at (12, 5) gets 1.
        record->side = wx == cx ? (wy < cy ? 0 : 2) : (wx > cx ? 1 : 3);
        InsertAtRandom(slot == 1 ? first : second, std::move(record));
      }
    }
  }
  // The order is random within each slot, but all first-slot monsters act before the second-slot
  // ones.
  for (auto* list : {&first, &second})
    for (auto& record : *list) activeMonsterList.push_back(std::move(record));
  // All actions must be known before the first step is chosen, because IsCellFullForTurn reads the
  // kinds of the other records to tell who stays and who leaves.
  for (auto& record : activeMonsterList) DecideMonsterAction(*record, cx, cy);
  if (!early) {
    earlyTurn = false;
    // Reads the kinds just decided, so it has to follow the decisions. An early plan leaves the
    // threat counter alone.
    UpdateThreat();
    UpdateMusic();
  } else {
    // An early plan stands only if no record attacks and none is within one cell of the player's
    // actual cell, which may differ from the cell planned for. One exception cancels the whole
    // plan.
    earlyTurn = true;
    for (const auto& record : activeMonsterList) {
      const bool mover = record->kind >= 3 && record->kind <= 7;
      const bool near = std::abs(record->currentX - cellX) <= 1 && std::abs(record->currentY - cellY) <= 1;
      if (!mover || near) earlyTurn = false;
    }
    if (!earlyTurn) {
      // With the list empty and earlyTurn false again, the next regular call plans afresh from the
      // player's actual cell.
      activeMonsterList.clear();
      SyncCombatCounts();
      return;
    }
  }
  // Steps are chosen one after another, so later records see the targets earlier ones took. Speeds
  // wait for a second pass, since the place inside a cell depends on who else ends up there.
  for (auto& record : activeMonsterList) ChooseMonsterStep(*record, cx, cy);
  for (auto& record : activeMonsterList) StartMonsterStep(*record);
  SyncCombatCounts();
}

// Sets the kind: 1, 2 and 8 wind up an attack, 3, 6 and 7 walk, with 6 walking away, and 4 ends
// the turn in place. Kind 5 is set later by MonsterTurn. The target starts as the monster's own
// cell, so a record that never steps still claims the cell it stands in.
void SStateGame::DecideMonsterAction(SMonsterTurn& r, int32_t cx, int32_t cy) {
  SMonster& m = *r.monster;
  const int32_t x = r.currentX, y = r.currentY;
  r.targetX = x;
  r.targetY = y;
  r.targetSlot = r.slot;
  if (r.map->SumMonsterEffect(m.id, kEffectParalysis) != 0 || IsTownsperson(m) || !m.IsAggressive()) {
    r.kind = 4;
    return;
  }
  const int32_t a = m.type->attackKind;
  const int32_t h = m.GetHealthPercent();
  // Neither row nor column is shared, so the monster approaches. Attack kinds 2, 3 and 4 get kind
  // 7, which makes ChooseMonsterStep prefer lining up with the player.
  if (x != cx && y != cy) {
    r.kind = (a == 2 || a == 3 || a == 4) ? 7 : 3;
    if ((a == 3 || a == 4) && m.type->HasRangedSpell() && (std::abs(x - cx) == 1 || std::abs(y - cy) == 1)) {
      // One column away it looks along its column, else along its row: the first cell that stops a
      // missile must lie in the player's row or column.
      const int32_t d = std::abs(x - cx) == 1 ? (cy < y ? 0 : 2) : (cx < x ? 3 : 1);
      int32_t hitX = 0, hitY = 0;
      if (FindLineTarget(x, y, d, hitX, hitY, false) && (hitX == cx || hitY == cy)) {
        r.kind = 8;
        // Turns the direction the monster looks into the side the player sees it on. A monster at
        // (10, 5) with the player at (11, 8) looks south, d = 2, so the side becomes 0, replacing
        // the 3 that planning gave it.
        r.side = uint8_t((d + 2) % 4);
        // Kept apart from the kind because MonsterTurn overwrites kind 8 with 5; FindActiveMonster
        // reads this to report a ranged attack.
        r.cast = 1;
      }
    }
    return;
  }
  const bool adjacent = std::abs(x - cx) + std::abs(y - cy) == 1;
  if (adjacent) {
    if (a == 2 || a == 3) {
      // Attack kinds 2 and 3 back off from an adjacent player in 30 of 100 cases. Below 30 percent
      // health a second draw follows, which raises it to 30 + 70 * 0.4 = 58 of 100.
      bool flee = CombatRandom(100) < 30;
      if (!flee && h < 30) flee = CombatRandom(100) < 40;
      r.kind = flee ? 6 : a == 3 ? 2 : 1;
    } else if (h >= 30) {
      r.kind = 1;
    } else {
      r.kind = CombatRandom(100) < 40 ? 6 : 1;
    }
    return;
  }
  // Same row or column but not adjacent: d looks straight at the player. A clear line lets attack
  // kinds 2, 3 and 4 strike from here, while the others keep walking.
  const int32_t d = x == cx ? (cy < y ? 0 : 2) : (cx < x ? 3 : 1);
  int32_t hitX = 0, hitY = 0;
  if (FindLineTarget(x, y, d, hitX, hitY, true))
    r.kind = a == 2 ? 1 : (a == 3 || a == 4) ? 2 : 7;
  else
    r.kind = 7;
}

// Tries the candidates of one kSteps row in order and takes the first cell that exists, is not
// blocked and has a slot left under the current plan.
void SStateGame::ChooseMonsterStep(SMonsterTurn& r, int32_t cx, int32_t cy) {
  if (r.kind != 3 && r.kind != 6 && r.kind != 7) return;
  const int32_t x = r.currentX, y = r.currentY;
  int32_t set = 0;
  const int32_t ex = std::abs(x - cx), ey = std::abs(y - cy);
  // In line or on an exact diagonal neither axis is better, so a draw picks the set. Otherwise
  // kind 7 closes the shorter distance first and kind 3 the longer: four columns and one row away,
  // kind 7 steps along the column and is then in the player's row, while kind 3 steps along the
  // row.
  if (x == cx || y == cy || ex == ey)
    set = CombatRandom(100) / 50;
  else if (ey < ex)
    set = r.kind == 7 ? 1 : 0;
  else
    set = r.kind == 7 ? 0 : 1;
  set = std::clamp(set, 0, 1);
  int32_t o = kDirectionBySign[Sign(y - cy) + 1][Sign(x - cx) + 1];
  // Moves the direction on by three to five eighths of a turn, so the table row belongs to a
  // monster on roughly the opposite side and its steps lead away. A monster to the north, o = 0,
  // uses row 3, 4 or 5.
  if (r.kind == 6) o = (o + 3 + CombatRandom(3)) % 8;
  for (const auto& step : kSteps[o][set]) {
    if (step[0] == 0 && step[1] == 0) break;
    const int32_t nx = x + step[0], ny = y + step[1];
    // The player's own cell is never a monster's step.
    if (nx == cellX && ny == cellY) continue;
    const int32_t axis = step[0] == 0 ? 0 : 1;
    if (GetCell(nx, ny) == nullptr || IsCellBlocked(r.monster, axis, nx, ny)) continue;
    int32_t slot = 0;
    bool shared = false;
    if (IsCellFullForTurn(nx, ny, slot, shared, r.monster)) continue;
    r.targetX = nx;
    r.targetY = ny;
    r.stepX = step[0];
    r.stepY = step[1];
    r.targetSlot = uint8_t(slot);
    return;
  }
  // No candidate worked. Kind 4 together with its own cell as target makes the others count this
  // monster as staying.
  r.kind = 4;
  r.targetX = x;
  r.targetY = y;
}

// Runs for every record, not just walkers. One that stays has a zero step, so its speed only
// shifts it inside its cell, for instance to make room for a newcomer.
void SStateGame::StartMonsterStep(SMonsterTurn& r) {
  int32_t slot = 0;
  bool shared = false;
  // Asked again because records that chose later may have changed which slot is free and whether
  // the cell is shared.
  IsCellFullForTurn(r.targetX, r.targetY, slot, shared, r.monster);
  r.targetSlot = uint8_t(slot);
  const bool wide = r.monster->type->appearance != nullptr && r.monster->type->appearance->largeSet != 0;
  int32_t tx = 0x8000, ty = 0x8000;
  GetOccupantPosition(r.targetX, r.targetY, tx, ty, wide, shared, slot == 1);
  const bool fast = game != nullptr && SGameContext(game).GetPreferences().fastMonsterMovementIsEnabled;
  const int32_t ticks = (fast ? 4 : 8) * MoveSpeedUnit();
  const ViewMonster* display = GetMonsterDisplay(r.monster->displaySlot);
  const int32_t sx = display != nullptr ? display->x : 0x8000;
  const int32_t sy = display != nullptr ? display->z : 0x8000;
  // A cell is 65536 units wide and tx and sx are offsets within a cell. Going from centre to
  // centre of the next cell in 32 ticks gives 65536 / 32 = 2048 units per call. The division drops
  // any remainder, so the monster may stop slightly short.
  r.speedX = (r.stepX * kCell + tx - sx) / ticks;
  r.speedY = (r.stepY * kCell + ty - sy) / ticks;
  // Computed from the rounded speeds, so that subtracting one call's movement each time reaches
  // zero after exactly this many ticks.
  r.moveDistance = ticks * (std::abs(r.speedX) + std::abs(r.speedY));
  if (r.kind == 3 || r.kind == 6 || r.kind == 7) {
    // The low five flag bits are kept and the action in the upper bits is replaced. A timer above
    // 1 is what AreMonstersActing looks for.
    r.monster->flags = uint8_t((r.monster->flags & 0x1F) | SMonster::kActionWalk);
    r.monster->actionTimer = uint32_t(ticks + 1);
    const SMonsterType& type = *r.monster->type;
    if (type.walkFlagB != 0 && type.walkFlagC != 0 && type.appearance != nullptr &&
        type.appearance->elevation < 2)
      PlayMonsterStep(r.startX, r.startY);
  }
}

void SStateGame::PlayMonsterStep(int32_t x, int32_t y) {
  if (map == nullptr || game == nullptr) return;
  // The ground under the player sounds the step, wherever the monster is.
  const SMapCell* own = GetCell(cellX, cellY);
  // The first object found decides: the cell's section 2, then its section 1, then the map's
  // floor. If that object has no sound the step is silent, without trying the next.
  const SMapObject* source = own != nullptr ? own->GetSection2Object() : nullptr;
  if (source == nullptr && own != nullptr) source = own->GetSection1Object();
  if (source == nullptr) source = map->floorObject;
  if (source == nullptr || source->sound3 == nullptr || source->sound3[0] == 0) return;
  PlayCombatSound(source->sound3, GetProximityVolume(x, y));
}

int32_t SStateGame::MoveSpeedUnit() const {
  return game != nullptr ? SGameContext(game).MoveSpeedUnit() : 4;
}

// ---- Carrying the turn out.

void SStateGame::MonsterTurn() {
  // Two or more pending actions hold the monsters back, unless one of them is the action looked up
  // here.
  if (pendingActions >= 2 && FindFpsAction(10, -1) == nullptr) return;
  creatureSoundType = nullptr;
  for (size_t i = 0; i < activeMonsterList.size();) {
    SMonsterTurn& r = *activeMonsterList[i];
    // The first record always supplies the creature sound; each later one replaces it in 49 of 100
    // cases, the draws 51 to 99.
    if (creatureSoundType == nullptr || CombatRandom(100) > 50) {
      creatureSoundType = r.monster->type;
      creatureSoundX = r.startX;
      creatureSoundY = r.startY;
    }
    bool done = false;
    switch (r.kind) {
      case 3:
      case 6:
      case 7:
        done = MoveActiveMonster(r);
        break;
      case 4:
        done = true;
        break;
      case 1:
      case 2:
      case 8: {
        SMonster& m = *r.monster;
        m.attackSoundLevel = GetProximityVolume(r.startX, r.startY);
        // The wind-up starts once: the kind becomes 5 below, and the record then stays in the list
        // until another method removes it.
        m.flags = uint8_t((m.flags & 0x1F) | SMonster::kActionWindUp);
        const bool fast =
            game != nullptr && SGameContext(game).GetPreferences().fastMonsterAttackAnimIsEnabled;
        m.actionTimer = uint32_t((fast ? 7 : 10) * MoveSpeedUnit() + 1);
        if (r.kind == 1) ReactWithShieldHand(r);
        r.kind = 5;
        break;
      }
      case 5:
        break;
      default:
        FATAL_ERROR("States/SStateGameMonsterTurn", 474);
    }
    // An attacker may still have to shift to its place within the cell. MoveActiveMonster zeroes
    // the speeds on arrival, which ends these calls.
    if (!done && r.kind != 3 && r.kind != 4 && r.kind != 6 && r.kind != 7 && (r.speedX != 0 || r.speedY != 0))
      done = MoveActiveMonster(r);
    // After an erase the next record has moved to index i, so i advances only when the record
    // stays.
    if (done)
      activeMonsterList.erase(activeMonsterList.begin() + std::ptrdiff_t(i));
    else
      ++i;
  }
  if (activeMonsterList.empty()) {
    earlyTurn = false;
    FlushCellRefreshes();
    UpdateOccupantPositions();
    UpdateTargetInfo();
  }
  SyncCombatCounts();
}

// Answers an attack with the off hand only if the item class fits, the action is not already
// running, the player is not paralysed and faces the attacker.
void SStateGame::ReactWithShieldHand(const SMonsterTurn& r) {
  if (r.startX != cellX && r.startY != cellY) return;
  if (game == nullptr) return;
  SPlayer& player = SGameContext(game).Player();
  const SItemEntry* off = OffHandItem();
  const int32_t itemClass = ItemClassOf(off);
  if (itemClass != 2 && itemClass != 3) return;
  if (FindFpsAction(10, -1) != nullptr) return;
  if (!player.effects[SPlayer::kCategoryParalysis].empty()) return;
  // Facing grows counterclockwise in degrees, sides clockwise in quarters. Facing 90, west, gives
  // (4 - 1) % 4 = 3; -90 is first brought to 270 and gives 1, east.
  const int32_t direction = (4 - ((facing % 360 + 360) % 360) / 90) % 4;
  if (r.side != direction) return;
  // One unit of delay per cell of distance, or none for attack kind 1.
  const int32_t delay =
      r.monster->type->attackKind == 1 ? 0 : std::abs(cellX - r.startX) + std::abs(cellY - r.startY);
  ShowMonsterAttack(delay, direction);
}

// Moves the monster by one call's speed and returns true when its record can be dropped. Crossing
// a cell edge also moves it between cells: from x = 65000 at speed 2048 it reaches 67048, enters
// the next column and continues at 1512.
bool SStateGame::MoveActiveMonster(SMonsterTurn& r) {
  const int32_t x = r.startX, y = r.startY;
  // A monster without a record moves all the same, from the centre of its cell.
  ViewMonster unshown{};
  unshown.x = unshown.z = 0x8000;
  ViewMonster* display = GetMonsterDisplay(r.monster->displaySlot);
  ViewMonster& place = display != nullptr ? *display : unshown;
  int32_t sx = place.x + r.speedX, sy = place.z + r.speedY;
  int32_t dx = 0, dy = 0;
  if (sx < 0) {
    dx = -1;
  } else if (sx >= kCell) {
    dx = 1;
  } else if (sy < 0) {
    dy = -1;
  } else if (sy >= kCell) {
    dy = 1;
  }
  if (dx != 0 || dy != 0) {
    // The plan may not have come true, for example when a monster due to leave is still there. The
    // walk then ends without writing the new position, so the monster stays inside its old cell.
    if (!CanMonsterEnter(r, x, y, x + dx, y + dy)) return true;
    MoveMonsterToCell(r, x, y, dx, dy);
    sx -= dx * kCell;
    sy -= dy * kCell;
  }
  r.moveDistance -= std::abs(r.speedX) + std::abs(r.speedY);
  if (r.moveDistance > 0) {
    r.startX += dx;
    r.startY += dy;
    place.x = sx;
    place.z = sy;
    return false;
  }
  r.startX += dx;
  r.startY += dy;
  place.x = sx;
  place.z = sy;
  r.speedX = r.speedY = 0;
  // Walkers are finished on arrival and lose their action. An attacker has only taken its place
  // and must keep its record for the attack.
  if (r.kind == 3 || r.kind == 6 || r.kind == 7) {
    r.monster->flags &= 0x1F;
    r.monster->actionTimer = 0;
    return true;
  }
  return false;
}

// Tests the slots as they are filled now, unlike IsCellFullForTurn, which goes by plans.
// MoveMonsterToCell relies on this check for a free slot and, between maps, for a free id.
bool SStateGame::CanMonsterEnter(const SMonsterTurn& r, int32_t x, int32_t y, int32_t nx, int32_t ny) {
  if (nx < 0 || ny < 0 || nx >= windowSize || ny >= windowSize) return false;
  SMapCell* target = GetCell(nx, ny);
  if (target == nullptr) return false;
  SDungeonMap* from = GetMapAt(x, y);
  SDungeonMap* to = GetMapAt(nx, ny);
  if (to == nullptr) return false;
  if (surfaceWindow != 0 && from != to) {
    if (r.monster->entryId != 0) return false;
    // A pile id names a pile of its own map: on another tile it would name another pile, which the
    // monster's death would then delete.
    if (r.monster->pileId != 0) return false;
    // A tile without a free id has no way to hold the monster.
    if (to->NextMonsterId() == 0) return false;
  }
  return Occupant(*target, 1) == 0 || Occupant(*target, 2) == 0;
}

// Every lookup is checked before the first change, so a bad cell or map stops the program before
// the cell lists are altered. The coordinates are those of the cell being left.
void SStateGame::MoveMonsterToCell(SMonsterTurn& r, int32_t x, int32_t y, int32_t dx, int32_t dy) {
  SMonster& m = *r.monster;
  SDungeonMap* from = GetMapAt(x, y);
  if (from == nullptr) FATAL_ERROR("States/SStateGameMonsterTurn", 597);
  SMapCell* cell = GetCell(x, y);
  if (cell == nullptr) FATAL_ERROR("States/SStateGameMonsterTurn", 599);
  const size_t at = size_t(y) * size_t(windowSize) + size_t(x);
  if (at >= viewCells.size() && !viewCells.empty()) FATAL_ERROR("States/SStateGameMonsterTurn", 601);
  SDungeonMap* to = GetMapAt(x + dx, y + dy);
  if (to == nullptr) FATAL_ERROR("States/SStateGameMonsterTurn", 604);
  SMapCell* target = GetCell(x + dx, y + dy);
  if (target == nullptr) FATAL_ERROR("States/SStateGameMonsterTurn", 606);
  const size_t targetAt = size_t(y + dy) * size_t(windowSize) + size_t(x + dx);
  if (targetAt >= viewCells.size() && !viewCells.empty()) FATAL_ERROR("States/SStateGameMonsterTurn", 608);
  ViewCell* view = at < viewCells.size() ? &viewCells[at] : nullptr;
  ViewCell* targetView = targetAt < viewCells.size() ? &viewCells[targetAt] : nullptr;
  if (Occupant(*cell, 1) == m.id) {
    // The second occupant moves up, so slot 1 is filled whenever the cell holds anyone. The view
    // cell is shifted the same way to stay in step.
    SetOccupant(*cell, 1, Occupant(*cell, 2));
    SetOccupant(*cell, 2, 0);
    if (view != nullptr) view->monster[0] = view->monster[1];
  } else {
    if (Occupant(*cell, 2) != m.id) FATAL_ERROR("States/SStateGameMonsterTurn", 622);
    SetOccupant(*cell, 2, 0);
  }
  if (view != nullptr) view->monster[1] = 0;
  if (to != from) {
    // Effects are found by monster id, so they are detached under the old id and attached under
    // the new one. The monster object itself only changes owner, which keeps m and the record's
    // pointer valid.
    std::unique_ptr<SMonsterEffectList> effects = from->DetachMonsterEffects(m.id);
    std::unique_ptr<SMonster> owned = from->DetachMonster(&m);
    const uint8_t id = to->NextMonsterId();
    if (owned != nullptr) {
      owned->id = id;
      to->monsters.push_back(std::move(owned));
    }
    if (effects != nullptr) {
      effects->monsterId = id;
      to->AttachMonsterEffects(std::move(effects));
    }
    r.map = to;
  }
  const uint16_t shown = m.displaySlot < kViewRecords ? m.displaySlot : 0;
  if (Occupant(*target, 1) == 0) {
    // Must come after the change of map, because m.id is then the id that is valid on the target
    // map.
    SetOccupant(*target, 1, m.id);
    if (targetView != nullptr) targetView->monster[0] = shown;
  } else {
    if (Occupant(*target, 2) != 0) FATAL_ERROR("States/SStateGameMonsterTurn", 646);
    SetOccupant(*target, 2, m.id);
    if (targetView != nullptr) targetView->monster[1] = shown;
  }
  // Monster coordinates are local to their map, so crossing to a neighbouring one wraps them: -1
  // becomes size - 1 and size becomes 0.
  m.x += dx;
  m.y += dy;
  if (to != from) {
    const int32_t size = SDungeonMap::kSurfaceSize;
    if (m.x >= size) m.x -= size;
    if (m.x < 0) m.x += size;
    if (m.y >= size) m.y -= size;
    if (m.y < 0) m.y += size;
  }
  occupantsMoved = true;
}

// Judges a cell by where the records intend to be, leaving out the moving monster itself. On a
// false result slot is the free place, from 0, and shared tells whether another monster holds the
// other one. With a waiting monster in the first place, slot is 1 and shared is true.
bool SStateGame::IsCellFullForTurn(int32_t x, int32_t y, int32_t& slot, bool& shared,
                                   const SMonster* moving) {
  bool taken[2] = {false, false};
  int32_t count = 0;
  slot = 0;
  SMapCell* cell = GetCell(x, y);
  SDungeonMap* holder = GetMapAt(x, y);
  if (cell != nullptr && holder != nullptr) {
    for (int s = 1; s <= 2; ++s) {
      const uint16_t id = Occupant(*cell, s);
      SMonster* occupant = id != 0 && id < 256 ? holder->FindMonsterById(uint8_t(id)) : nullptr;
      if (occupant == nullptr || occupant == moving) continue;
      const SMonsterTurn* record = FindActiveMonsterRecord(*occupant);
      // Only monsters taking part in this turn are counted; an occupant without a record does not
      // fill a slot here.
      if (record == nullptr) continue;
      const uint8_t k = record->kind;
      if (k == 1 || k == 2 || k == 4 || k == 5 || k == 8 || (record->targetX == x && record->targetY == y)) {
        ++count;
        taken[s - 1] = true;
      }
    }
  }
  if (count == 2) return true;
  // Adds the walkers heading for this cell, each at the slot it reserved when it chose its step.
  for (const auto& record : activeMonsterList) {
    const uint8_t k = record->kind;
    if ((k != 3 && k != 6 && k != 7) || record->monster == moving) continue;
    if (record->targetX != x || record->targetY != y) continue;
    ++count;
    taken[std::min<int>(record->targetSlot, 1)] = true;
  }
  if (count >= 2) return true;
  if (!taken[0]) {
    slot = 0;
    shared = taken[1];
    return false;
  }
  if (!taken[1]) {
    slot = 1;
    shared = true;
    return false;
  }
  return true;
}

// Looks six cells each way, one less than planning does, and ignores townsfolk.
bool SStateGame::AreMonstersActing() {
  const int32_t x0 = std::max(cellX - 6, 0), x1 = std::min(cellX + 6, windowSize - 1);
  const int32_t y0 = std::max(cellY - 6, 0), y1 = std::min(cellY + 6, windowSize - 1);
  for (int32_t y = y0; y <= y1; ++y) {
    for (int32_t x = x0; x <= x1; ++x) {
      SMapCell* cell = GetCell(x, y);
      SDungeonMap* holder = GetMapAt(x, y);
      if (cell == nullptr || holder == nullptr) continue;
      for (int s = 1; s <= 2; ++s) {
        const uint16_t id = Occupant(*cell, s);
        const SMonster* m = id != 0 && id < 256 ? holder->FindMonsterById(uint8_t(id)) : nullptr;
        if (m != nullptr && !IsTownsperson(*m) && m->actionTimer > 1) return true;
      }
    }
  }
  return false;
}

// Sets the counter to 4 while an aggressive monster stands in or next to the player's cell, or a
// record of the listed kinds is within four cells. Otherwise it falls by one per call, so the
// threat fades over four quiet turns.
void SStateGame::UpdateThreat() {
  for (int32_t y = cellY - 1; y <= cellY + 1; ++y) {
    for (int32_t x = cellX - 1; x <= cellX + 1; ++x) {
      SMapCell* cell = GetCell(x, y);
      SDungeonMap* holder = GetMapAt(x, y);
      if (cell == nullptr || holder == nullptr) continue;
      for (int s = 1; s <= 2; ++s) {
        const uint16_t id = Occupant(*cell, s);
        const SMonster* m = id != 0 && id < 256 ? holder->FindMonsterById(uint8_t(id)) : nullptr;
        if (m != nullptr && m->IsAggressive()) {
          threatCounter = 4;
          return;
        }
      }
    }
  }
  for (const auto& r : activeMonsterList) {
    const uint8_t k = r->kind;
    if (k != 1 && k != 2 && k != 3 && k != 6 && k != 7) continue;
    if (std::abs(r->currentX - cellX) <= 4 && std::abs(r->currentY - cellY) <= 4) {
      threatCounter = 4;
      return;
    }
  }
  if (threatCounter > 0) --threatCounter;
}

// ---- The list as the monster rules reach it.

SStateGame::SMonsterTurn* SStateGame::FindActiveMonsterRecord(const SMonster& monster) {
  for (auto& record : activeMonsterList)
    if (record->monster == &monster) return record.get();
  return nullptr;
}

// Leaves ranged unchanged when the monster has no record, so callers must test the result first.
bool SStateGame::FindActiveMonster(const SMonster& monster, bool& ranged) {
  const SMonsterTurn* record = FindActiveMonsterRecord(monster);
  if (record == nullptr) return false;
  ranged = record->cast != 0;
  return true;
}

// Returns the side the monster stood on, 0 to 3, or -1 if it had no record.
int32_t SStateGame::RemoveActiveMonster(const SMonster& monster) {
  ActivePlace place;
  return TakeActiveMonster(monster, place) ? place.facing : -1;
}

// Copies what the caller needs before the erase, which destroys the record.
bool SStateGame::TakeActiveMonster(const SMonster& monster, ActivePlace& place) {
  auto it = std::find_if(activeMonsterList.begin(), activeMonsterList.end(),
                         [&](const auto& record) { return record->monster == &monster; });
  if (it == activeMonsterList.end()) return false;
  place.x = (*it)->startX;
  place.y = (*it)->startY;
  place.facing = (*it)->side;
  place.map = (*it)->map;
  activeMonsterList.erase(it);
  if (activeMonsterList.empty()) {
    FlushCellRefreshes();
    UpdateTargetInfo();
  }
  SyncCombatCounts();
  return true;
}

// Drops the record if there is one, and in either case makes the actions forget the monster, since
// both could otherwise still refer to it.
void SStateGame::DeleteActiveMonsterEntry(const SMonster& monster) {
  auto it = std::find_if(activeMonsterList.begin(), activeMonsterList.end(),
                         [&](const auto& record) { return record->monster == &monster; });
  if (it != activeMonsterList.end()) activeMonsterList.erase(it);
  activeMonsters = activeMonsterList.size();
  ForgetMonsterInActions(monster);
}

void SStateGame::ClearMonsterTurns() {
  activeMonsterList.clear();
  threatCounter = 0;
  creatureSoundType = nullptr;
  earlyTurn = false;
  monsterTurnPending = false;
  activeMonsters = 0;
}
