// The exploration state's townsfolk: the list near the player, their walking, waiting and looking
// on the townsfolk ticker, and pickpocketing.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "Core/Random.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SDungeonMap.h"
#include "Game/SGameContext.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "MapObjects/SMapObject.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemList.h"
#include "Objects/SMonsterAppearance.h"
#include "Objects/SMonsterType.h"
#include "States/SStateGame.h"
#include "Steam/StatsAndAchievements.h"

namespace {

// Runs townsfolk as small state machines on the cells of the window. A rebuild scans the cells
// around the player, adds or drops records and gives an action to those in the choosing state; the
// tick then turns, walks or waits them until a timer runs out and they choose again. A position
// inside a cell runs from 0 to 0xFFFF, and leaving that range moves the monster to the
// neighbouring cell. Pickpocketing first stores its target with the question and later resolves
// against it. Placement and removal work through the maps behind the window.
constexpr int32_t kSpeedFactor = 8;  // K
// North, east, south, west, repeated: the step and the facing code towards that neighbour.
constexpr int32_t kStepDx[8] = {0, 1, 0, -1, 0, 1, 0, -1};
// Eight entries let a search start at any of the four directions and try the next three without
// wrapping the index: from 3 it reads 3, 4, 5 and 6.
constexpr int32_t kStepDy[8] = {-1, 0, 1, 0, -1, 0, 1, 0};
// Facing codes run the opposite way round to the step order: west is 1 and east is 3. A step index
// therefore has to be translated here before it is stored as a facing.
constexpr int8_t kStepFacing[8] = {0, 3, 2, 1, 0, 3, 2, 1};
constexpr uint8_t kFacingBits = 3 << SMonster::kFacingShift;
constexpr uint16_t kPoseBits = 7u << ViewMonster::kStepShift;
constexpr uint16_t kStanding = 1u << ViewMonster::kStepShift;
constexpr int32_t kCityNpcTurnYesNo = 12;
constexpr int32_t kPickpocketMode = 13;
constexpr int kStealth = 20;

constexpr const char* kBehind = "Vous arrivez par derri*re.";
constexpr const char* kNothingToSteal = "Il n'y a rien # voler ici!";
constexpr const char* kCaught = "Vous avez $chou$!";

bool IsTownsfolk(const SMonster* monster) {
  return monster != nullptr && monster->type != nullptr &&
         monster->type->category == SMonsterType::kCategoryPerson;
}

void SetShownFacing(SMonster& monster, int32_t code) {
  monster.flags = uint8_t((monster.flags & ~kFacingBits) | ((code & 3) << SMonster::kFacingShift));
}

void ClearWalking(SMonster& monster, bool hurtToo) {
  monster.flags = uint8_t(monster.flags &
                          ~(hurtToo ? SMonster::kActionWalk | SMonster::kActionHurt : SMonster::kActionWalk));
}

// Callers pass a step along one axis with 0 for the other, and the result is a facing code: (-160,
// 0) gives 1, west. East is the fallback, so (0, 0) would also give 3.
int32_t FacingOfStep(int32_t dx, int32_t dy) {
  if (dy < 0) return 0;
  if (dx < 0) return 1;
  if (dy > 0) return 2;
  return 3;
}

bool HasWalkFrames(const SMonster& monster) {
  return monster.type->appearance != nullptr && monster.type->appearance->HasWalkFrames();
}

}  // namespace

// ---- The list

int32_t& SStateGame::TownspersonX(STownsperson& person) {
  ViewMonster* display = GetMonsterDisplay(person.monster->displaySlot);
  return display != nullptr ? display->x : person.ownX;
}

int32_t& SStateGame::TownspersonY(STownsperson& person) {
  ViewMonster* display = GetMonsterDisplay(person.monster->displaySlot);
  return display != nullptr ? display->z : person.ownY;
}

STownsperson* SStateGame::FindTownsperson(const SMonster& monster) const {
  for (const auto& person : townsfolk)
    if (person->monster == &monster) return person.get();
  return nullptr;
}

// Destroys the record but not the monster, which the record only points to. References and indexes
// into the list are invalid afterwards.
void SStateGame::ForgetTownsperson(const SMonster& monster) {
  townsfolk.erase(std::remove_if(townsfolk.begin(), townsfolk.end(),
                                 [&](const auto& person) { return person->monster == &monster; }),
                  townsfolk.end());
}

