#pragma once

#include <cstdint>

class SDungeonMap;
class SMapCell;
class SMonster;

// The automap's icon codes of one window cell: ground, centre and the four sides (north, east,
// south, west); 0 is none.
struct SMapWindowIcons {
  uint16_t ground = 0;
  uint16_t centre = 0;
  uint16_t side[4] = {};
};

// The exploration state's map window as the automap reads it. The state implements it and hands it
// to the map controls; every cell is a window cell (col, row) in 0 .. WindowSize() - 1.
class SMapWindowLookup {
 public:
  virtual ~SMapWindowLookup() = default;

  // The map being explored; its flag bit 0 says it has no automap.
  virtual const SDungeonMap* CurrentMap() const = 0;
  // Cells per side (N) and, for a surface window, the border width (B) around the centre section.
  virtual int32_t WindowSize() const = 0;
  virtual int32_t BorderWidth() const = 0;
  virtual bool IsSurfaceWindow() const = 0;
  // The player's window cell, the position inside it (1/65536 of a cell) and the facing in degrees.
  virtual int32_t PlayerCol() const = 0;
  virtual int32_t PlayerRow() const = 0;
  virtual int32_t PlayerSubX() const = 0;
  virtual int32_t PlayerSubY() const = 0;
  virtual int32_t Facing() const = 0;

  // Explored in its own map (false for a section that is not loaded).
  virtual bool IsExplored(int32_t col, int32_t row) const = 0;
  virtual SMapWindowIcons GetIcons(int32_t col, int32_t row) const = 0;
  // Null when the window has no cell there.
  virtual SMapCell* GetMapCell(int32_t col, int32_t row) const = 0;
  // The cell's two monster ids (0 none) and the monster of an id (null when there is none).
  virtual void GetMonsterIds(int32_t col, int32_t row, uint8_t ids[2]) const = 0;
  virtual const SMonster* FindMonster(uint8_t id) const = 0;
  // The name of the map holding the cell ("" for a map without one); null for a missing surface
  // section. The cell's coordinates inside that map.
  virtual const char* GetMapNameAt(int32_t col, int32_t row) const = 0;
  virtual void GetMapPosition(int32_t col, int32_t row, int32_t& mapX, int32_t& mapY) const = 0;
};
