#pragma once

#include <cstdint>

#include "Game/SMapWindowLookup.h"

class SDungeonMap;
class SStateGame;

// The exploration state's map window as the automap reads it.
class SAutomapWindow : public SMapWindowLookup {
 public:
  explicit SAutomapWindow(SStateGame& state) : state(state) {}

  const SDungeonMap* CurrentMap() const override;
  int32_t WindowSize() const override;
  int32_t BorderWidth() const override;
  bool IsSurfaceWindow() const override;
  int32_t PlayerCol() const override;
  int32_t PlayerRow() const override;
  int32_t PlayerSubX() const override;
  int32_t PlayerSubY() const override;
  int32_t Facing() const override;
  bool IsExplored(int32_t col, int32_t row) const override;
  SMapWindowIcons GetIcons(int32_t col, int32_t row) const override;
  SMapCell* GetMapCell(int32_t col, int32_t row) const override;
  // Monster ids are only unique inside one map: the ids answered last name the map that
  // FindMonster searches.
  void GetMonsterIds(int32_t col, int32_t row, uint8_t ids[2]) const override;
  const SMonster* FindMonster(uint8_t id) const override;
  const char* GetMapNameAt(int32_t col, int32_t row) const override;
  void GetMapPosition(int32_t col, int32_t row, int32_t& mapX, int32_t& mapY) const override;

 private:
  SStateGame& state;
  mutable const SDungeonMap* monsterMap = nullptr;
};