void SStateGame::RebuildTownsfolk() {
  if (cells.empty() || GetCell(0, 0) == nullptr) return;
  if (map == nullptr) return;  // no game runs yet
  // Mark and sweep: the marks are cleared here, set again for those found in the scan, and whoever
  // is still unmarked afterwards is dropped from the list.
  for (auto& person : townsfolk) person->seen = 0;
  const int32_t x0 = std::max(cellX - radius, 0), x1 = std::min(cellX + radius, windowSize - 1);
  const int32_t y0 = std::max(cellY - radius, 0), y1 = std::min(cellY + radius, windowSize - 1);
  for (int32_t y = y0; y <= y1; ++y) {
    for (int32_t x = x0; x <= x1; ++x) {
      SMapCell& cell = *GetCell(x, y);
      SDungeonMap* holder = GetMapAt(x, y);
      if (holder == nullptr) continue;
      for (int slot = 1; slot <= 2; ++slot) {
        const uint16_t id = Occupant(cell, slot);
        // Only ids 1 to 255 are looked up, since the lookup takes a byte; a larger value would be
        // cut down to some other monster's id.
        if (id == 0 || id > 255) continue;
        SMonster* monster = holder->FindMonsterById(uint8_t(id));
        if (!IsTownsfolk(monster) || !holder->IsFree(*monster)) continue;
        // Picks one townsperson within two cells as the source of creature sounds. The first one
        // found is taken if none is set, and later ones replace it on a roll above 50, so the
        // choice is not tied to the scan order.
        if (std::abs(x - cellX) <= 2 && std::abs(y - cellY) <= 2 &&
            (creatureSoundType == nullptr || CombatRandom(100) > 50)) {
          creatureSoundType = monster->type;
          creatureSoundX = x;
          creatureSoundY = y;
        }
        if (STownsperson* known = FindTownsperson(*monster)) {
          // Someone already listed keeps the current action and timer; only the window coordinates
          // are brought up to date.
          known->seen = 1;
          ShiftTownsperson(*known, x, y);
          continue;
        }
        auto person = std::make_unique<STownsperson>();
        person->monster = monster;
        person->map = holder;
        person->startX = person->targetX = person->currentX = int8_t(x);
        person->startY = person->targetY = person->currentY = int8_t(y);
        // The reload of the window starts the list anew; a walker keeps its place in its cell.
        RestoreTownspersonPosition(*person);
        townsfolk.push_back(std::move(person));
      }
    }
  }
  // Going from the back means that erasing an element moves only those already checked, so none is
  // skipped.
  for (size_t i = townsfolk.size(); i-- > 0;) {
    if (townsfolk[i]->seen == 0)
      townsfolk.erase(townsfolk.begin() + std::ptrdiff_t(i));
    else
      townsfolk[i]->seen = 0;
  }
  // The positions saved before a reload are used by the rebuild after it, once the view is numbered.
  if (!loadingWindow) savedTownsfolkPositions.clear();
  // Comes after the sweep, so that a neighbour who has left the area can no longer influence the
  // choice.
  for (auto& person : townsfolk) {
    if (person->state == STownsperson::kChoose && ChooseTownspersonAction(*person))
      StartTownspersonAction(*person);
  }
}

void SStateGame::RestoreTownspersonPosition(STownsperson& person) {
  // The view is numbered anew while the window reloads: the rebuild after it puts the pictures back.
  if (loadingWindow) return;
  for (const STownspersonPosition& saved : savedTownsfolkPositions) {
    if (saved.monster != person.monster) continue;
    TownspersonX(person) = saved.x;
    TownspersonY(person) = saved.y;
    if (ViewMonster* display = GetMonsterDisplay(person.monster->displaySlot)) display->flags = saved.pose;
  }
}

// The window may have scrolled under the townsperson, so start, target and current cell move by
// the same amount. Current 5 found again at 4 gives a shift of -1, and a target of 6 becomes 5:
// the walk under way keeps its shape.
void SStateGame::ShiftTownsperson(STownsperson& person, int32_t x, int32_t y) {
  RestoreTownspersonPosition(person);
  const int32_t dx = x - person.currentX, dy = y - person.currentY;
  person.startX = int8_t(person.startX + dx);
  person.startY = int8_t(person.startY + dy);
  person.targetX = int8_t(person.targetX + dx);
  person.targetY = int8_t(person.targetY + dy);
  person.currentX = int8_t(x);
  person.currentY = int8_t(y);
}

