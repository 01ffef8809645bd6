// The player's steps, bumps and turns, the cell events they fire, and what may enter a cell.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Core/Preferences.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SGameContext.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "MapObjects/SMapObject.h"
#include "Objects/SMonsterType.h"
#include "Objects/SSounds.h"
#include "States/ExplorationFootsteps.h"
#include "States/SStateGame.h"
#include "Steam/StatsAndAchievements.h"

namespace {

// A centre object of this kind stands for the cell's sides: TryStep and FireCellEvent look up the
// side object facing the player instead of the centre one.
constexpr uint8_t kMoveKindWall = 5;
// TryStep refuses to leave a cell with a centre object of this kind while its entry is released
// and any of the top four state bits is set.
constexpr uint8_t kKindTrap = 42;
// Surfaces of this kind form bands that can stop a step, and they keep their own step sounds even
// when the player is barefoot.
constexpr uint8_t kMoveKindAnimatedSurface = 3;
constexpr uint8_t kKindFloorPile = 4;  // an object that may carry step sounds of its own
constexpr int32_t kBootsPlace = 11;
// The cell events a monster type handles: hit, spell, use and death.
constexpr int32_t kMonsterEvents = SMonsterType::kEventHit | SMonsterType::kEventSpell |
                                   SMonsterType::kEventUse | SMonsterType::kEventKilled;
// Monsters of this category do not block the player: a step into their cell goes ahead and they
// are made to choose a new action.
constexpr uint8_t kTownsfolkCategory = 4;

// A door, a gate or a web: drawn differently from inside the cell and from outside.
bool IsDoorOrWebCell(const SMapCell* cell) {
  const SMapObject* centre = cell != nullptr ? cell->GetSection3Object() : nullptr;
  return centre != nullptr && (centre->kind == 20 || centre->kind == 22 || centre->kind == 35);
}

// A ceiling or floor of kind 3 whose second object is the group (any when unset).
bool MatchesKind3(const SMapObject* surface, const SMapObject* second, const SMapObject*& group) {
  // The group is both input and output. A mismatch leaves it as it was, so resetting it is left to
  // the caller.
  if (surface == nullptr || surface->kind != kMoveKindAnimatedSurface) return false;
  if (group != nullptr && group != second) return false;
  // The second object may itself be null, and then the next call accepts any group again.
  group = second;
  return true;
}

bool HasKind3DefaultFloor(const SDungeonMap* holder) {
  return holder != nullptr && holder->floorObject != nullptr &&
         holder->floorObject->kind == kMoveKindAnimatedSurface;
}

// A cell whose ceiling or floor is a kind-3 surface of the group (null: any, then set to the cell's),
// or with fallBack one whose map's default floor is.
bool IsKind3Surface(SStateGame& s, int32_t x, int32_t y, bool fallBack, const SMapObject*& group) {
  if (const SMapCell* cell = s.GetCell(x, y)) {
    const SMapObject* ceiling = cell->GetSection2Object();
    const SMapObject* floor = cell->GetSection1Object();
    // A ceiling takes precedence here: when there is one, the floor below it is not looked at.
    if (ceiling != nullptr || floor != nullptr) {
      if (ceiling != nullptr ? MatchesKind3(ceiling, cell->GetSection2Object2(), group)
                             : MatchesKind3(floor, cell->GetSection1Object2(), group))
        return true;
      // The fallBack choice matters only for a cell with a surface of its own that did not match;
      // a bare cell goes on to the map's default floor either way.
      if (!fallBack) return false;
    }
  }
  // A default floor has no second object to compare, so the caller gets back an unset group.
  group = nullptr;
  return HasKind3DefaultFloor(s.GetMapAt(x, y));
}

// Of the three cells across a move in the direction, those of the group's kind-3 surface.
int32_t CountKind3SurfacesAcross(SStateGame& s, int32_t x, int32_t y, int32_t direction,
                                 const SMapObject*& group) {
  // The three cells lie at right angles to the move. For direction 1 into (5, 5) they are (5, 4),
  // (5, 5) and (5, 6); for direction 0 they are (4, 5), (5, 5) and (6, 5).
  const bool northSouth = direction == 0 || direction == 2;
  int32_t count = 0;
  for (int32_t i = -1; i <= 1; ++i) {
    const int32_t cx = northSouth ? x + i : x, cy = northSouth ? y : y + i;
    const SMapCell* cell = s.GetCell(cx, cy);
    if (cell != nullptr && (MatchesKind3(cell->GetSection2Object(), cell->GetSection2Object2(), group) ||
                            MatchesKind3(cell->GetSection1Object(), cell->GetSection1Object2(), group))) {
      ++count;
      continue;
    }
    // A cell that breaks the band clears the group, so the following cell may start a new one.
    group = nullptr;
    if (HasKind3DefaultFloor(cell != nullptr ? s.GetMapAt(cx, cy) : nullptr)) ++count;
  }
  return count;
}

// A door, gate or web cell the player just left is drawn again as seen from outside.
void RefreshLeftCell(SStateGame& s, int32_t x, int32_t y) {
  if (!IsDoorOrWebCell(s.GetCell(x, y))) return;
  const size_t at = size_t(y) * size_t(s.windowSize) + size_t(x);
  if (at >= s.viewCells.size()) return;
  const int32_t keptX = s.cellX;
  // This runs right after TryStep, when cellX still names the cell being left. Moving it one cell
  // aside for the call makes the view come out as from outside; it must be put back at once
  // because the rest of the state reads it as the player's position.
  s.cellX = keptX - 1;
  s.viewCells[at].light = s.BuildCellView(x, y);
  s.cellX = keptX;
}

// Absent means an entry that exists and is switched off; an object without an entry is present.
SMapEntry* EntryOf(SDungeonMap* source, uint8_t id) {
  return id != 0 && source != nullptr ? source->FindEntryById(id) : nullptr;
}

bool IsAbsent(SDungeonMap* source, uint8_t id) {
  const SMapEntry* entry = EntryOf(source, id);
  return entry != nullptr && (entry->flags & SMapEntry::kFlagReleased) == 0;
}

bool FastMovement(SGame* game) {
  return game != nullptr && SGameContext(game).GetPreferences().fastMovementIsEnabled;
}

// The no-walk cells of the built-in surface tiles, in the tile's own coordinates.
struct NoWalkRow {
  const char* map;
  std::vector<std::pair<int32_t, int32_t>> cells;
};
// Built once, on the first call. IsNoWalkCell compares the names with strcmp, so they must match
// the map names exactly, and the pairs are x then y.
const std::vector<NoWalkRow>& NoWalkTable() {
  static const std::vector<NoWalkRow> table = {
      {"base_s0303", {{3, 12}, {13, 20}}},
      {"base_s0403", {{1, 12}}},
      {"base_s1003", {{10, 20}}},
      {"base_s1103", {{6, 18}}},
      {"base_s1004", {{20, 10}}},
      {"base_s1005", {{10, 0}}},
      {"base_s0904", {{19, 10}, {7, 10}}},
      {"base_s0905", {{4, 9}, {8, 9}, {10, 14}, {7, 14}}},
      {"base_s1108", {{7, 10}, {15, 10}, {10, 13}}},
      {"base_s0708", {{19, 15}, {15, 15}}},
      {"base_s0808", {{0, 15}}},
      {"base_s0509", {{10, 2}}},
      {"base_s0609", {{1, 10}}},
      {"base_s0410", {{20, 8}}},
      {"base_s0812", {{0, 13}}},
      {"base_s0712", {{19, 13}}},
  };
  return table;
}

}  // namespace

