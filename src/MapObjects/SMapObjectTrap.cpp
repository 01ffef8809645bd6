/*
 * Runs a floor trap whose progress lives in the top four bits of the entry's state. Stepping on it
 * sets phase 1 and works out the damage at once; the extra section view then draws the spikes and
 * moves the phase on by one per drawn call until it resets. Drawing therefore changes the entry,
 * and the number of calls sets the pace of the animation.
 */
#include "MapObjects/SMapObjectTrap.h"

#include <cstring>

#include "Core/View/ViewObject.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SMapCell.h"
#include "Game/SMapEntry.h"

namespace {

constexpr int kLastPhase = 7;
constexpr int kTrapBuilder = 39;

}  // namespace

int SMapObjectTrap::DamageLevel(const SMapEntry& entry) {
  return (entry.state >> 8) & 15;
}

int SMapObjectTrap::Phase(const SMapEntry& entry) {
  return (entry.state >> 12) & 15;
}

void SMapObjectTrap::SetPhase(SMapEntry& entry, int phase) {
  // The low 12 bits are kept, so the damage level survives: phase 2 on state 0x1500 gives 0x2500.
  entry.state = static_cast<uint16_t>((entry.state & 0x0FFF) | ((phase & 15) << 12));
}

int SMapObjectTrap::FillSectionView(SMapEntry*, SMapCell* cell, ViewObject& view, uint16_t&) {
  std::memset(&view, 0, sizeof view);
  view.kind = ViewKindSpriteSet;
  view.image[0] = ImageAt(0);
  view.variant[0] = cell != nullptr ? TextureValue(cell->section3Texture) : 0;
  view.x[0] = kUnitScale;
  view.y[0] = kUnitScale;
  view.code = kTrapBuilder;
  return kUnitScale;
}

int SMapObjectTrap::FillSectionViewExtra(SMapEntry* entry, SMapCell* cell, ViewObject& view,
                                         uint16_t& light) {
  if (entry == nullptr) return 0;
  const SExplorationHost* host = Host();
  const int phase = Phase(*entry);
  if (host == nullptr || !host->IsPlayerCell(cell)) {
    // The spikes sink back once the player has left the cell.
    if (phase != 0) {
      SetPhase(*entry, 0);
      FillSectionView(entry, cell, view, light);
    }
    return 0;
  }
  if (phase == 0) return 0;
  if (phase >= kLastPhase) {
    SetPhase(*entry, 0);
    FillSectionView(entry, cell, view, light);
    return 0;
  }
  // Phases 2 to 6 give -10000 to -30000, which still fits the int16_t cast below; phase 1 uses
  // -8000 instead.
  int offset = -5000 * phase;
  if (phase == 1) {
    PlaySound("bsnd_trapback", 10);
    offset = -8000;
  }
  // The double remainder brings negative facings into 0 to 359 before the division: -90 becomes
  // 270, quarter 3.
  const int quarter = ((host->facing % 360 + 360) % 360) / 90;
  const uint16_t texture = cell != nullptr ? TextureValue(cell->section3Texture) : 0;
  view.kind = ViewKindSpriteSet;
  for (int i = 0; i < 4; ++i) {
    view.image[i] = ImageAt(1);
    view.variant[i] = texture;
    view.x[i] = host->trapCorners[quarter][i][0];
    view.y[i] = host->trapCorners[quarter][i][1];
  }
  view.height = static_cast<uint16_t>(static_cast<int16_t>(offset));
  SetPhase(*entry, phase + 1);
  return 0;
}

int SMapObjectTrap::OnEvent(int event, SDungeonMap*, SMapEntry* entry, SMapCell*, int, int, bool&) {
  if (event != kEventStepOn || entry == nullptr || (entry->flags & kEntryOff) != 0) return 0;
  SetPhase(*entry, 1);
  int32_t damage = DamageLevel(*entry) * 10;
  if (game != nullptr) {
    bool armourChanged = false;
    damage -= game->player.GetArmorClass(armourChanged, 1);
  }
  // When armour absorbs the whole hit, a random roll may still allow a small one.
  if (damage <= 0 && RandomNext(100) > 50) damage = RandomNext(5);
  if (damage > 0 && game != nullptr) {
    game->player.AddHealth(-damage, false);
    if (SExplorationHost* host = Host()) host->ShowPlayerDamage(damage, -1);
  }
  PlaySound("bsnd_trap", 10);
  return 0;
}