// Appends to the saved list without emptying it; the rebuild clears it once no window is loading.
// The 16-bit fields are wide enough because a stored position stays within one cell, 0 to 0xFFFF.
void SStateGame::SaveTownsfolkPositions() {
  for (auto& person : townsfolk) {
    STownspersonPosition saved;
    saved.monster = person->monster;
    saved.x = uint16_t(TownspersonX(*person));
    saved.y = uint16_t(TownspersonY(*person));
    const ViewMonster* display = GetMonsterDisplay(person->monster->displaySlot);
    saved.pose = display != nullptr ? display->flags : 0;
    savedTownsfolkPositions.push_back(saved);
  }
}

// ---- Choosing and starting

bool SStateGame::ChooseTownspersonAction(STownsperson& person) {
  SMonster& monster = *person.monster;
  const int32_t c = CombatRandom(100);
  if ((monster.type->flags & SMonsterType::kFlagStationary) != 0) {
    person.state = STownsperson::kWait;
    person.facing = int8_t(monster.GetFacing());
    return true;
  }
  const int32_t fromPlayer = std::abs(person.currentX - cellX) + std::abs(person.currentY - cellY);
  if (fromPlayer == 1) {
    // Stopping starts the stand itself, with its own shorter time.
    if (c < 30) {
      StopTownsperson(monster);
      return false;
    }
    person.state = c < 50 ? STownsperson::kLook : STownsperson::kWalk;
    return true;
  }
  if (c < 5) {
    person.state = STownsperson::kLook;
    return true;
  }
  if (c < 20) {
    person.state = STownsperson::kWait;
    return true;
  }
  // A neighbour standing next to it: the two may turn to each other and stand together.
  const int32_t first = monster.GetFacing();
  for (int32_t i = first; i < first + 4; ++i) {
    const int32_t nx = person.currentX + kStepDx[i], ny = person.currentY + kStepDy[i];
    const SMapCell* cell = GetCell(nx, ny);
    const SDungeonMap* holder = cell != nullptr ? GetMapAt(nx, ny) : nullptr;
    const uint16_t id = cell != nullptr ? Occupant(*cell, 1) : 0;
    if (holder == nullptr || id == 0 || id > 255) continue;
    const SMonster* other = holder->FindMonsterById(uint8_t(id));
    const STownsperson* neighbour = other != nullptr ? FindTownsperson(*other) : nullptr;
    if (neighbour == nullptr) continue;
    // The same roll is used again, and here it is at least 20. A waiting neighbour is joined on 20
    // to 79, any other listed neighbour on 20 to 59; with a roll of 70 only a waiting one will do.
    if ((neighbour->state == STownsperson::kWait && c < 80) || c < 60) {
      person.facing = kStepFacing[i];
      StartTownspersonTurn(person);
      person.state = STownsperson::kWait;
      return true;
    }
  }
  person.state = STownsperson::kWalk;
  return true;
}

void SStateGame::StartTownspersonTurn(STownsperson& person) {
  const int32_t current = person.monster->GetFacing();
  if (std::abs(current - person.facing) <= 1) {
    person.turnThrough = -1;
    return;
  }
  // A turn from 0 to 2 first shows 1 or 3, picked at random, so that the figure does not flip
  // round at once. The countdown holds this in-between facing for 6 * 8 = 48 ticks, and -1 in
  // turnThrough means that no such facing is pending.
  person.turnThrough = int8_t((current + (CombatRandom(100) >= 50 ? 3 : 1)) % 4);
  person.turnCountdown = uint8_t(6 * kSpeedFactor);
}