// ---- Passability.

namespace {

bool SolidCell(const SMapCell& cell) {
  return SDungeonMap::IsSolidFloor(cell.GetSection1Object());
}

bool WalkThroughCell(SDungeonMap* source, const SMapCell& cell) {
  return SDungeonMap::IsWalkThrough(cell.GetSection3Object(), EntryOf(source, cell.section3Entry));
}

}  // namespace

// A missing cell counts as not solid, so a caller that needs the cell to exist must test that
// itself.
bool SStateGame::IsSolidCell(int32_t x, int32_t y) {
  const SMapCell* cell = GetCell(x, y);
  return cell != nullptr && SolidCell(*cell);
}

bool SStateGame::IsWalkThroughObject(int32_t x, int32_t y) {
  const SMapCell* cell = GetCell(x, y);
  return cell != nullptr && WalkThroughCell(GetMapAt(x, y), *cell);
}

// The position is in the map's own coordinates, not in window coordinates as in most of the
// methods here.
bool SStateGame::CanPartyStandOn(SDungeonMap& source, const SMapCell& cell, int32_t mapX,
                                 int32_t mapY) const {
  if (!source.PartyFault(cell, mapX, mapY).empty()) return false;
  // Townsfolk make room, as they do for a step.
  return std::none_of(source.monsters.begin(), source.monsters.end(), [&](const auto& monster) {
    // Just the monsters the map reports as free count here. One without a type is in the way like
    // any other that is not townsfolk.
    return monster->x == mapX && monster->y == mapY && source.IsFree(*monster) &&
           (monster->type == nullptr || monster->type->category != kTownsfolkCategory);
  });
}

bool SStateGame::IsBeyondTheWorld(int32_t x, int32_t y) const {
  const SDungeonMap* holder = GetMapAt(x, y);
  // Without a map the answer depends on the place: on the surface the cell is beyond the world,
  // while in a dungeon this returns false, which is why IsCellBlocked tests the window bounds
  // first.
  if (holder == nullptr) return surfaceWindow != 0;
  return !holder->HoldsCell(WindowToMapX(x, y), WindowToMapY(x, y));
}

bool SStateGame::IsNoWalkCell(int32_t x, int32_t y) {
  if (surfaceWindow == 0) return false;
  const char* name = GetMapNameAt(x, y);
  // Beyond the edge of the world there is no map for a monster to enter.
  if (name == nullptr) return true;
  // The conversion overwrites its arguments, so it works on copies of the window coordinates.
  int32_t tileX = x, tileY = y;
  WindowToTileCoords(tileX, tileY);
  for (const NoWalkRow& row : NoWalkTable()) {
    if (std::strcmp(row.map, name) != 0) continue;
    for (const auto& [cx, cy] : row.cells)
      if (cx == tileX && cy == tileY) return true;
  }
  return false;
}

