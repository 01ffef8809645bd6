/*
 * Answers the automap's questions about the map window from the game state, keeping nothing of its
 * own but the map for monster lookups. GetMonsterIds must run for a cell before FindMonster,
 * because it stores the map in which the ids are then searched.
 */
#include "States/SAutomapWindow.h"

#include "Game/SDungeonMap.h"
#include "States/SStateGame.h"

const SDungeonMap* SAutomapWindow::CurrentMap() const {
  return state.map;
}

int32_t SAutomapWindow::WindowSize() const {
  return state.windowSize;
}

int32_t SAutomapWindow::BorderWidth() const {
  return state.surfaceWindow != 0 ? state.radius : 0;
}

bool SAutomapWindow::IsSurfaceWindow() const {
  return state.surfaceWindow != 0;
}

int32_t SAutomapWindow::PlayerCol() const {
  return state.cellX;
}

int32_t SAutomapWindow::PlayerRow() const {
  return state.cellY;
}

int32_t SAutomapWindow::PlayerSubX() const {
  return state.subX;
}

int32_t SAutomapWindow::PlayerSubY() const {
  return state.subY;
}

int32_t SAutomapWindow::Facing() const {
  // The remainder keeps the sign of the dividend: -90 % 360 is -90, and adding 360 gives 270. The
  // second modulo brings 90 + 360 back to 90.
  return (state.facing % 360 + 360) % 360;
}

bool SAutomapWindow::IsExplored(int32_t col, int32_t row) const {
  return state.IsCellExplored(col, row);
}

SMapWindowIcons SAutomapWindow::GetIcons(int32_t col, int32_t row) const {
  SMapWindowIcons icons;
  const size_t at = size_t(row) * size_t(state.windowSize) + size_t(col);
  // The column needs its own check: in a window 10 wide, column 10 of row 0 would give index 10,
  // which is the first cell of row 1.
  if (col < 0 || row < 0 || col >= state.windowSize || row >= state.windowSize ||
      at >= state.cellMapViews.size())
    return icons;
  const SStateGame::CellMapView& view = state.cellMapViews[at];
  icons.ground = view.ground;
  icons.centre = view.centre;
  for (int i = 0; i < 4; ++i) icons.side[i] = view.side[i];
  return icons;
}

SMapCell* SAutomapWindow::GetMapCell(int32_t col, int32_t row) const {
  return state.GetCell(col, row);
}

void SAutomapWindow::GetMonsterIds(int32_t col, int32_t row, uint8_t ids[2]) const {
  ids[0] = ids[1] = 0;
  monsterMap = state.GetMapAt(col, row);
  const SMapCell* cell = state.GetCell(col, row);
  if (cell == nullptr || monsterMap == nullptr) return;
  for (int slot = 0; slot < 2; ++slot) {
    const uint16_t id = SStateGame::Occupant(*cell, slot + 1);
    // An id too large for a byte becomes 0, which FindMonster answers with null, rather than being
    // cut to another monster's id.
    ids[slot] = id < 256 ? uint8_t(id) : 0;
  }
}

const SMonster* SAutomapWindow::FindMonster(uint8_t id) const {
  return monsterMap != nullptr && id != 0 ? monsterMap->FindMonsterById(id) : nullptr;
}

const char* SAutomapWindow::GetMapNameAt(int32_t col, int32_t row) const {
  return state.GetMapNameAt(col, row);
}

void SAutomapWindow::GetMapPosition(int32_t col, int32_t row, int32_t& mapX, int32_t& mapY) const {
  mapX = state.WindowToMapX(col, row);
  mapY = state.WindowToMapY(col, row);
}