// Expects the state to be chosen already and fills in what the tick needs for it: timer, facing,
// target, steps and the monster's action flags. A state other than look, wait or walk is left
// untouched.
void SStateGame::StartTownspersonAction(STownsperson& person) {
  SMonster& monster = *person.monster;
  switch (person.state) {
    case STownsperson::kLook:
      person.facing = int8_t(CombatRandom(4));
      StartTownspersonTurn(person);
      person.timer = (CombatRandom(8192) + 8192) * kSpeedFactor;
      ClearWalking(monster, false);
      return;
    case STownsperson::kWait:
      person.targetX = person.currentX;
      person.targetY = person.currentY;
      // The tick takes 204 off per turn. The smallest draw, 16384 * 8 = 131072, therefore lasts
      // 643 ticks, about four times the shortest stand after being stopped.
      person.timer = (CombatRandom(16384) + 16384) * kSpeedFactor;
      if (ViewMonster* display = GetMonsterDisplay(monster.displaySlot))
        display->flags = uint16_t((display->flags & ~kPoseBits) | kStanding);
      ClearWalking(monster, true);
      monster.actionTimer = 0;
      person.stepX = person.stepY = 0;
      return;
    case STownsperson::kWalk:
      break;
    default:
      return;
  }
  person.startX = person.currentX;
  person.startY = person.currentY;
  int32_t dx = 0, dy = 0;
  const int32_t first = CombatRandom(4);
  // Tries the four neighbours from a random start and takes the first free one. Cells of another
  // map are refused because a monster cannot leave its own map. If none is free, dx and dy stay 0
  // and the walk remains inside the current cell.
  for (int32_t i = first; i < first + 4; ++i) {
    const int32_t nx = person.currentX + kStepDx[i], ny = person.currentY + kStepDy[i];
    if (nx == cellX && ny == cellY) continue;
    SMapCell* cell = GetCell(nx, ny);
    if (cell == nullptr || GetMapAt(nx, ny) != person.map) continue;
    if (IsCellBlocked(&monster, i % 4, nx, ny) || IsCellTakenForTownsfolk(nx, ny)) continue;
    if (cell->GetSection3Object() != nullptr) {
      // Only an object whose named entry is away leaves the cell free.
      const SMapEntry* entry =
          cell->section3Entry != 0 ? person.map->FindEntryById(cell->section3Entry) : nullptr;
      if (entry == nullptr || (entry->flags & SMapEntry::kFlagReleased) != 0) continue;
    }
    dx = kStepDx[i];
    dy = kStepDy[i];
    person.facing = kStepFacing[i];
    StartTownspersonTurn(person);
    break;
  }
  person.targetX = int8_t(person.currentX + dx);
  person.targetY = int8_t(person.currentY + dy);
  const int32_t x = TownspersonX(person), y = TownspersonY(person);
  // The goal inside the target cell lies between 0x2000 and 0xDFFF, which keeps it at least an
  // eighth of a cell away from the edges.
  int32_t u = CombatRandom(0xC000) + 0x2000;
  int32_t v = CombatRandom(0xC000) + 0x2000;
  if (dx == 0 && dy == 0) {
    // A quarter cell at least on one axis and half a cell at most on one; a bounded number of draws.
    for (int tries = 0; tries < 16; ++tries) {
      const int32_t du = std::abs(u - x), dv = std::abs(v - y);
      if ((du >= 0x4000 || dv >= 0x4000) && (du <= 0x8000 || dv <= 0x8000)) break;
      u = CombatRandom(0xC000) + 0x2000;
      v = CombatRandom(0xC000) + 0x2000;
    }
  }
  // Distance in position units, with 65536 to a cell. From x = 0x8000 to u = 0x4000 in the eastern
  // cell it is 65536 + 16384 - 32768 = 49152.
  int32_t distanceX = dx * 65536 + u - x;
  int32_t distanceY = dy * 65536 + v - y;
  if (distanceX == 0) distanceX = 1;
  if (distanceY == 0) distanceY = 1;
  const bool frames = HasWalkFrames(monster);
  const int32_t m = frames ? 1280 : 2048;
  const int32_t l = frames ? 2 : 1;
  int32_t stepX = 0, stepY = 0, n = 1;
  if (dx != 0) {
    // The axis that leads to the next cell sets the pace, and n is the number of steps along it.
    // With walk frames the step is 1280 / 8 = 160, so a distance of 49152 takes n = 307; without
    // frames it is 256 and n = 192.
    stepX = m * dx / kSpeedFactor;
    n = distanceX / stepX;
    stepY = n != 0 ? distanceY / n / kSpeedFactor : 0;
  } else if (dy != 0) {
    stepY = m * dy / kSpeedFactor;
    n = distanceY / stepY;
    stepX = n != 0 ? distanceX / n / kSpeedFactor : 0;
  } else if (std::abs(distanceX) >= std::abs(distanceY)) {
    stepX = (distanceX < 0 ? -1 : 1) * m / kSpeedFactor;
    n = distanceX / stepX;
    stepY = n != 0 ? distanceY / n / kSpeedFactor : 0;
    person.facing = int8_t(FacingOfStep(stepX, 0));
    StartTownspersonTurn(person);
  } else {
    stepY = (distanceY < 0 ? -1 : 1) * m / kSpeedFactor;
    n = distanceY / stepY;
    stepX = n != 0 ? distanceX / n / kSpeedFactor : 0;
    person.facing = int8_t(FacingOfStep(0, stepY));
    StartTownspersonTurn(person);
  }
  person.stepX = int16_t(stepX);
  person.stepY = int16_t(stepY);
  // The timer holds the summed step lengths of all n steps. Each step made takes one such sum off,
  // so the walk ends after n steps, however many ticks were spent turning in between.
  person.timer = (std::abs(stepX) + std::abs(stepY)) * std::abs(n);
  monster.flags = uint8_t((monster.flags & ~SMonster::kActionHurt) | SMonster::kActionWalk);
  monster.actionTimer = uint32_t(std::abs(n) * l * 2);
}