bool SStateGame::IsCellBlocked(const SMonster* monster, int32_t direction, int32_t x, int32_t y) {
  if (surfaceWindow == 0 && (x < 0 || y < 0 || x >= windowSize || y >= windowSize)) return true;
  if (IsBeyondTheWorld(x, y) || IsNoWalkCell(x, y)) return true;
  SMapCell* cell = GetCell(x, y);
  // A cell has two occupant slots. One monster leaves room for a second; only with both slots
  // taken is the cell full.
  if (cell == nullptr || (Occupant(*cell, 1) != 0 && Occupant(*cell, 2) != 0)) return true;
  // A walk-through centre object lifts the water and solid floor tests below, but not the test for
  // a blocking object.
  const bool walkThrough = IsWalkThroughObject(x, y);
  // A band of water three cells wide across the move stops a monster; a narrower one does not.
  const SMapObject* group = nullptr;
  // The first call sets the group to that of the entered cell, the count compares its neighbours
  // with it, and the last call asks again because counting may have changed the group. With the
  // same water on two of the three cells and ordinary ground on the third, the count is 2 and the
  // monster may enter.
  if (IsKind3Surface(*this, x, y, false, group) &&
      CountKind3SurfacesAcross(*this, x, y, direction, group) == 3 &&
      IsKind3Surface(*this, x, y, false, group) && !walkThrough)
    return true;
  if (IsSolidCell(x, y) && !walkThrough) return true;
  SDungeonMap* source = GetMapAt(x, y);
  const SMapObject* centre = cell->GetSection3Object();
  // An object whose entry is switched off is treated as not there, so it cannot block.
  if (centre != nullptr && !IsAbsent(source, cell->section3Entry) &&
      centre->IsBlocking(EntryOf(source, cell->section3Entry)))
    return true;
  // Types with this flag are also kept out by a centre object in the layer cell, whether or not
  // that object would block by itself.
  if (monster != nullptr && monster->type != nullptr && monster->type->walkFlagC != 0) {
    const SMapCellLayer* layer = GetLayerCell(x, y);
    if (layer != nullptr && layer->GetSection3Object() != nullptr && !IsAbsent(source, layer->section3Entry))
      return true;
  }
  return false;
}

// ---- The player's neighbourhood.

bool SStateGame::IsEnemyNear() {
  // The search covers a square of 15 by 15 cells around the player, corners included, and stops at
  // the first aggressive monster that is present and not a person.
  for (int32_t y = cellY - 7; y <= cellY + 7; ++y)
    for (int32_t x = cellX - 7; x <= cellX + 7; ++x) {
      const SMapCell* cell = GetCell(x, y);
      SDungeonMap* holder = cell != nullptr ? GetMapAt(x, y) : nullptr;
      if (holder == nullptr) continue;
      for (int slot = 1; slot <= 2; ++slot) {
        const uint16_t id = Occupant(*cell, slot);
        // The id is cut to a byte for the lookup, so larger values are dropped first; otherwise
        // 257 would find monster 1.
        const SMonster* monster = id != 0 && id < 256 ? holder->FindMonsterById(uint8_t(id)) : nullptr;
        if (monster == nullptr || monster->type == nullptr ||
            monster->type->category == SMonsterType::kCategoryPerson)
          continue;
        if (monster->IsAggressive() && !IsAbsent(holder, monster->entryId)) return true;
      }
    }
  return false;
}

// Returns how many monsters had their flags rewritten. The aggression is held in two bits: one of
// the monster's own, and one that says it is taken from the type.
int32_t SStateGame::SetMonstersAggressive(int32_t radius, bool attract) {
  constexpr uint8_t kOwn = SMonster::kFlagAggressive, kFromType = SMonster::kFlagAggressionFromType;
  int32_t changed = 0;
  for (int32_t y = cellY - radius; y <= cellY + radius; ++y)
    for (int32_t x = cellX - radius; x <= cellX + radius; ++x) {
      const SMapCell* cell = GetCell(x, y);
      SDungeonMap* holder = cell != nullptr ? GetMapAt(x, y) : nullptr;
      if (holder == nullptr) continue;
      for (int slot = 1; slot <= 2; ++slot) {
        const uint16_t id = Occupant(*cell, slot);
        SMonster* monster = id != 0 && id < 256 ? holder->FindMonsterById(uint8_t(id)) : nullptr;
        // Monsters of the world's own story keep what their entry gives them.
        if (monster == nullptr || monster->entryId != 0) continue;
        const bool typeAggressive =
            monster->type != nullptr && (monster->type->flags & SMonsterType::kFlagAggressive) != 0;
        const uint8_t f = monster->flags;
        if (attract) {
          // The monster already counts as aggressive by its own bit, with the type bit either
          // clear or agreeing, so it is neither changed nor counted.
          if ((f & kOwn) != 0 && ((f & kFromType) == 0 || typeAggressive)) continue;
          monster->flags = uint8_t((f | kOwn) & ~kFromType);
          ++changed;
        } else if ((f & kOwn) != 0 || ((f & kFromType) != 0 && typeAggressive)) {
          // Cleared together, so a monster calm by its type's nature stays calm.
          monster->flags = uint8_t(f & ~(kOwn | kFromType));
          ++changed;
        }
      }
    }
  return changed;
}

// ---- Steps.

int32_t SStateGame::StepForward() {
  pressedArrow = 0;
  // The second argument names the key behind the step: 1 forward, 2 backward, 3 left, 4 right, and
  // 0 for a step without a key. TryStep uses it to ignore a key that has just led to a bump.
  const int32_t result = TryStep(int32_t(DirectionOfAngle(facing)), 1);
  // TryStep has only started the movement. It has stored the current cell as the previous one, and
  // AnimateStep changes cellX and cellY later, so the cell is redrawn as the step begins.
  if (stepping) RefreshLeftCell(*this, previousCellX, previousCellY);
  return result;
}