// Does nothing for a monster that is not listed. It sets the whole waiting state itself, so
// callers must not run StartTownspersonAction afterwards, which would replace the timer with a
// longer one.
void SStateGame::StopTownsperson(SMonster& monster) {
  STownsperson* person = FindTownsperson(monster);
  if (person == nullptr) return;
  person->targetX = person->currentX;
  person->targetY = person->currentY;
  person->state = STownsperson::kWait;
  // Without the speed factor this stand is shorter: 32768 / 204 gives 161 ticks at the least.
  person->timer = CombatRandom(0x8000) + 0x8000;
  // Turns the townsperson to face against the state's own heading. The heading is first brought
  // into 0 to 359, since it may be negative: -90 becomes 270, quarter 3, and (3 + 2) % 4 = 1.
  person->facing = int8_t((((facing % 360 + 360) % 360) / 90 + 2) % 4);
  StartTownspersonTurn(*person);
  ClearWalking(monster, true);
  monster.actionTimer = 0;
}

// ---- The tick

void SStateGame::TickTownsfolk() {
  // A step may delete records (a failed move never does), so walk by index.
  for (size_t i = 0; i < townsfolk.size(); ++i) {
    STownsperson& person = *townsfolk[i];
    SMonster& monster = *person.monster;
    if (person.state == STownsperson::kChoose && ChooseTownspersonAction(person))
      StartTownspersonAction(person);
    // The in-between facing is shown until its countdown ends; the tick after that shows the final
    // one.
    if (person.turnThrough >= 0) {
      SetShownFacing(monster, person.turnThrough);
      if (person.turnCountdown > 0) --person.turnCountdown;
      if (person.turnCountdown == 0) person.turnThrough = -1;
    } else {
      SetShownFacing(monster, person.facing);
    }
    switch (person.state) {
      case STownsperson::kWalk:
        StepTownsperson(person);
        break;
      case STownsperson::kWait:
        person.timer -= 204;
        if (person.timer <= 0) person.state = STownsperson::kChoose;
        break;
      case STownsperson::kLook:
        // Looking lasts a single tick and then becomes waiting on the timer set for the look. It
        // bypasses StartTownspersonAction, so no new waiting time is drawn.
        person.state = STownsperson::kWait;
        ClearWalking(monster, false);
        person.timer -= 1024;
        break;
      default:
        break;
    }
  }
}

void SStateGame::StepTownsperson(STownsperson& person) {
  SMonster& monster = *person.monster;
  // No step is made during a turn. Without walk frames, steps are also made only while actionTimer
  // is even. The walk timer stays as it is on such ticks, so the distance covered does not shrink.
  if (person.turnThrough >= 0 || (!HasWalkFrames(monster) && (monster.actionTimer & 1) != 0)) {
    monster.runtimeByte = 1;
    return;
  }
  monster.runtimeByte = 0;
  int32_t x = TownspersonX(person) + person.stepX;
  int32_t y = TownspersonY(person) + person.stepY;
  // Carries a coordinate over the cell edge. At x = 65500 with a step of 160 the value is 65660,
  // so the monster moves one cell east and x becomes 124. A refused move returns false and leaves
  // the value and the current cell unchanged.
  auto cross = [&](int32_t& value, bool alongX) {
    if (value >= 0 && value < 0x10000) return true;
    const int32_t d = value < 0 ? -1 : 1;
    if (!MoveTownspersonToCell(person, person.currentX, person.currentY, alongX ? d : 0, alongX ? 0 : d))
      return false;
    value -= d * 0x10000;
    if (alongX)
      person.currentX = int8_t(person.currentX + d);
    else
      person.currentY = int8_t(person.currentY + d);
    return true;
  };
  if (!cross(x, true)) {
    // Nothing has been written back yet, so the walker stays at its last position inside the cell
    // and chooses a new action on the next tick.
    person.stepX = person.stepY = 0;
    person.state = STownsperson::kChoose;
    return;
  }
  if (!cross(y, false)) {
    TownspersonX(person) = x;  // the cell it did enter keeps its place
    person.stepX = person.stepY = 0;
    person.state = STownsperson::kChoose;
    return;
  }
  person.timer -= std::abs(person.stepX) + std::abs(person.stepY);
  if (person.timer <= 0) {
    person.stepX = person.stepY = 0;
    person.state = STownsperson::kChoose;
  }
  TownspersonX(person) = x;
  TownspersonY(person) = y;
}

// Moves the monster by one cell in the window, the view and its map coordinates. The refusals come
// before the first change, so false means that nothing was altered. The caller updates currentX
// and currentY itself.
bool SStateGame::MoveTownspersonToCell(STownsperson& person, int32_t x, int32_t y, int32_t dx, int32_t dy) {
  const int32_t tx = x + dx, ty = y + dy;
  if (tx < 0 || ty < 0 || tx >= windowSize || ty >= windowSize) return false;
  SMapCell* from = GetCell(x, y);
  if (from == nullptr) FATAL_ERROR("States/SStateGameCityNpcTurn", 1109);
  SMapCell* to = GetCell(tx, ty);
  if (to == nullptr) FATAL_ERROR("States/SStateGameCityNpcTurn", 1111);
  const size_t at = size_t(y) * size_t(windowSize) + size_t(x);
  const size_t targetAt = size_t(ty) * size_t(windowSize) + size_t(tx);
  if (!viewCells.empty() && (at >= viewCells.size() || targetAt >= viewCells.size()))
    FATAL_ERROR("States/SStateGameCityNpcTurn", 1115);
  // A monster belongs to its own map: it never walks into a neighbouring tile's cell.
  if (GetMapAt(tx, ty) != person.map || IsCellTakenForTownsfolk(tx, ty)) return false;
  SMonster& monster = *person.monster;
  ViewCell* view = at < viewCells.size() ? &viewCells[at] : nullptr;
  ViewCell* targetView = targetAt < viewCells.size() ? &viewCells[targetAt] : nullptr;
  if (Occupant(*from, 1) == monster.id) {
    // Slot 1 is filled before slot 2, so the second occupant moves up when the first leaves. The
    // view cell must follow in the same way, or it would show the wrong monster.
    SetOccupant(*from, 1, Occupant(*from, 2));
    SetOccupant(*from, 2, 0);
    if (view != nullptr) {
      view->monster[0] = view->monster[1];
      view->monster[1] = 0;
    }
  } else if (Occupant(*from, 2) == monster.id) {
    SetOccupant(*from, 2, 0);
    if (view != nullptr) view->monster[1] = 0;
  }
  const int slot = Occupant(*to, 1) == 0 ? 1 : 2;
  SetOccupant(*to, slot, monster.id);
  if (targetView != nullptr)
    targetView->monster[slot - 1] = monster.displaySlot < kViewRecords ? monster.displaySlot : 0;
  monster.x += dx;
  monster.y += dy;
  // A refresh is requested only if the old or the new cell shares the player's row or column.
  if (x == cellX || y == cellY || tx == cellX || ty == cellY) viewRefreshRequest = true;
  return true;
}