int32_t SStateGame::StepBackward() {
  pressedArrow = 0;
  // Directions are quarter turns counted modulo 4, so adding 2 reverses one: 1 becomes 3, and 3
  // becomes 1.
  const int32_t result = TryStep((int32_t(DirectionOfAngle(facing)) + 2) % 4, 2);
  if (stepping) RefreshLeftCell(*this, previousCellX, previousCellY);
  return result;
}

int32_t SStateGame::StrafeLeft() {
  pressedArrow = 0;
  // Adding 3 is a quarter turn to the left without a negative remainder: direction 0 gives 3.
  const int32_t result = TryStep((int32_t(DirectionOfAngle(facing)) + 3) % 4, 3);
  if (stepping) RefreshLeftCell(*this, previousCellX, previousCellY);
  return result;
}

int32_t SStateGame::StrafeRight() {
  pressedArrow = 0;
  const int32_t result = TryStep((int32_t(DirectionOfAngle(facing)) + 1) % 4, 4);
  if (stepping) RefreshLeftCell(*this, previousCellX, previousCellY);
  return result;
}

int32_t SStateGame::StepBack() {
  // Reverses the last step that was started, and that includes a bump, since TryStep stores the
  // direction for both. Key 0 means no key gets blocked.
  return TryStep((lastStepDirection + 2) % 4, 0);
}

// Decides between a step, a bump and using what is in the way, and starts the first two for
// AnimateStep and AnimateBump to carry out. The result is 0 for steps, bumps and refusals alike,
// so callers must look at stepping and bumping to learn what happened; only a use can return
// something else.
int32_t SStateGame::TryStep(int32_t d, int32_t key) {
  // After a bump the same key is ignored as long as it stays blocked. A different key, a step
  // without a key, or TurnLeft and TurnRight lift the block.
  if (blockedKey != 0 && blockedKey == key) return 0;
  blockedKey = 0;
  blockedUntil = 0;
  SMapCell* own = GetCell(cellX, cellY);
  if (own != nullptr) {
    const SMapObject* centre = own->GetSection3Object();
    const SMapEntry* entry = EntryOf(GetMapAt(cellX, cellY), own->section3Entry);
    // The state test looks at the top four of 16 bits: 0x3000 holds the player, 0x0FFF does not.
    // The attempt ends here without a bump and without passing a minute.
    if (centre != nullptr && centre->kind == kKindTrap && entry != nullptr &&
        (entry->flags & SMapEntry::kFlagReleased) != 0 && (entry->state & 0xF000) != 0)
      return 0;
  }
  if (d < 0 || d > 3) return 0;
  const SMapObject* water = nullptr;
  // The water rule below applies only when the player already stands on such a surface, so
  // stepping in from the shore is allowed. The call also sets the group that the target cells are
  // compared with.
  const bool onKind3 = IsKind3Surface(*this, cellX, cellY, false, water);
  const int32_t tx = cellX + kDirectionOffsets[d][0];
  const int32_t ty = cellY + kDirectionOffsets[d][1];
  SMapCell* target = GetCell(tx, ty);
  if (target == nullptr) return 0;
  const bool fast = FastMovement(game);
  bool bump = false;
  if (game != nullptr) {
    SPlayer& player = SGameContext(game).Player();
    if (!player.effects[SPlayer::kCategoryParalysis].empty()) {
      bump = true;
    } else if (player.GetInventoryWeight() > player.GetCarryCapacity() * 3 / 2) {
      // The limit is one and a half times the carrying capacity: with a capacity of 100, a weight
      // of 150 still moves and 151 does not.
      QueueMessage("You are carrying too much to move.", 1, nullptr);
      bump = true;
    }
  }
  // The window runs on past the world's last tile and past a dungeon's cells; no map holds those cells,
  // for the party either.
  if (!bump && IsBeyondTheWorld(tx, ty)) bump = true;
  if (!bump) {
    SDungeonMap* source = GetMapAt(tx, ty);
    bool occupied = false;
    for (int slot = 1; slot <= 2; ++slot) {
      const uint16_t id = Occupant(*target, slot);
      if (id == 0) continue;
      occupied = true;
      // An occupant that cannot be found, or has no type, blocks the step just like a hostile one.
      const SMonster* monster = source != nullptr ? source->FindMonsterById(id) : nullptr;
      if (monster == nullptr || monster->type == nullptr || monster->type->category != kTownsfolkCategory)
        bump = true;
    }
    // Townsfolk in the way make room: they choose what to do next at once.
    for (int slot = 1; slot <= 2 && occupied && !bump; ++slot) {
      const uint16_t id = Occupant(*target, slot);
      const SMonster* monster = id != 0 && source != nullptr ? source->FindMonsterById(id) : nullptr;
      if (STownsperson* person = monster != nullptr ? FindTownsperson(*monster) : nullptr) {
        // An action is started only when the choice reports that there is one.
        if (ChooseTownspersonAction(*person)) StartTownspersonAction(*person);
      }
    }
    // A cell held by townsfolk alone skips the floor and object tests, and the step into it goes
    // ahead.
    if (!occupied) {
      const bool walkThrough = IsWalkThroughObject(tx, ty);
      SMapObject* centre = target->GetSection3Object();
      SMapEntry* entry = EntryOf(source, target->section3Entry);
      if (onKind3 && CountKind3SurfacesAcross(*this, tx, ty, d, water) == 3 &&
          IsKind3Surface(*this, tx, ty, false, water) && !walkThrough) {
        // Out in a wide band of water the only way is back where the player came from.
        bump = tx != previousCellX || ty != previousCellY;
      } else if (IsSolidCell(tx, ty) && !walkThrough) {
        bump = true;
      } else if (centre != nullptr && !IsAbsent(source, target->section3Entry)) {
        // Read before UseFront can run an event on the object, so an object of kind 15, where the
        // step continues after the use, is judged by its state from before that use.
        const bool blocking = centre->IsBlocking(entry);
        // A passage with a named entry is used rather than walked into.
        bool useInstead = (centre->flags & SMapObject::kFlagPassage) != 0 && entry != nullptr &&
                          entry->GetName() != nullptr;
        if (!useInstead && centre->kind == kMoveKindWall) {
          // The side facing the player is opposite to the move: going in direction 1, the object
          // on side 3 of the target cell is the one met.
          const int32_t side = (d + 2) % 4;
          const SMapObject* sideObject = target->GetSideObject(side);
          useInstead = sideObject != nullptr && (sideObject->flags & SMapObject::kFlagPassage) != 0 &&
                       EntryOf(source, target->sideEntry[side]) != nullptr;
        }
        if (useInstead) {
          const int32_t result = UseFront(d, 0);
          // The use takes the place of the step, so no movement starts and no minute passes.
          // Objects of kind 15 are used and then still tested for blocking.
          if (centre->kind != 15) return result;
        }
        bump = blocking;
      }
    }
  }
  const uint32_t now = Now();
  if (bump) {
    // A bump runs outward until bumpT1, rests until bumpT2 and returns until bumpT3. The outward
    // and return times must be equal for it to end at the centre: 120 ms each, or 90 ms when fast.
    // At normal speed it reaches 2000 * 120 / 30 = 8000 units, about an eighth of a cell.
    bumping = true;
    const int32_t speed = fast ? 3000 : 2000;
    stepVelocityX = kDirectionOffsets[d][0] * speed;
    stepVelocityY = kDirectionOffsets[d][1] * speed;
    bumpT1 = now + (fast ? 90 : 120);
    bumpT2 = now + (fast ? 120 : 180);
    bumpT3 = now + (fast ? 210 : 300);
    bumpFrom = now;
    if (key != 0) {
      blockedKey = key;
      blockedUntil = now + 500;
    }
  } else {
    previousCellX = cellX;
    previousCellY = cellY;
    stepping = true;
    movementFlag = 1;
    // The speed is in cell fractions per 30 ms, with 0x10000 to a cell. At 4096 a step takes 16 *
    // 30 = 480 ms, at 7000 about 281 ms.
    const int32_t speed = fast ? 7000 : 4096;
    stepVelocityX = kDirectionOffsets[d][0] * speed;
    stepVelocityY = kDirectionOffsets[d][1] * speed;
    // Combat (h43): in a dungeon the monsters move with the step; the hands bob.
    if (surfaceWindow == 0) PlanMonsterTurn(true, tx, ty);
    StartHandBobStep();
  }
  lastStepDirection = d;
  RebuildTownsfolk();
  // Game time passes only for a step that has started, not for a bump.
  if (!bump) AdvanceMinute();
  return 0;
}