bool SStateGame::IsCellTakenForTownsfolk(int32_t x, int32_t y) {
  if (x == cellX && y == cellY) return true;
  const SMapCell* cell = GetCell(x, y);
  if (cell != nullptr && (Occupant(*cell, 1) != 0 || Occupant(*cell, 2) != 0)) return true;
  // Cells that an active record of these kinds is heading for count as taken although they are
  // still empty, so a townsperson does not step into one.
  for (const auto& record : activeMonsterList)
    if ((record->kind == 3 || record->kind == 6 || record->kind == 7) && record->targetX == x &&
        record->targetY == y)
      return true;
  return false;
}

// Covers the block of five by five cells around the player, with two occupants per cell. A
// pickpocket target standing there is counted too, so its own presence lowers the chance.
int32_t SStateGame::CountTownsfolkNear() {
  int32_t count = 0;
  for (int32_t y = cellY - 2; y <= cellY + 2; ++y) {
    for (int32_t x = cellX - 2; x <= cellX + 2; ++x) {
      const SMapCell* cell = GetCell(x, y);
      const SDungeonMap* holder = cell != nullptr ? GetMapAt(x, y) : nullptr;
      if (holder == nullptr) continue;
      for (int slot = 1; slot <= 2; ++slot) {
        const uint16_t id = Occupant(*cell, slot);
        const SMonster* monster = id != 0 && id < 256 ? holder->FindMonsterById(uint8_t(id)) : nullptr;
        // Townsfolk whose entry is switched off are not about.
        if (IsTownsfolk(monster) && holder->IsFree(*monster)) ++count;
      }
    }
  }
  return count;
}

// ---- Pickpocketing

void SStateGame::QueuePickpocketQuestion(SDungeonMap& where, SMonster& monster, SMapEntry* entry) {
  // Only a listed townsperson can be picked; for others no question is queued.
  if (FindTownsperson(monster) == nullptr) return;
  SGameEvent event;
  event.kind = SGameEvent::kPickpocket;
  event.map = &where;
  event.entry = entry;
  event.monster = &monster;
  QueueEvent(event);
}

void SStateGame::AskPickpocketQuestion(const SGameEvent& event) {
  // The target has to be stored before the chance is worked out, because GetPickpocketChance reads
  // it for the difficulty.
  pickpocketMap = event.map;
  pickpocketEntry = event.entry;
  pickpocketTarget = event.monster;
  const int32_t count = CountTownsfolkNear();
  const int32_t chance = GetPickpocketChance(count);
  // The lowest band has a text of its own, worded as the middle one.
  const char* word = chance > 90 ? "tr*s bonne" : chance > 70 ? "bonne" : chance > 40 ? "moyenne" : "moyenne";
  std::string text;
  if (count > 1) text = std::string(kBehind) + "\n";
  text += "Tenter un vol # la tire (chance: ";
  text += word;
  text += ")?";
  QueueMessage(text.c_str(), kCityNpcTurnYesNo, "");
  ProcessEvent(true);
  playMode = kPickpocketMode;
}

int32_t SStateGame::GetPickpocketChance(int32_t count) {
  const int32_t skill = game != nullptr ? SGameContext(game).Player().GetSkillValue(kStealth) : 0;
  const int32_t difficulty = pickpocketTarget != nullptr && pickpocketTarget->type != nullptr
                                 ? pickpocketTarget->type->perception
                                 : 0;
  // With enough skill and three townsfolk near the chance is 100 - 15 = 85, with too little skill
  // 45. The result is not limited and can drop below 0 in a crowd; the roll then fails in any
  // case.
  return (skill < difficulty ? 60 : 100) - 5 * count;
}