void SStateGame::AnimateStep() {
  const int32_t frame = int32_t(FrameMilliseconds());
  int32_t* subs[2] = {&subX, &subY};
  int32_t* coords[2] = {&cellX, &cellY};
  int32_t* velocities[2] = {&stepVelocityX, &stepVelocityY};
  for (int axis = 0; axis < 2; ++axis) {
    int32_t& sub = *subs[axis];
    int32_t& coord = *coords[axis];
    int32_t& v = *velocities[axis];
    if (v == 0) continue;
    // The move per frame is limited to half a cell, so a long frame cannot jump over both the cell
    // border and the centre beyond it. At speed 4096 a 16 ms frame moves 2184 units. The product
    // is formed in 64 bits so that it cannot overflow before the division.
    const int64_t delta = std::clamp<int64_t>(int64_t(v) * frame / 30, -32768, 32768);
    const int32_t old = sub;
    sub = int32_t(sub + delta);
    // Arrival means reaching the centre from either side. The first frame of a step starts exactly
    // at 0x8000 and matches neither test, so leaving the centre is not mistaken for arriving.
    if ((sub >= 0x8000 && old < 0x8000) || (sub <= 0x8000 && old > 0x8000)) {
      stepping = false;
      sub = 0x8000;
      v = 0;
      continue;
    }
    const bool west = sub < 0;
    const bool east = sub >= 0x10000;
    if (!west && !east) continue;
    if (surfaceWindow != 0 && map != nullptr && world != nullptr) {
      // On the surface the player stays at least radius cells from the window's border; crossing
      // that line into a neighbouring map moves the window instead.
      const int32_t edge = west ? radius : windowSize - radius - 1;
      if (coord == edge) {
        const int dx = axis == 0 ? (west ? -1 : 1) : 0;
        const int dy = axis == 1 ? (west ? -1 : 1) : 0;
        if (SDungeonMap* next = world->FindNeighbourMap(dx, dy)) {
          // The positions are saved while the old map is still the current one.
          SaveTownsfolkPositions();
          world->SetCurrentMap(next);
          map = next;
          // The window is loaded with the player already in the new cell: the last of the 21 cells
          // of the neighbour when going west or north, its first when going east or south.
          coord = west ? radius + 20 : radius;
          LoadWindow();
          // Set one cell short of the goal, because the loops below still add the crossing itself:
          // going west, radius + 21 becomes radius + 20.
          coord = west ? radius + 21 : radius - 1;
          RebuildTownsfolk();
        }
      }
    }
    // Carries the crossing over into the cell coordinate and brings the fraction back into 0 to
    // 0xFFFF, for example -100 into 0xFF9C of the cell before.
    while (sub < 0) {
      --coord;
      sub += 0x10000;
    }
    while (sub >= 0x10000) {
      ++coord;
      sub -= 0x10000;
    }
    // A half-cell frame lands exactly on the centre of the new cell: that is the arrival too.
    if (sub == 0x8000) {
      stepping = false;
      v = 0;
    }
    // Reached only when a cell border is crossed, so the step sounds halfway through the movement
    // and uses the surface of the cell being entered.
    PlayFootstep(*this, false);
    if (surfaceWindow == 0) footstepDelay = 60;
  }
  // All that follows is the arrival, done once when the centre is reached.
  if (stepping) return;
  movementFlag = 0;
  stepVelocityX = stepVelocityY = 0;
  subX = subY = 0x8000;
  MarkExploredAround();
  // A negative value means there is no cell that was left, so no leaving event is due.
  if (previousCellX >= 0) {
    SMapCell* left = GetCell(previousCellX, previousCellY);
    // Leaving (event 2) is fired before the step-on event (1) of the new cell. Only the centre
    // object can answer, as the flags are 1 and no side is given.
    FireCellEvent(2, 1, GetMapAt(previousCellX, previousCellY), left, previousCellX, previousCellY, -1, false,
                  nullptr);
  }
  // The counterpart of RefreshLeftCell: the entered cell is drawn again, now with the player
  // inside.
  if (IsDoorOrWebCell(GetCell(cellX, cellY))) {
    const size_t at = size_t(cellY) * size_t(windowSize) + size_t(cellX);
    if (at < viewCells.size()) viewCells[at].light = BuildCellView(cellX, cellY);
  }
  FireStepOn();
  if (surfaceWindow != 0 && world != nullptr && map != nullptr)
    world->SetPartyPosition(*map, cellX, cellY, int32_t(gameMinutes), radius);
  PlanMonsterTurn(false, 0, 0);  // combat (h43)
  RebuildTownsfolk();
  UpdateAmbientSounds(false);
  UpdateTargetInfo();  // combat (h43)
  viewRefreshRequest = false;
  StatsAndAchievements::OnStepCompleted();
}

void SStateGame::AnimateBump() {
  const uint32_t n = Now();
  // Moves by the time that falls within one phase, so the distance does not depend on how the
  // frames are spread. From a bump at 0 with limits 120, 180 and 300, a frame from 100 to 200 goes
  // outward for 20 ms, skips the rest, and returns for 20 ms.
  auto advance = [&](uint32_t from, uint32_t to, int32_t sign) {
    const int32_t span = int32_t(to - from);
    if (span <= 0) return;
    subX += sign * int32_t(int64_t(stepVelocityX) * span / 30);
    subY += sign * int32_t(int64_t(stepVelocityY) * span / 30);
  };
  uint32_t p = bumpFrom;
  // Times are compared by their signed difference, which stays right when the 32-bit clock wraps
  // around.
  if (int32_t(p - bumpT1) < 0) {
    const uint32_t to = int32_t(n - bumpT1) < 0 ? n : bumpT1;
    advance(p, to, 1);
    p = to;
  }
  // The rest is jumped over only when the frame reaches past its end; a frame ending within it
  // moves nothing.
  if (int32_t(p - bumpT2) < 0 && int32_t(n - bumpT2) >= 0) p = bumpT2;
  if (int32_t(p - bumpT2) >= 0 && int32_t(p - bumpT3) < 0) {
    const uint32_t to = int32_t(n - bumpT3) < 0 ? n : bumpT3;
    advance(p, to, -1);
  }
  bumpFrom = n;
  if (int32_t(n - bumpT3) >= 0) {
    bumping = false;
    // Rounding in the divisions can leave a small offset, so the position is set to the exact
    // centre.
    subX = subY = 0x8000;
    stepVelocityX = stepVelocityY = 0;
  }
}

// ---- Turns.

void SStateGame::StartTurn(int32_t target, int32_t degreesPer30) {
  // Brings any angle into 0 to 359: a target of -90 becomes 270.
  turnTarget = ((target % 360) + 360) % 360;
  turnStep = degreesPer30;
  turning = true;
  turnAngle = float(facing);
  // The time for a quarter turn at the given speed: 2700 / 6 = 450 ms, or 2700 / 9 = 300 ms when
  // fast. The speed must not be zero.
  turnEnd = Now() + uint32_t(2700 / std::abs(degreesPer30));
}

void SStateGame::TurnLeft() {
  blockedKey = 0;
  pressedArrow = 0;
  StartTurn(facing + 90, FastMovement(game) ? 9 : 6);
}

void SStateGame::TurnRight() {
  blockedKey = 0;
  pressedArrow = 0;
  StartTurn(facing - 90, FastMovement(game) ? -9 : -6);
}