void SStateGame::Pickpocket() {
  if (game == nullptr || pickpocketTarget == nullptr) return;
  SGameContext context(game);
  SPlayer& player = context.Player();
  // The chance is worked out again here, so townsfolk who came or went since the question was
  // asked do count.
  const int32_t chance = GetPickpocketChance(CountTownsfolkNear());
  // An attempt counts as practice whether it succeeds or not, and the counter stops at 255 instead
  // of wrapping round to 0.
  if (player.practice[kStealth] < 255) ++player.practice[kStealth];
  if (CombatRandom(100) >= chance) {
    QueueMessage(kCaught, 1, nullptr);
    player.AddCrime(2);
    player.AddFame(-2);
    StopTownsperson(*pickpocketTarget);
    return;
  }
  SItemList* pile = pickpocketTarget->pileId != 0 && pickpocketMap != nullptr
                        ? pickpocketMap->FindItemPileById(pickpocketTarget->pileId)
                        : nullptr;
  if (pile == nullptr || pile->Count() == 0) {
    QueueMessage(kNothingToSteal, 1, nullptr);
    return;
  }
  SItemEntry* chosen = pile->GetEntry(CombatRandom(pile->Count()));
  if (chosen == nullptr) FATAL_ERROR("States/SStateGameCityNpcTurn", 1230);
  // Detaching hands ownership from the pile to this function. The name must be formatted before
  // the entry is moved to the player, as the pointer is empty after that.
  std::unique_ptr<SItemEntry> stolen = pile->DetachEntry(chosen);
  if (stolen == nullptr) FATAL_ERROR("States/SStateGameCityNpcTurn", 1232);
  std::string name;
  player.FormatItemName(stolen->type, 1, name);
  const std::string text = "Vous avez vol$ " + name + ".";
  player.AddItemEntry(std::move(stolen));
  QueueMessage(text.c_str(), 1, nullptr);
  StatsAndAchievements::OnPickpocket();
}

// ---- The population

void SStateGame::RemoveTownsfolk(bool clearLists) {
  // The lists are emptied before the early return below, so they are cleared even when no window
  // is loaded. If they are kept, their records still point to the monsters about to be removed.
  if (clearLists) {
    townsfolk.clear();
    savedTownsfolkPositions.clear();
  }
  if (GetCell(0, 0) == nullptr) return;
  if (surfaceWindow == 0 && map == nullptr) FATAL_ERROR("States/SStateGameCityNpcTurn", 1290);
  for (int32_t y = 0; y < windowSize; ++y) {
    for (int32_t x = 0; x < windowSize; ++x) {
      SDungeonMap* holder = GetMapAt(x, y);
      if (holder == nullptr) continue;
      // The second occupant moves up when the first leaves: look at each slot until it holds none.
      for (int slot = 1; slot <= 2;) {
        const uint16_t id = Occupant(*GetCell(x, y), slot);
        SMonster* monster = id != 0 && id < 256 ? holder->FindMonsterById(uint8_t(id)) : nullptr;
        if (!IsTownsfolk(monster) || !holder->IsFree(*monster)) {
          ++slot;
          continue;
        }
        // The slot number does not advance here, so the loop relies on RemoveMonster taking the
        // monster out of the slot or the map.
        RemoveMonster(*holder, *monster);
      }
    }
  }
}

namespace {

// Each map of the window places its own townsfolk in the part of it that the window shows (all of a
// dungeon's): everyone free by day, only those abroad at night.
void PlaceTownsfolk(SStateGame& state, bool night) {
  for (int i = 0; i < 9; ++i) {
    // In a dungeon every section is the current map: it is placed once.
    if (state.surfaceWindow == 0 && i != 4) continue;
    SDungeonMap* holder = state.sectionMaps[i];
    if (holder == nullptr) continue;
    int32_t x = 0, y = 0, width = state.windowSize, height = state.windowSize;
    if (state.surfaceWindow != 0) {
      // On the surface each section gives the rectangle of its own map that falls into the window,
      // in that map's coordinates. A dungeon uses the full window size from 0, 0.
      const SStateGame::WindowSection& section = state.sections[i];
      x = section.sourceX;
      y = section.sourceY;
      width = section.width;
      height = section.height;
    }
    SExplorationHost* previous = holder->exploration;
    // The map reports to this state only while it places its townsfolk; the previous host is put
    // back afterwards, so that the map does not keep pointing here.
    holder->exploration = &state;
    if (night)
      holder->PlaceScheduledNpcsInRect(x, y, width, height);
    else
      holder->PlaceNpcMonstersInRect(x, y, width, height);
    holder->exploration = previous;
  }
}

}  // namespace

// Does nothing before a map and its cells are loaded. It only adds townsfolk: those already
// standing there are not removed first.
void SStateGame::PlaceDayTownsfolk() {
  if (map == nullptr || GetCell(0, 0) == nullptr) return;
  PlaceTownsfolk(*this, false);
}

void SStateGame::PlaceNightTownsfolk() {
  if (map == nullptr || GetCell(0, 0) == nullptr) return;
  PlaceTownsfolk(*this, true);
}