void SStateGame::TurnTo(int32_t facingCode) {
  const int32_t target = (facingCode & 3) * 90;
  // Angles grow to the left. Facing 270 with code 0 gives 270 + 90 = 360, which is 0, so that turn
  // goes left.
  const bool left = target == (facing + 90) % 360 || facing == (target + 270) % 360;
  const int32_t step = FastMovement(game) ? 9 : 6;
  StartTurn(target, left ? step : -step);
}

void SStateGame::AnimateTurn() {
  const uint32_t now = Now();
  // Kept as a float because a frame rarely gives whole degrees: 16 ms at speed 6 are 3.2, and an
  // integer angle would lose the rest.
  turnAngle += float(FrameMilliseconds()) * float(turnStep) / 30.0f;
  const int32_t whole = int32_t(std::floor(turnAngle));
  facing = ((whole % 360) + 360) % 360;
  // The clock ends the turn, not the angle, and the exact target then replaces whatever the frames
  // added up to.
  if (int32_t(now - turnEnd) >= 0) {
    facing = turnTarget;
    turning = false;
    MarkExploredAround();
    UpdateTargetInfo();  // combat (h43)
    viewRefreshRequest = false;
  }
}

void SStateGame::AnimateShake() {
  shaking = false;
  shakeX = shakeY = 0;
}

// ---- Cell events.

uint16_t SStateGame::OccupantOfFlags(const SMapCell& cell, int32_t flags) {
  // Bit 8 names the occupant in slot 2 and bit 4 the one in slot 1, and slot 2 wins when both are
  // asked for. Bits 1 and 2 concern the cell's objects instead.
  if ((flags & 8) != 0 && Occupant(cell, 2) != 0) return Occupant(cell, 2);
  if ((flags & 4) != 0 && Occupant(cell, 1) != 0) return Occupant(cell, 1);
  return 0;
}

// Offers the event to the named occupant first and then to one object of the cell, running the
// entry's script if it has one and the built-in reaction otherwise. With query set nothing is run;
// answered just tells whether something would respond.
int32_t SStateGame::FireCellEvent(int32_t event, int32_t flags, SDungeonMap* cellMap, SMapCell* cell,
                                  int32_t x, int32_t y, int32_t side, bool query, bool* answered) {
  if (cell == nullptr) return 0;
  if (query && answered != nullptr) *answered = false;
  // An occupant the flags name answers before the cell's objects, for the events its type handles.
  const uint16_t id = OccupantOfFlags(*cell, flags);
  SMonster* monster =
      id != 0 && id < 256 && cellMap != nullptr ? cellMap->FindMonsterById(uint8_t(id)) : nullptr;
  if (monster != nullptr && monster->type != nullptr && !IsAbsent(cellMap, monster->entryId) &&
      (kMonsterEvents & event) != 0) {
    if (query) {
      if (answered != nullptr) *answered = true;
      return 0;
    }
    SMapEntry* entry = EntryOf(cellMap, monster->entryId);
    SEngineManager* engine = game != nullptr ? SGameContext(game).EngineManager() : nullptr;
    if (engine != nullptr)
      engine->SetMonsterContext(event, entry, cellMap, monster, SEngineManager::kContextGame);
    // A script on the entry replaces the built-in reaction, and an empty program counts as none.
    // It runs in the context set just above, so that call has to come first.
    const char* program = entry != nullptr && entry->names != nullptr ? entry->names->scriptProgram : nullptr;
    if (program != nullptr && program[0] != 0 && engine != nullptr)
      engine->RunEntryScript();
    else if (event == SMonsterType::kEventUse && monster->IsAggressive()) {
      // Using an aggressive monster is an attack, which is dropped while the game is busy.
      if (!IsBusy()) Attack();
    } else
      FireMonsterEvent(event, *cellMap, *monster, x, y);
    viewRefreshRequest = true;
    FlushCellRefreshesIfShown();
    return 0;
  }
  uint8_t entryId = cell->section3Entry;
  SMapObject* object = nullptr;
  SMapObject* centre = cell->GetSection3Object();
  if (centre != nullptr && !IsAbsent(cellMap, cell->section3Entry)) {
    if (centre->kind == kMoveKindWall && side >= 0 && side <= 3) {
      SMapObject* sideObject = cell->GetSideObject(side);
      // The entry changes together with the object, so the script and state used below are those
      // of the side, not of the centre.
      entryId = cell->sideEntry[side];
      if (sideObject != nullptr && (flags & 3) != 0 && !IsAbsent(cellMap, entryId) &&
          (sideObject->eventMask & event) != 0)
        object = sideObject;
    } else if ((flags & 1) != 0 && (centre->eventMask & event) != 0) {
      object = centre;
    }
  }
  if (object == nullptr) {
    // True here means that nothing answered. UseFront clears it before the call and goes on to
    // item piles and attacks when it comes back set.
    useResult = true;
    return 0;
  }
  if (query) {
    if (answered != nullptr) *answered = true;
    return 0;
  }
  SMapEntry* entry = EntryOf(cellMap, entryId);
  SEngineManager* engine = game != nullptr ? SGameContext(game).EngineManager() : nullptr;
  int32_t result = 0;
  if (engine != nullptr)
    engine->SetObjectContext(event, entry, cellMap, cell, object, x, y, side, 1,
                             SEngineManager::kContextGame);
  const char* program = entry != nullptr && entry->names != nullptr ? entry->names->scriptProgram : nullptr;
  if (program != nullptr && program[0] != 0 && engine != nullptr) {
    engine->RunEntryScript();
  } else {
    bool changed = false;
    // Only this built-in reaction supplies a result; after a script the method returns 0.
    result = object->OnEvent(event, cellMap, entry, cell, x, y, changed);
    // A side object is drawn in the side record of the cell that sees it; a centre object, and the
    // items lying in its cell, in the cell's own record.
    if (changed && engine != nullptr)
      engine->QueueCellRefresh(cellMap, x, y, object == centre ? -1 : side, 1);
  }
  viewRefreshRequest = true;
  FlushCellRefreshesIfShown();
  return result;
}

void SStateGame::FireStepOn() {
  // The shelter is brought up to date before the cell's own event can run.
  UpdateShelter();
  FireCellEvent(1, 1, GetMapAt(cellX, cellY), GetCell(cellX, cellY), cellX, cellY, -1, false, nullptr);
}

SMonster* SStateGame::PersonInFrontHalf(int32_t direction) {
  SMapCell* own = GetCell(cellX, cellY);
  SDungeonMap* ownMap = GetMapAt(cellX, cellY);
  const uint16_t id = own != nullptr ? Occupant(*own, 1) : 0;
  SMonster* person =
      id != 0 && id < 256 && ownMap != nullptr ? ownMap->FindMonsterById(uint8_t(id)) : nullptr;
  if (person == nullptr || person->type == nullptr || person->type->category != kTownsfolkCategory)
    return nullptr;
  // The half is judged by where the figure is drawn, with 0x8000 as the centre. Without a display
  // both values fall on the centre, which belongs to no half, so nobody is found.
  const ViewMonster* display = GetMonsterDisplay(person->displaySlot);
  const int32_t x = display != nullptr ? display->x : 0x8000, y = display != nullptr ? display->z : 0x8000;
  switch (direction) {
    case 0:
      return y < 0x8000 ? person : nullptr;
    case 1:
      return x > 0x8000 ? person : nullptr;
    case 2:
      return y > 0x8000 ? person : nullptr;
    default:
      return x < 0x8000 ? person : nullptr;
  }
}

int32_t SStateGame::UseFront(int32_t direction, int32_t target) {
  // A townsperson standing in the front half of the player's own cell is the one spoken to.
  if (PersonInFrontHalf(int32_t(DirectionOfAngle(facing))) != nullptr)
    return FireCellEvent(32, 4, GetMapAt(cellX, cellY), GetCell(cellX, cellY), cellX, cellY, -1, false,
                         nullptr);
  int32_t x = 0, y = 0, side = 0;
  SDungeonMap* cellMap = nullptr;
  // Fills in the position, side and map of the cell in that direction, all of which the event
  // needs.
  SMapCell* cell = GetFacingCell(direction, x, y, side, cellMap);
  if (cell == nullptr) return 0;
  useResult = false;
  // Flags 7 reach the objects and the occupant in slot 1; a target of 1 adds bit 8 and so puts the
  // occupant in slot 2 first.
  const int32_t result = FireCellEvent(32, target == 1 ? 15 : 7, cellMap, cell, x, y, side, false, nullptr);
  if (!useResult) return result;
  // An item pile comes before the attack, so the use key does not swing at a cell where a pile
  // opens.
  if (OpenItemPileAt(cellMap, x, y)) return 0;
  // Nothing to use there: the use key may swing at the cell instead.
  if (game != nullptr && SGameContext(game).GetPreferences().extendedUseKeyAttackMode && !IsBusy()) {
    Attack();
    viewRefreshRequest = true;
    FlushCellRefreshes();
  }
  return 0;
}

void PlayFootstep(SStateGame& s, bool quiet) {
  // Counted before the returns below, so a silent step counts too.
  ++s.footsteps;
  const SMapCell* cell = s.GetCell(s.cellX, s.cellY);
  const SMapObject* source = nullptr;
  if (cell != nullptr) {
    const SMapObject* centre = cell->GetSection3Object();
    // Such an object decides the sound only if it has one of its own; otherwise the ceiling, then
    // the floor, then the map's default floor is used.
    const bool centreSteps = centre != nullptr && centre->kind == kKindFloorPile &&
                             (centre->sound1 != nullptr || centre->sound2 != nullptr);
    if (centreSteps && !IsAbsent(s.GetMapAt(s.cellX, s.cellY), cell->section3Entry))
      source = centre;
    else if (cell->GetSection2Object() != nullptr)
      source = cell->GetSection2Object();
    else
      source = cell->GetSection1Object();
  }
  if (source == nullptr && s.map != nullptr) source = s.map->floorObject;
  if (source == nullptr) return;
  // The feet take turns from cell to cell.
  const bool right = ((s.cellX + s.cellY) & 1) == 0;
  const bool barefoot =
      s.game != nullptr && SGameContext(s.game).Player().GetEquipped(kBootsPlace) == nullptr;
  const char* name = nullptr;
  // Bare feet replace the surface's sound except on kind 3, where the surface's own is kept.
  if (source->kind != kMoveKindAnimatedSurface && barefoot)
    name = right ? "bsnd_stepbarefoot-right" : "bsnd_stepbarefoot-left";
  else
    name = right ? source->sound1 : source->sound2;
  if (name == nullptr) return;
  const int32_t level = quiet ? 6 : 10;
  if (s.game != nullptr) SGameContext(s.game).Sounds().Play(name, level, false);
}
